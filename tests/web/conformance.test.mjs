// The backend conformance cases (tests/conformance, the same cases the desktop and headless
// backends pass) on the browser backend in this engine: its canvas, its text, Web Audio and
// localStorage, on a page of their own (build/web/conformance-page). Each case is a subtest,
// so a failure names the case and says what GoogleTest said.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openPage, startBrowser } from "./harness.mjs";

const PAGE = process.env.TAPDASH_CONFORMANCE_PAGE;

let site;
let server;
before(async () => {
  if (!PAGE) throw new Error("TAPDASH_CONFORMANCE_PAGE is not set: run the browser tests through ctest");
  site = await startBrowser();
  server = await site.serve(PAGE);
});
after(async () => { await site.close(); });

test("the browser backend passes every conformance case", async (t) => {
  const page = await openPage(await site.newPlayer());
  await page.goto(server.url);
  const result = await page.waitForFunction(() => window.conformance, { timeout: 60000, polling: 200 });
  assert.ok(result.report, `the cases did not finish:\n${result.output}`);
  const cases = result.report.testsuites.flatMap((suite) => suite.testsuite);
  // Every case, the drawing ones too: none is skipped in a page.
  assert.equal(cases.length, 7, result.output);
  for (const each of cases) {
    await t.test(each.name.replace(/\/\d+$/, ""), () => {
      assert.notEqual(each.result, "SKIPPED", `${each.name} was skipped`);
      assert.deepEqual((each.failures || []).map((failure) => failure.failure), []);
    });
  }
  assert.equal(result.failed, 0, result.output);
});
