// Start-up: a failing init step costs only that step.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launch, openPage } from "./helpers.mjs";

let env;
before(async () => {
  env = await launch();
});
after(async () => {
  await env.close();
});

test("a failing init step logs its name and the others still run", async () => {
  // Registered before the page script's own listener, so it runs first and breaks initXYPad.
  const page = await openPage(env, {
    init: () => document.addEventListener("DOMContentLoaded", () => document.getElementById("modFxXY").remove()),
  });
  const errors = page.logs.filter((l) => l.text.startsWith("Myrtone: "));
  assert.equal(errors.length, 1);
  assert.match(errors[0].text, /^Myrtone: initXYPad failed -/);
  assert.equal(await page.locator("#version").textContent(), "v0.1.29", "renderVersionCorner ran");
  assert.equal(await page.locator("#keyboard .wkey").count(), 33, "buildKeyboard ran");
  assert.equal(await page.locator("#bpmDisplay").inputValue(), "120", "initBpmDisplay ran");
  assert.equal(await page.locator("#eqGraph svg").count(), 1, "buildEQGraph ran");
  await page.close();
});
