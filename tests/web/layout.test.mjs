// Page structure: sizes, panels, controls, artwork, screenshots.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { usePage, SCREENSHOT_DIR } from "./helpers.mjs";

let page;
usePage((p) => {
  page = p;
});

test("surface, rows and keyboard are exactly 1536 px wide at 100 %, with the specified columns", async () => {
  const r = await page.evaluate(() => {
    const w = (sel) => document.querySelector(sel).getBoundingClientRect().width;
    const cols = (sel) => Array.from(document.querySelector(sel).children).map((c) => Math.round(c.getBoundingClientRect().width));
    return {
      zoom: getComputedStyle(document.documentElement).zoom,
      synth: w("#synth"),
      topbar: w(".topbar"),
      row1: w(".panel-row:not(.panel-row2)"),
      row2: w(".panel-row2"),
      keyboard: w(".keyboard-row"),
      topbarH: document.querySelector(".topbar").getBoundingClientRect().height,
      keyboardH: document.querySelector(".keyboard-row").getBoundingClientRect().height,
      cols1: cols(".panel-row:not(.panel-row2)"),
      cols2: cols(".panel-row2"),
      lang: document.documentElement.lang,
      title: document.title,
    };
  });
  assert.equal(r.zoom, "1");
  for (const k of ["synth", "topbar", "row1", "row2", "keyboard"]) assert.equal(r[k], 1536, k);
  assert.equal(r.topbarH, 90);
  assert.equal(r.keyboardH, 208);
  assert.deepEqual(r.cols1, [163, 160, 167, 167, 142, 131, 136, 170, 300]);
  assert.deepEqual(r.cols2, [163, 257, 261, 230, 210, 415]);
  assert.equal(r.lang, "nl");
  assert.equal(r.title, "Myrtone — Analog Synthesizer");
});

