// The page by keyboard and by screen reader: a walk with Tab and the keys only (no mouse anywhere in this
// file), the names and values assistive technology reads, and axe-core's WCAG 2.1 A and AA rules. Runs as the
// standalone application against the mock native side, so notes and cables are seen where they arrive.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import path from "node:path";
import { usePage, SCREENSHOT_DIR } from "./helpers.mjs";

const require = createRequire(import.meta.url);
let page;
usePage(
  async (p) => {
    page = p;
    await page.waitForFunction(() => window.__mock.calls.some((c) => c.name === "getPatchConnections"));
    await page.waitForTimeout(300);
  },
  { plugin: true, echo: 40, standalone: true, nativeParams: {} },
);

const P = (id) => page.evaluate((i) => window.myrtone.params[i], id);
const press = (key) => page.keyboard.press(key);
// What has the focus: its accessible name; a radio as "group: choice"; a node's id when it has no name.
const focused = () =>
  page.evaluate(() => {
    const a = document.activeElement;
    if (!a || a === document.body) return "";
    const group = a.getAttribute("role") === "radio" && a.closest("[role=radiogroup]");
    const own = a.getAttribute("aria-label") || a.textContent.trim() || a.id;
    return group ? group.getAttribute("aria-label") + ": " + own : own;
  });
const attr = (name) => page.evaluate((n) => document.activeElement.getAttribute(n), name);
// Presses Tab (Shift+Tab with `back`) until the focus is on `name`; the walk wraps round the page.
async function tabTo(name, back = false) {
  for (let i = 0; i < 260; i++) {
    await press(back ? "Shift+Tab" : "Tab");
    const f = await focused();
    if (f === name || f.split(": ")[0] === name) return;
  }
  throw new Error("Tab never reached " + name);
}
const settle = () => page.waitForTimeout(700); // a burst of keys ends, its undo step is recorded

test("Tab goes top bar, panels left to right and top to bottom, keyboard last; a family is one stop", async () => {
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  const stops = [];
  for (let i = 0; i < 200; i++) {
    await press("Tab");
    const s = await page.evaluate(() => {
      const a = document.activeElement;
      const panel = a.closest("section.module");
      return {
        name: a.getAttribute("aria-label") || a.textContent.trim(),
        role: a.getAttribute("role") || a.tagName.toLowerCase(),
        top: !!a.closest(".topbar"),
        keys: !!a.closest("#keyboard"),
        // where the panel sits: its row, its column's left edge, its top within the column
        at: panel
          ? [
              Array.from(document.querySelectorAll(".panel-row")).indexOf(panel.closest(".panel-row")),
              (panel.closest(".col") || panel).getBoundingClientRect().left,
              panel.getBoundingClientRect().top,
            ]
          : null,
        group: a.closest("[role=radiogroup]") ? a.closest("[role=radiogroup]").getAttribute("aria-label") : null,
      };
    });
    if (stops.length && s.name === stops[0].name && s.role === stops[0].role) break;
    if (s.role !== "body") stops.push(s);
  }
  const where = stops.map((s) => (s.top ? "top" : s.keys ? "keys" : "panel"));
  assert.equal(where.indexOf("panel"), where.lastIndexOf("top") + 1, "the top bar comes first");
  const counts = (pred) => stops.filter(pred).length;
  assert.deepEqual(where.slice(-1), ["keys"], "the keyboard comes last");
  assert.equal(
    counts((s) => s.keys),
    1,
    "the keys are one stop",
  );
  // row by row, left to right, a column's panels top to bottom
  const placed = stops.filter((s) => s.at).map((s) => s.at);
  const before = (a, b) => a[0] - b[0] || a[1] - b[1] || a[2] - b[2];
  placed.forEach((p, i) => assert.ok(i === 0 || before(placed[i - 1], p) <= 0, `panel order at stop ${i}: ${placed[i - 1]} then ${p}`));
  assert.equal(
    counts((s) => s.role === "button" && /^Patch bay /.test(s.name)),
    1,
    "the jack grid is one stop",
  );
  const groups = stops.filter((s) => s.group).map((s) => s.group);
  assert.deepEqual(groups, [...new Set(groups)], "each choice group is one stop");
  assert.equal(groups.length, await page.evaluate(() => document.querySelectorAll("[role=radiogroup]").length));
  // every visible slider (knobs, faders, wheels, graph nodes, the XY pad) and every switch is a stop
  const reachable = await page.evaluate(() =>
    Array.from(document.querySelectorAll("[role=slider], [data-toggle], select"))
      .filter((e) => e.getClientRects().length)
      .map((e) => e.getAttribute("aria-label")),
  );
  const reached = new Set(stops.map((s) => s.name));
  assert.deepEqual(
    reachable.filter((n) => !reached.has(n)),
    [],
  );
  console.log(
    `${stops.length} Tab stops: ${counts((s) => s.top)} in the top bar, ${counts((s) => s.role === "slider")} sliders, ${groups.length} choice groups`,
  );
});

