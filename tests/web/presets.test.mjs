// The preset bar and list: the name display, user presets kept across openings, deleting them.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { launch, openPage, SCREENSHOT_DIR } from "./helpers.mjs";

let env;
before(async () => {
  env = await launch();
});
after(async () => {
  await env.close();
});

test("the name display keeps one width, holds every factory name uncut in a fourteen-segment face", async () => {
  const page = await openPage(env);
  await page.evaluate(() => document.fonts.ready);
  const seen = await page.evaluate(() =>
    window.myrtone.PRESETS.map(() => {
      document.getElementById("presetNext").click();
      const d = document.getElementById("presetName");
      return {
        name: d.textContent,
        width: d.getBoundingClientRect().width,
        prev: document.getElementById("presetPrev").getBoundingClientRect().left,
        cut: d.scrollWidth > d.clientWidth,
      };
    }),
  );
  assert.equal(new Set(seen.map((s) => s.width)).size, 1, "one width");
  assert.equal(new Set(seen.map((s) => s.prev)).size, 1, "the left stepper stays put");
  assert.deepEqual(
    seen.filter((s) => s.cut).map((s) => s.name),
    [],
    "no name is cut",
  );
  const faces = await page.evaluate(() => ({
    name: getComputedStyle(document.getElementById("presetName")).fontFamily.split(",")[0],
    bpm: getComputedStyle(document.getElementById("bpmDisplay")).fontFamily.split(",")[0],
    loaded:
      document.fonts.check('14px "DSEG14Classic"') &&
      [...document.fonts].some((f) => f.family === "DSEG14Classic" && f.status === "loaded"),
  }));
  assert.deepEqual(faces, { name: "DSEG14Classic", bpm: "Digital7", loaded: true });
  // every factory name in the display's own style, for the eye
  await page.evaluate(() => {
    const sheet = document.createElement("div");
    sheet.id = "nameSheet";
    sheet.style.cssText =
      "position:absolute;left:0;top:0;z-index:5000;display:grid;grid-template-columns:repeat(3,auto);gap:4px;padding:8px;background:#33352a";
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

// Saves the current sound under a name, through the preset bar as a user would.
async function saveAs(page, name) {
  await page.click("#btnSave");
  await page.fill("#presetInput", name);
  await page.press("#presetInput", "Enter");
}
// The open list's rows under "Overig" and whether each row has a delete control.
async function listRows(page) {
  if (!(await page.locator("#presetListOverlay").count())) await page.click("#presetName");
  const rows = await page.evaluate(() =>
    Array.from(document.querySelectorAll("#presetListOverlay .preset-item")).map((r) => ({
      name: r.querySelector(".preset-item-name").textContent,
      del: !!r.querySelector(".preset-delete"),
    })),
  );
  return rows;
}
async function deleteRow(page, name) {
  const row = page.locator("#presetListOverlay .preset-item", { hasText: name });
  await row.locator(".preset-delete").click();
  await row.locator(".preset-confirm-yes").click();
}

test("browser preview: saved presets come back from storage after a reload, replace by name, and can be deleted", async () => {
  const page = await openPage(env);
  await page.evaluate(() => window.myrtone.setParam("filterCutoff", 1234, false));
  await saveAs(page, "Zacht");
  await saveAs(page, "Init"); // a factory name: kept as a user preset next to the factory one
  await page.evaluate(() => window.myrtone.setParam("filterCutoff", 555, false));
  await saveAs(page, "Zacht"); // same name: replaces
  await page.reload();
  await page.waitForFunction(() => window.myrtone && document.querySelector(".knob .knob-dial-svg"));
  const rows = await listRows(page);
  assert.deepEqual(rows.slice(-3), [
    { name: "Sci-Fi Sweep", del: false },
    { name: "Init", del: true },
    { name: "Zacht", del: true },
  ]);
  assert.equal(rows.filter((r) => r.del).length, 2, "factory rows have no delete control");
  assert.deepEqual(
    await page.evaluate(() => Array.from(document.querySelectorAll("#presetListOverlay .preset-divider")).pop().textContent),
    "Overig",
  );
  await page.locator("#presetListOverlay .preset-item", { hasText: "Zacht" }).click();
  assert.equal(await page.evaluate(() => window.myrtone.params.filterCutoff), 555);
  await page.click("#presetName");
  await deleteRow(page, "Zacht");
  await page.reload();
  await page.waitForFunction(() => window.myrtone && document.querySelector(".knob .knob-dial-svg"));
  assert.deepEqual(
    (await listRows(page)).filter((r) => r.del).map((r) => r.name),
    ["Init"],
  );
  assert.equal(await page.evaluate(() => window.myrtone.PRESETS.filter((p) => p.name === "Init").length), 2);
  await page.close();
});

test("in the editor: the native preset folder is listed at start, saves and deletes go to it, failures are told", async () => {
  const stored = { name: "Bas uit map", data: { filterCutoff: 321, voiceMode: "poly" } };
  const page = await openPage(env, { plugin: true, userPresets: [stored], skippedPresets: ["kapot.json"] });
  await page.waitForFunction(() => window.myrtone.PRESETS.some((p) => p.name === "Bas uit map"));
  assert.deepEqual(
    page.logs.filter((l) => l.text.includes("kapot.json")).map((l) => l.text),
    ["Myrtone: preset file kapot.json skipped"],
  );
  await page.evaluate(() => window.myrtone.setParam("filterCutoff", 777, false));
  await saveAs(page, "Aardig");
  const folder = await page.evaluate(() => window.__mock.userPresets);
  assert.deepEqual(
    folder.map((p) => p.name),
    ["Bas uit map", "Aardig"],
  );
  assert.equal(folder[1].data.filterCutoff, 777);
  assert.equal(Object.keys(folder[1].data).length, 123, "the whole parameter set");
  await page.close();
  // the editor opens again on the same folder
  const again = await openPage(env, { plugin: true, userPresets: folder });
  await again.waitForFunction(() => window.myrtone.PRESETS.some((p) => p.name === "Aardig"));
  const rows = await listRows(again);
  assert.deepEqual(
    rows.filter((r) => r.del).map((r) => r.name),
    ["Aardig", "Bas uit map"],
  );
  await deleteRow(again, "Aardig");
  assert.deepEqual(
    (await again.evaluate(() => window.__mock.userPresets)).map((p) => p.name),
    ["Bas uit map"],
  );
  assert.deepEqual(
    (await listRows(again)).filter((r) => r.del).map((r) => r.name),
    ["Bas uit map"],
  );
  await again.keyboard.press("Escape");
  await again.evaluate(() => {
    window.__mock.answers.saveUserPreset = () => ({ ok: false, error: "Presets folder is read-only" });
  });
  await saveAs(again, "Nieuw");
  await again.locator("#cheer-panel .cheer-title", { hasText: "Preset niet bewaard" }).waitFor();
  assert.ok(again.logs.some((l) => l.text === "Myrtone: preset Nieuw not saved - Presets folder is read-only"));
  await again.close();
});