test("every panel has its heading, switch and artwork; switched-off panels are bypassed", async () => {
  const panels = await page.evaluate(() =>
    Array.from(document.querySelectorAll("section.module")).map((m) => ({
      cls: m.className,
      h2: m.querySelector("h2") ? m.querySelector("h2").textContent : null,
      sw: m.querySelector(".panel-head .section-switch") ? m.querySelector(".panel-head .section-switch").dataset.toggle : null,
      bg: getComputedStyle(m)
        .backgroundImage.replace(/^.*\/img\//, "")
        .replace(/"?\)$/, ""),
    })),
  );
  const expect = [
    ["MASTER", null, "panel-master.png"],
    ["VOICE", null, "panel-voice.png"],
    [null, null, "panel-clock.png"],
    ["ARP", "arpOn", "panel-arp.png"],
    ["OSCILLATOR 1", "osc1On", "panel-osc1.png"],
    ["OSCILLATOR 2", "osc2On", "panel-osc2.png"],
    ["SUB / NOISE", "subNoiseOn", "panel-subnoise.png"],
    ["MIXER", null, "panel-mixer.png"],
    ["FILTER", "filterOn", "panel-filter.png"],
    ["ENVELOPE", null, "panel-envelope.png"],
    ["PATCH BAY", null, "panel-patchbay.png"],
    ["WHEEL", null, "panel-wheel.png"],
    ["MODULATION", "modOn", "panel-modulation.png"],
    ["DISTORTION", "distOn", "panel-distortion.png"],
    ["CHORUS", "chorusOn", "panel-chorus.png"],
    ["FLANGER", "flangerOn", "panel-flanger.png"],
    ["XY PAD", "xyPadOn", "panel-sh.png"],
    ["DELAY", "delayOn", "panel-delay.png"],
    ["REVERB", "reverbOn", "panel-reverb.png"],
    ["EQ", "eqOn", "panel-utility.png"],
  ];
  assert.equal(panels.length, expect.length);
  expect.forEach(([h, sw, bg], i) => {
    assert.equal(panels[i].h2, h, `heading of panel ${i}`);
    assert.equal(panels[i].sw, sw, `switch of ${h}`);
    assert.equal(panels[i].bg, bg, `artwork of ${h}`);
  });
  assert.ok(panels[3].cls.includes("bypassed"), "ARP starts bypassed");
  assert.ok(!panels[4].cls.includes("bypassed"));
});

test("artwork bitmaps match their boxes, so nothing is distorted", async () => {
  const r = await page.evaluate(async () => {
    const out = [];
    for (const m of document.querySelectorAll("section.module, .topbar, .keyboard-row")) {
      const url = getComputedStyle(m).backgroundImage.match(/url\("?(.*?)"?\)/);
      if (!url) continue;
      const img = new Image();
      img.src = url[1];
      await img.decode();
      const b = m.getBoundingClientRect();
      out.push({ url: url[1].replace(/^.*\//, ""), iw: img.naturalWidth, ih: img.naturalHeight, w: b.width, h: b.height });
    }
    return out;
  });
  for (const a of r) {
    assert.ok(
      Math.abs(a.iw / a.w - 1) < 0.03 && Math.abs(a.ih / a.h - 1) < 0.03,
      `${a.url} is ${a.iw}x${a.ih} for a ${a.w}x${a.h} box: re-run tools/artwork/draw.py with the new size`,
    );
  }
  const logo = await page.evaluate(() => {
    const i = document.querySelector(".brand-logo");
    return [i.naturalWidth, i.naturalHeight, i.getBoundingClientRect().height];
  });
  assert.deepEqual(logo, [1009, 374, 46]);
  let total = 0;
  for (const f of fs.readdirSync(path.join(process.cwd(), "WebUI", "img")))
    total += fs.statSync(path.join(process.cwd(), "WebUI", "img", f)).size;
  assert.ok(total < 4 * 1024 * 1024, `artwork is ${total} bytes`);
});

test("every control of the control table is present and bound", async () => {
  const r = await page.evaluate(() => {
    const params = window.myrtone.params;
    const knobs = Array.from(document.querySelectorAll(".knob[data-param]")).map((k) => k.dataset.param);
    const sliders = Array.from(document.querySelectorAll(".vslider[data-param], .wheel[data-param]")).map((k) => k.dataset.param);
    const groups = Array.from(document.querySelectorAll("[data-group]")).map((g) => g.dataset.group);
    const toggles = Array.from(document.querySelectorAll("[data-toggle]")).map((g) => g.dataset.toggle);
    const selects = Array.from(document.querySelectorAll("select[data-select-param]")).map((g) => g.dataset.selectParam);
    const unbound = Array.from(document.querySelectorAll(".knob[data-param]"))
      .filter((k) => !k.querySelector(".knob-dial-svg") || !k.nextElementSibling.classList.contains("knob-readout-wrap"))
      .map((k) => k.dataset.param);
    const ids = [
      "synth",
      "header-controls",
      "presetBar",
      "presetPrev",
      "presetName",
      "presetInput",
      "presetNext",
      "btnSave",
      "btnUndo",
      "btnRedo",
      "abSlotA",
      "abSlotB",
      "zoomSelect",
      "btnPower",
      "btnMenu",
      "bpmDisplay",
      "modFxXY",
      "xyTargetX",
      "xyTargetY",
      "cableLayer",
      "patchbayHint",
      "distFilterGraph",
      "distFilterReadout",
      "eqGraph",
      "eqReadout",
      "eqLowSlopeCombo",
      "eqHighSlopeCombo",
      "keyboard",
      "version",
      "osc1Module",
      "osc2Module",
    ].filter((id) => !document.getElementById(id));
    const jacks = Array.from(document.querySelectorAll(".jack")).map((j) => j.dataset.jack + ":" + j.dataset.kind);
    const xy = Array.from(document.querySelectorAll("#xyTargetX option")).map((o) => o.value);
    return {
      knobs,
      sliders,
      groups,
      toggles,
      selects,
      unbound,
      ids,
      jacks,
      xy,
      n: Object.keys(params).length,
      keys: document.querySelectorAll("#keyboard .wkey").length + "/" + document.querySelectorAll("#keyboard .bkey").length,
      version: document.getElementById("version").textContent,
      bridge: typeof window.__myrBridge,
      running: window.myrtone.RUNNING_IN_PLUGIN,
      panic: !!document.getElementById("myrPanicButton"),
    };
  });
  assert.deepEqual(r.unbound, []);
  assert.deepEqual(r.ids, []);
  assert.equal(r.n, 123, "122 bridged parameters and xyPadOn");
  assert.equal(r.knobs.length, 41);
  assert.deepEqual(
    r.sliders.sort(),
    [
      "envAttack",
      "envDecay",
      "envRelease",
      "envSustain",
      "filterEnvAttack",
      "filterEnvDecay",
      "filterEnvRelease",
      "filterEnvSustain",
      "mixNoise",
      "mixOsc1",
      "mixOsc2",
      "mixSub",
      "modWheel",
      "pitchEnvAttack",
      "pitchEnvDecay",
      "pitchEnvRelease",
      "pitchEnvSustain",
      "pitchWheel",
      "ringModMix",
    ].sort(),
  );
  assert.deepEqual(
    r.groups.sort(),
    [
      "arpMode",
      "arpOctaves",
      "distFilterType",
      "distType",
      "eqHighSlope",
      "eqHighType",
      "eqLowSlope",
      "eqLowType",
      "filterMode",
      "lfo1Shape",
      "lfo2Shape",
      "noiseColor",
      "osc1Octave",
      "osc1Wave",
      "osc2Octave",
      "osc2Wave",
      "subOctave",
      "subWave",
      "voiceMode",
    ].sort(),
  );
  assert.equal(r.toggles.length, 24);
  assert.deepEqual(r.selects.sort(), ["arpDivision", "delayDivision", "lfo1Division", "lfo2Division", "pitchBendRange"].sort());
  assert.equal(r.jacks.length, 20);
  assert.equal(r.jacks[0], "OSC1:out");
  assert.equal(r.jacks[4], "LPF_IN:in");
  assert.equal(r.xy.length, 20);
  assert.equal(r.keys, "33/23");
  assert.equal(r.version, "v0.1.29");
  assert.equal(r.panic, false, "no panic button outside the plug-in");
  assert.equal(r.running, false);
  assert.equal(r.bridge, "undefined", "the bridge does nothing without a native side");
});

test("screenshots at 100 % and 60 %", async () => {
  fs.mkdirSync(SCREENSHOT_DIR, { recursive: true });
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(SCREENSHOT_DIR, "page-100.png"), fullPage: true });
  await page.selectOption("#zoomSelect", "60");
  await page.waitForTimeout(200);
  const w = await page.evaluate(() => document.querySelector("#synth").getBoundingClientRect().width);
  assert.ok(Math.abs(w - 1536 * 0.6) < 2 || Math.abs(w - 1536) < 1);
  await page.screenshot({ path: path.join(SCREENSHOT_DIR, "page-60.png") });
  await page.selectOption("#zoomSelect", "100");
});

test("slider tracks are 9 × 90 px (62 px in ENVELOPE), and the version text sits clear of the frame's screws", async () => {
  const tracks = await page.evaluate(() =>
    Array.from(document.querySelectorAll(".vslider")).map((s) => {
      const b = s.getBoundingClientRect();
      return `${s.closest(".module").querySelector("h2").textContent} ${b.width}x${b.height}`;
    }),
  );
  assert.deepEqual([...new Set(tracks)].sort(), ["ENVELOPE 9x62", "MIXER 9x90"]);
  // the keyboard-frame artwork under the version text: no bright grey (screw) pixels
  const screwPixels = await page.evaluate(async () => {
    const row = document.querySelector(".keyboard-row").getBoundingClientRect();
    const v = document.getElementById("version").getBoundingClientRect();
    const img = new Image();
    img.src = "img/panel-keyboardframe.png";
    await img.decode();
    const c = document.createElement("canvas");
    c.width = row.width;
    c.height = row.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0, row.width, row.height);
    const px = g.getImageData(Math.floor(v.left - row.left), Math.floor(v.top - row.top), Math.ceil(v.width), Math.ceil(v.height)).data;
    let n = 0;
    for (let i = 0; i < px.length; i += 4) {
      const hi = Math.max(px[i], px[i + 1], px[i + 2]);
      if (hi > 70 && hi - Math.min(px[i], px[i + 1], px[i + 2]) < 20) n++;
    }
    return n;
  });
  assert.ok(screwPixels < 5, `${screwPixels} screw pixels under the version text`);
});
