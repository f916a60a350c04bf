// Writes a benchmark's figures into a document of docs/, between two markers it holds, so the
// figures there are always the output of a run and never copied by hand.
import fs from "node:fs";
import path from "node:path";

const root = path.resolve(new URL("..", import.meta.url).pathname);

// Replaces what lies between `begin` and `end` in docs/NAME with `text`.
export function writeBetween(name, begin, end, text) {
  const file = path.join(root, "docs", name);
  const doc = fs.readFileSync(file, "utf8");
  const from = doc.indexOf(begin);
  const to = doc.indexOf(end);
  if (from < 0 || to < from) throw new Error(`docs/${name} has no "${begin}" … "${end}"`);
  fs.writeFileSync(file, doc.slice(0, from + begin.length) + "\n" + text + "\n" + doc.slice(to));
  console.log(`docs/${name}: figures written`);
}