test("names: unique and placed; sliders carry their range and reading, switches and choices their state", async () => {
  const report = await page.evaluate(() => {
    const name = (e) => e.getAttribute("aria-label");
    const controls = Array.from(
      document.querySelectorAll("[role=slider], [data-toggle], [role=radiogroup], select, .jack, #keyboard [data-note]"),
    );
    const names = controls.map(name);
    const dup = names.filter((n, i) => names.indexOf(n) !== i);
    const badSliders = Array.from(document.querySelectorAll("[role=slider]")).filter((e) => {
      const [lo, hi, now] = ["aria-valuemin", "aria-valuemax", "aria-valuenow"].map((a) => Number(e.getAttribute(a)));
      const text = e.getAttribute("aria-valuetext");
      const wrap = e.classList.contains("knob") && e.nextElementSibling.querySelector(".knob-readout");
      return !(lo < hi && Number.isFinite(now) && text) || (wrap && wrap.textContent !== text);
    });
    const badToggles = Array.from(document.querySelectorAll("[data-toggle]")).filter(
      (b) => b.getAttribute("aria-pressed") !== String(b.classList.contains("active")),
    );
    const badRadios = Array.from(document.querySelectorAll("[role=radio]")).filter(
      (b) => b.getAttribute("aria-checked") !== String(b.classList.contains("active")),
    );
    const panels = Array.from(document.querySelectorAll("section.module")).map((s) => {
      const by = s.getAttribute("aria-labelledby");
      return by ? document.getElementById(by).textContent : s.getAttribute("aria-label");
    });
    return {
      count: controls.length,
      unnamed: names.filter((n) => !n).length,
      dup,
      badSliders: badSliders.map(name),
      badToggles: badToggles.map(name),
      badRadios: badRadios.length,
      panels,
    };
  });
  assert.equal(report.unnamed, 0);
  assert.deepEqual(report.dup, [], "every name is unique");
  assert.deepEqual(report.badSliders, []);
  assert.deepEqual(report.badToggles, []);
  assert.equal(report.badRadios, 0);
  assert.ok(report.panels.every(Boolean), "every panel is named: " + report.panels.join(", "));
  const names = await page.evaluate(() =>
    ["osc1Tune", "lfo2Rate", "filterEnvAttack"].map((p) => document.querySelector(`[data-param="${p}"]`).getAttribute("aria-label")),
  );
  assert.deepEqual(names, ["Oscillator 1 Tune", "LFO 2 Rate", "Filter envelope Attack"]);
  assert.equal(await page.getAttribute('.jack[data-jack="LFO1_OUT"]', "aria-label"), "Patch bay LFO 1 out");

  // a value the host sets is read out as the page shows it
  await page.evaluate(() => window.__mock.hostSet("filterCutoff", 1000));
  await page.waitForFunction(() => document.querySelector('[data-param="filterCutoff"]').getAttribute("aria-valuetext") === "1.00 kHz");
  assert.equal(await page.getAttribute('[data-param="filterCutoff"]', "aria-valuenow"), "1000");
});

