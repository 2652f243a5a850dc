// The computer keys where no host owns them (here the standalone application, against the mock native side;
// the browser preview binds the same keys): chords are shortcuts, never notes; a key-up ends only a note a
// computer key started; letters typed into fields and drop-downs stay theirs.
import { test } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "./helpers.mjs";

let page;
usePage(
  async (p) => {
    page = p;
    await page.waitForFunction(() => window.__mock.calls.some((c) => c.name === "isStandalone"));
    await page.waitForTimeout(100);
  },
  { plugin: true, standalone: true, nativeParams: {} },
);

const P = (id) => page.evaluate((i) => window.myrtone.params[i], id);
const notes = () => page.evaluate(() => window.__mock.calls.filter((c) => c.name === "noteOn" || c.name === "noteOff").map((c) => c.name));
const clearCalls = () => page.evaluate(() => (window.__mock.calls.length = 0));
const blur = () => page.evaluate(() => document.activeElement && document.activeElement.blur());

test("Ctrl, Alt and Meta chords play nothing; Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, but not in a text field", async () => {
  await blur();
  await clearCalls();
  for (const chord of ["Control+z", "Control+s", "Control+c", "Alt+x", "Meta+q", "Control+Shift+z"]) await page.keyboard.press(chord);
  assert.deepEqual(await notes(), [], "no chord is a note");

  await page.locator('[data-group="voiceMode"] button[data-value="poly"]').click();
  await page.waitForTimeout(250);
  await blur();
  const steps = [
    ["Control+z", "mono"],
    ["Control+Shift+z", "poly"],
    ["Control+z", "mono"],
    ["Control+y", "poly"],
  ];
  for (const [chord, mode] of steps) {
    await page.keyboard.press(chord);
    assert.equal(await P("voiceMode"), mode, chord);
  }
  await page.locator("#bpmDisplay").click();
  await page.keyboard.press("Control+z");
  assert.equal(await P("voiceMode"), "poly", "a text field keeps Ctrl+Z for itself");
  await page.keyboard.press("Enter");
  // a drop-down keeps the focus after a choice; Ctrl+Z there is still the page's
  const bend = 'select[data-select-param="pitchBendRange"]';
  await page.selectOption(bend, "7");
  await page.waitForTimeout(250);
  await page.focus(bend);
  await page.keyboard.press("Control+z");
  assert.equal(await P("pitchBendRange"), 2);
});

test("letters typed into a field or a drop-down neither start nor end a note; a drop-down jumps by letter", async () => {
  const fields = [
    ["a knob's typed entry", () => page.click('.knob[data-param="glide"] + .knob-readout-wrap .knob-readout'), "Escape"],
    ["the BPM field", () => page.click("#bpmDisplay"), "Escape"],
    ["the preset name", () => page.click("#btnSave"), "Escape"],
    ["the XY pad's X target", () => page.focus("#xyTargetX"), null],
  ];
  for (const [what, focus, leave] of fields) {
    await blur();
    await clearCalls();
    await focus();
    for (const k of ["d", "z", "q"]) await page.keyboard.press(k);
    assert.deepEqual(await notes(), [], what);
    if (leave) await page.keyboard.press(leave);
  }
  assert.equal(await page.locator("#xyTargetX").inputValue(), "distDrive", "D jumps to DIST DRIVE");

  // a note a computer key started ends on its key-up wherever the focus went
  await blur();
  await clearCalls();
  await page.keyboard.down("z");
  await page.click("#bpmDisplay");
  await page.keyboard.up("z");
  assert.deepEqual(await notes(), ["noteOn", "noteOff"]);
  await page.keyboard.press("Enter");
});
