// The preset bar and list: the name display, user presets kept across openings, deleting them.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { launch, openPage, SCREENSHOT_DIR } from "./helpers.mjs";

let env;
before(async () => { env = await launch(); });
after(async () => { await env.close(); });

test("the name display keeps one width, holds every factory name uncut in a fourteen-segment face", async () => {
  const page = await openPage(env);
  await page.evaluate(() => document.fonts.ready);
  const seen = await page.evaluate(() => window.myrtone.PRESETS.map(() => {
    document.getElementById("presetNext").click();
    const d = document.getElementById("presetName");
    return { name: d.textContent, width: d.getBoundingClientRect().width, prev: document.getElementById("presetPrev").getBoundingClientRect().left,
      cut: d.scrollWidth > d.clientWidth };
  }));
  assert.equal(new Set(seen.map((s) => s.width)).size, 1, "one width");
  assert.equal(new Set(seen.map((s) => s.prev)).size, 1, "the left stepper stays put");
  assert.deepEqual(seen.filter((s) => s.cut).map((s) => s.name), [], "no name is cut");
  const faces = await page.evaluate(() => ({
    name: getComputedStyle(document.getElementById("presetName")).fontFamily.split(",")[0],
    bpm: getComputedStyle(document.getElementById("bpmDisplay")).fontFamily.split(",")[0],
    loaded: document.fonts.check('14px "DSEG14Classic"') && [...document.fonts].some((f) => f.family === "DSEG14Classic" && f.status === "loaded"),
  }));
  assert.deepEqual(faces, { name: "DSEG14Classic", bpm: "Digital7", loaded: true });
  // every factory name in the display's own style, for the eye
  await page.evaluate(() => {
    const sheet = document.createElement("div");
    sheet.id = "nameSheet";
    sheet.style.cssText = "position:absolute;left:0;top:0;z-index:5000;display:grid;grid-template-columns:repeat(3,auto);gap:4px;padding:8px;background:#33352a";
    for (const p of window.myrtone.PRESETS) {
      const d = document.createElement("div");
      d.className = "preset-display";
      d.textContent = p.name;
      sheet.appendChild(d);
    }
    document.body.appendChild(sheet);
  });
  await page.locator("#nameSheet").screenshot({ path: path.join(SCREENSHOT_DIR, "preset-names.png") });
  await page.close();
});