test("knobs, faders and wheels by keys: steps, fine, coarse, ends, default, typed entry, one undo step a burst", async () => {
  await tabTo("Oscillator 1 Tune");
  // key, value after it
  const steps = [
    ["ArrowUp", 1],
    ["ArrowRight", 2],
    ["ArrowDown", 1],
    ["Shift+ArrowUp", 2],
    ["PageUp", 4.4],
    ["PageDown", 2],
    ["End", 12],
    ["Home", -12],
    ["Delete", 0],
  ];
  for (const [key, want] of steps) {
    await press(key);
    assert.ok(Math.abs((await P("osc1Tune")) - want) < 1e-9, `${key}: ${await P("osc1Tune")}`);
  }
  assert.equal(await attr("aria-valuetext"), "0 st");

  // a burst of keys is one undo step, as a drag is
  await settle();
  const before = await page.evaluate(() => window.myrtone.historyLength);
  await tabTo("Mixer Sub");
  for (let i = 0; i < 5; i++) await press("ArrowUp");
  assert.equal(await attr("aria-valuetext"), "0.5");
  await settle();
  assert.equal(await page.evaluate(() => window.myrtone.historyLength), before + 1);

  // Enter opens the typed entry; Enter commits and gives the focus back, Escape cancels
  await tabTo("Filter Cutoff");
  await press("Enter");
  assert.equal(await page.evaluate(() => document.activeElement.className), "knob-input");
  await page.keyboard.type("2k");
  await press("Enter");
  assert.equal(await P("filterCutoff"), 2000);
  assert.equal(await focused(), "Filter Cutoff");
  // the focus ring as the keyboard shows it (build/screenshots/focus-ring.png)
  await page.locator(".module-filter").screenshot({ path: path.join(SCREENSHOT_DIR, "focus-ring.png") });
  await press("F2");
  await page.keyboard.type("50");
  await press("Escape");
  assert.equal(await P("filterCutoff"), 2000);
  assert.equal(await focused(), "Filter Cutoff");

  // the pitch wheel follows a held key and springs back when it is released; the mod wheel stays
  await tabTo("Wheel Pitch");
  await page.keyboard.down("ArrowUp");
  assert.ok((await P("pitchWheel")) > 0);
  await page.keyboard.up("ArrowUp");
  assert.equal(await P("pitchWheel"), 0);
  await press("Tab");
  assert.equal(await focused(), "Wheel Mod");
  await press("End");
  assert.equal(await P("modWheel"), 1);
});

test("choice groups are radio groups: arrows move the choice, wrapping; the choice is exposed", async () => {
  await tabTo("Voice Mode");
  assert.equal(await focused(), "Voice Mode: MONO", "the Tab stop is the lit choice");
  await press("ArrowDown");
  assert.equal(await P("voiceMode"), "poly", "wraps from the last");
  assert.equal(await attr("aria-checked"), "true");
  await press("ArrowRight");
  assert.equal(await P("voiceMode"), "unison");
  await press("Tab");
  assert.equal(await focused(), "BPM", "one Tab leaves the group");
  // the tempo field steps by keys as well as taking a typed number
  await press("ArrowUp");
  await press("PageDown");
  assert.equal(await P("bpm"), 111);
  assert.equal(await attr("aria-valuenow"), "111");
  await press("Shift+Tab");
  assert.equal(await focused(), "Voice Mode: UNISON");
  // a switch by Space
  await tabTo("Arp on");
  await press("Space");
  assert.equal(await P("arpOn"), true);
  assert.equal(await attr("aria-pressed"), "true");
});

