// What the browser benchmarks share: the repository's root, the built site and the test
// harness's npm folder as defaults (set before a benchmark imports the harness, which reads
// them), their numeric command-line options, the median they report and the machine's load.
import os from "node:os";
import path from "node:path";

export const root = path.resolve(new URL("..", import.meta.url).pathname);
process.env.TAPDASH_SITE ||= path.join(root, "build/web/site");
process.env.TAPDASH_NODE_MODULES ||= path.join(root, "build/web/npm/node_modules");

// `--name N` on the command line, or `otherwise`.
export function option(name, otherwise) {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : otherwise;
}

export const writeDocs = process.argv.includes("--docs");

// The middle of what was measured; a value nobody could measure (null) is left out, and with
// nothing left the median is null too (shown as "–").
export function median(values) {
  const known = values.filter((value) => value !== null && value !== undefined);
  return known.length ? known.sort((a, b) => a - b)[Math.floor(known.length / 2)] : null;
}

// The machine's load over 1, 5 and 15 minutes, as the benchmarks print it.
export const machineLoad = () => os.loadavg().map((value) => value.toFixed(2)).join(" ");