test("jacks: a cable patched with Enter and Space, told to the native side, and unplugged with Delete", async () => {
  await tabTo("Patch bay Oscillator 1 out");
  await press("Enter");
  assert.equal(await attr("aria-pressed"), "true");
  assert.match(await page.textContent("#patchbayHint"), /^Verbind OSC1/);
  for (let i = 0; i < 3; i++) await press("ArrowDown");
  assert.equal(await focused(), "Patch bay Pitch 1 in");
  await press("Space");
  assert.deepEqual(await page.evaluate(() => window.myrtone.patchConnections), [["OSC1", "PITCH1"]]);
  assert.equal(await attr("aria-description"), "connected to Oscillator 1 out");
  assert.deepEqual(await page.evaluate(() => window.__mock.cables), [["OSC1", "PITCH1"]]);
  await press("Delete");
  assert.deepEqual(await page.evaluate(() => window.myrtone.patchConnections), []);
  assert.deepEqual(await page.evaluate(() => window.__mock.cables), []);
  await press("Enter");
  await press("Escape");
  assert.equal(await attr("aria-pressed"), "false", "Escape gives up a half-made cable");
  await press("Tab");
  assert.equal(await focused(), "Wheel Pitch", "the grid is one stop");
});

test("graph nodes and the XY pad by keys", async () => {
  await tabTo("EQ Low mid band");
  assert.match(await page.textContent("#eqReadout"), /^LM/, "the readout shows the focused band");
  await press("ArrowRight");
  assert.ok(Math.abs((await P("eqLowMidFreq")) - 400 * Math.pow(2, 1 / 12)) < 1e-6);
  await press("ArrowUp");
  await press("Shift+ArrowUp");
  assert.ok(Math.abs((await P("eqLowMidGain")) - 0.6) < 1e-9);
  await press("PageUp");
  assert.ok(Math.abs((await P("eqLowMidQ")) - 0.99) < 1e-9);
  assert.match(await attr("aria-valuetext"), /^LM {2}424Hz {2}\+0\.6dB {2}Q 0\.99$/);
  await press("Delete");
  assert.equal(await P("eqLowMidGain"), 0);

  await tabTo("Distortion filter", true);
  await press("ArrowUp");
  assert.ok(Math.abs((await P("distFilterRes")) - 0.3) < 1e-9);

  await tabTo("XY pad");
  const x0 = await P("chorusDepth");
  const y0 = await P("flangerDepth");
  await press("ArrowRight");
  await press("ArrowUp");
  assert.ok(Math.abs((await P("chorusDepth")) - x0 - 0.01) < 1e-9);
  assert.ok(Math.abs((await P("flangerDepth")) - y0 - 0.01) < 1e-9);
  assert.match(await attr("aria-valuetext"), /^X CHORUS DEPTH .* ms, Y FLANGER DEPTH .* ms$/);
});

test("keys: one stop; Space or Enter plays the focused key while held; the note keys still play", async () => {
  const notes = () =>
    page.evaluate(() =>
      window.__mock.calls.filter((c) => c.name === "noteOn" || c.name === "noteOff").map((c) => c.name + " " + c.params[0]),
    );
  await page.evaluate(() => (window.__mock.calls.length = 0));
  await tabTo("C4");
  await page.keyboard.down("Space");
  assert.equal(await attr("aria-pressed"), "true");
  await page.keyboard.up("Space");
  await press("ArrowRight");
  assert.equal(await focused(), "C\u266f4");
  await press("Enter");
  await press("ArrowUp");
  assert.equal(await focused(), "C\u266f5");
  await press("z");
  assert.deepEqual(await notes(), ["noteOn 60", "noteOff 60", "noteOn 61", "noteOff 61", "noteOn 60", "noteOff 60"]);
  await press("Tab");
  assert.equal(await page.evaluate(() => !!document.activeElement.closest("#keyboard")), false, "one Tab leaves the keys");
});

test("presets: Enter opens the list, typing narrows it, arrows choose, Enter loads, Escape closes", async () => {
  await tabTo("Purpose");
  assert.equal(await attr("role"), "button");
  await press("Enter");
  assert.equal(await attr("role"), "combobox", "the search field has the focus");
  await page.keyboard.type("bass");
  await press("ArrowDown");
  await press("ArrowDown");
  assert.equal(
    await page.evaluate(() => document.getElementById(document.activeElement.getAttribute("aria-activedescendant")).textContent),
    "Bass Growl",
  );
  await press("Enter");
  assert.equal(await page.$("#presetListOverlay"), null);
  assert.equal(await page.textContent("#presetName"), "Bass Growl");
  assert.equal(await focused(), "Bass Growl", "the focus is back on the name");
  await press("Space");
  assert.equal(await page.getAttribute("#presetName", "aria-expanded"), "true");
  await press("Escape");
  assert.equal(await page.$("#presetListOverlay"), null);
  assert.equal(await focused(), "Bass Growl");
  // saving by keys: Save opens the name field, Enter keeps the preset and gives the focus back to Save
  await tabTo("Save");
  for (const name of ["Mine", "Yours"]) {
    await press("Enter");
    await page.keyboard.type(name);
    await press("Enter");
    assert.equal(await page.textContent("#presetName"), name);
    assert.equal(await focused(), "Save");
  }
  // Delete on a chosen user preset asks; Escape keeps it, Enter deletes it (Mine stays for axe below)
  const userPresets = () => page.evaluate(() => window.__mock.userPresets.map((p) => p.name));
  await tabTo("Yours", true);
  for (const [answer, left] of [
    ["Escape", ["Mine", "Yours"]],
    ["Enter", ["Mine"]],
  ]) {
    await press("Enter");
    await page.keyboard.type("yours");
    await press("ArrowDown");
    await press("Delete");
    assert.match(await page.textContent("#presetListOverlay [role=status]"), /^Yours verwijderen\?/);
    await press(answer);
    assert.deepEqual(await userPresets(), left, answer);
    await press("Escape");
  }
});

test("the menu: the focus moves in, Tab cycles inside, Escape closes it and gives the focus back to the gear", async () => {
  await tabTo("Instellingen");
  await press("Enter");
  assert.equal(await page.evaluate(() => document.activeElement.id), "menuUpdateCheck");
  await press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "closeMenuOverlay");
  await press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "menuUpdateCheck", "Tab stays in the menu");
  await press("Shift+Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "closeMenuOverlay");
  await press("Escape");
  assert.equal(await page.$(".overlay"), null);
  assert.equal(await focused(), "Instellingen");
});

// axe-core's WCAG 2.1 A and AA rules on the page, with the menu open and with the preset list open (a user
// preset's row among them): no
// violation but colour contrast, whose figures are printed (the artwork's look is kept as it is).
test("axe-core: no WCAG 2.1 A or AA violation apart from colour contrast", async () => {
  await page.addScriptTag({ path: require.resolve("axe-core/axe.min.js") });
  const run = () =>
    page.evaluate(async () => {
      const r = await window.axe.run(document, { runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] } });
      const contrast = r.violations.find((v) => v.id === "color-contrast");
      return {
        others: r.violations
          .filter((v) => v.id !== "color-contrast")
          .map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", ")),
        contrast: contrast ? contrast.nodes.map((n) => n.any[0].data) : [],
        review: (r.incomplete.find((v) => v.id === "color-contrast") || { nodes: [] }).nodes.length,
      };
    });
  const states = [
    ["the page", async () => {}],
    [
      "the menu",
      async () => {
        await tabTo("Instellingen");
        await press("Enter");
      },
    ],
    [
      "the preset list",
      async () => {
        await press("Escape");
        await tabTo(await page.textContent("#presetName"));
        await press("Enter");
      },
    ],
  ];
  for (const [what, open] of states) {
    await open();
    const r = await run();
    assert.deepEqual(r.others, [], what);
    const byRatio = {};
    r.contrast.forEach((d) => {
      const k = `${d.contrastRatio}:1 at ${d.fontSize} (${d.fgColor} on ${d.bgColor}, AA asks ${d.expectedContrastRatio})`;
      byRatio[k] = (byRatio[k] || 0) + 1;
    });
    console.log(`contrast, ${what}: ${r.contrast.length} elements below AA, ${r.review} left for review`);
    Object.entries(byRatio)
      .sort((a, b) => b[1] - a[1])
      .forEach(([k, n]) => console.log(`  ${n} × ${k}`));
  }
  await press("Escape");
});
