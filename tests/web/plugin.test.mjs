// Plug-in mode against a mock native side that speaks the framework library's event protocol:
// relays, native functions, start-up exchange.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launch, openPage, valuesSentTo } from "./helpers.mjs";

let env;
let page;
const nativeParams = {
  masterVolume: -6,
  filterCutoff: 1000,
  voiceMode: 0,
  arpOctaves: 0,
  pitchBendRange: 2,
  noiseColor: 3,
  eqLowSlope: 3,
  distType: 9,
  osc2On: false,
  delaySync: true,
};
before(async () => {
  env = await launch();
  page = await openPage(env, {
    plugin: true,
    nativeParams,
    standalone: false,
    patches: [
      ["LFO1_OUT", "MOD3"],
      ["OSC1", "NOPE"],
      ["PITCH1", "OSC2"],
    ],
  });
  await page.waitForFunction(
    () => window.__mock.calls.some((c) => c.name === "getPatchConnections") && window.myrtone.params.voiceMode === "poly",
  );
  await page.waitForTimeout(100);
});
after(async () => {
  await env.close();
});

const calls = () => page.evaluate(() => window.__mock.calls);
const clearSent = () =>
  page.evaluate(() => {
    window.__mock.sent.length = 0;
    window.__mock.calls.length = 0;
  });

test("bridge object, relays for every parameter, masterTune and pitchWheel after glide", async () => {
  const r = await page.evaluate(async () => {
    const mod = await import("./juce-bridge.js");
    return {
      names: Object.keys(window.__myrBridge).sort(),
      sliders: mod.sliderParamNames,
      all: mod.allBridgedNames.length,
      combos: Object.keys(mod.comboParamChoices).length,
      toggles: mod.toggleParamNames.length,
      arpOct: mod.comboParamChoices.arpOctaves,
      running: window.myrtone.RUNNING_IN_PLUGIN,
    };
  });
  assert.equal(r.running, true);
  assert.deepEqual(r.names, [
    "deleteUserPresetFn",
    "getAllParamsFn",
    "getPatchConnectionsFn",
    "getViewStateFn",
    "giveFocusToHostFn",
    "isStandaloneFn",
    "listUserPresetsFn",
    "nativeMatches",
    "noteOffFn",
    "noteOnFn",
    "onParamChange",
    "openDownloadPageFn",
    "panicFn",
    "patchConnectFn",
    "patchDisconnectFn",
    "pushAllParams",
    "pushParam",
    "readParam",
    "saveUserPresetFn",
    "setUpdateCheckFn",
  ]);
  assert.equal(r.sliders.length, 78);
  assert.deepEqual(r.sliders.slice(18, 21), ["glide", "masterTune", "pitchWheel"]);
  assert.equal(r.combos, 21);
  assert.equal(r.toggles, 23);
  assert.equal(r.all, 122);
  assert.deepEqual(r.arpOct, [1, 2, 3]);
});

test("start-up: native values applied through getAllParamsFn, cables restored, panic button, version", async () => {
  const r = await page.evaluate(() => ({
    p: window.myrtone.params,
    cables: window.myrtone.patchConnections,
    lit:
      document.querySelector('[data-group="voiceMode"] .active') &&
      document.querySelector('[data-group="voiceMode"] .active').dataset.value,
    waveLit: (window.myrtone.applySnapshot({ osc1Wave: "sine" }), document.querySelectorAll('[data-group="osc1Wave"] .active').length),
    osc2Bypassed: document.getElementById("osc2Module").classList.contains("bypassed"),
    panicBefore: document.getElementById("myrPanicButton").nextElementSibling.contains(document.getElementById("btnPower")),
    version: document.getElementById("version").textContent,
  }));
  assert.equal(r.p.masterVolume, -6);
  assert.equal(r.p.voiceMode, "poly");
  assert.equal(r.p.arpOctaves, 1);
  assert.equal(r.p.pitchBendRange, 2);
  assert.equal(r.p.noiseColor, "blue");
  assert.equal(r.p.eqLowSlope, 48);
  assert.equal(r.lit, "poly");
  assert.equal(r.waveLit, 0, "a value out of the list lights no button");
  assert.equal(r.osc2Bypassed, true);
  assert.deepEqual(r.cables, [["LFO1_OUT", "MOD3"]], "pairs naming unknown jacks or wrong kinds are skipped");
  assert.equal(r.panicBefore, true, "panic stands before the power/menu group");
  assert.equal(r.version, "v0.1.29");
  const names = (await calls()).map((c) => c.name);
  for (const n of ["getViewState", "isStandalone", "getAllParams", "getPatchConnections", "patchConnect"]) assert.ok(names.includes(n), n);
});

test("getAllParamsFn turns indices into page values", async () => {
  const r = await page.evaluate(async () => {
    window.__mock.answers.getAllParams = () => ({
      voiceMode: 2,
      arpOctaves: 0,
      pitchBendRange: 2,
      eqHighSlope: 1,
      lfo1Division: 6,
      subWave: 7,
      filterCutoff: 20000,
      eqOn: true,
    });
    const a = await window.__myrBridge.getAllParamsFn();
    window.__mock.answers.getAllParams = () => null;
    const b = await window.__myrBridge.getAllParamsFn();
    return { a, b };
  });
  assert.deepEqual(r.a, {
    voiceMode: "mono",
    arpOctaves: 1,
    pitchBendRange: 2,
    eqHighSlope: 24,
    lfo1Division: "1/4t",
    subWave: undefined,
    filterCutoff: 20000,
    eqOn: true,
  });
  assert.deepEqual(r.b, {});
});

test("pushParam: slider mapping with skew and clamping, strict choice lookup, toggles, unknown names", async () => {
  await clearSent();
  const r = await page.evaluate(() => {
    const b = window.__myrBridge;
    const sent = window.__mock.sent;
    const last = (id) => {
      const m = sent.filter((x) => x.eventId === id && x.payload.eventType === "valueChanged");
      return m.length ? m[m.length - 1].payload.value : null;
    };
    const out = {};
    // [result name, parameter, page value, the relay's channel]
    const pushes = [
      ["cutTop", "filterCutoff", 20000, "__juce__sliderfilterCutoff"],
      ["cutAbove", "filterCutoff", 50000, "__juce__sliderfilterCutoff"],
      ["cutBelow", "filterCutoff", 5, "__juce__sliderfilterCutoff"],
      ["cut2k", "filterCutoff", 2000, "__juce__sliderfilterCutoff"],
      ["vol", "masterVolume", -9, "__juce__slidermasterVolume"],
      ["delay", "delayTime", 1.6, "__juce__sliderdelayTime"],
    ];
    for (const [key, name, value, id] of pushes) {
      b.pushParam(name, value);
      out[key] = last(id);
    }
    const before = sent.length;
    b.pushParam("arpOctaves", "2");
    out.textIgnored = sent.length === before;
    for (const [key, name, value, id] of [
      ["oct", "arpOctaves", 2, "__juce__comboBoxarpOctaves"],
      ["sine", "osc1Wave", "sine", null],
      ["pbr", "pitchBendRange", 24, "__juce__comboBoxpitchBendRange"],
      ["freeze", "reverbFreeze", 1, "__juce__togglereverbFreeze"],
      ["freeze0", "reverbFreeze", 0, "__juce__togglereverbFreeze"],
    ]) {
      b.pushParam(name, value);
      if (id) out[key] = last(id);
      if (key === "sine") out.sineIgnored = sent.length === before + 1;
    }
    const n = sent.length;
    b.pushParam("xyPadOn", true);
    out.xyIgnored = sent.length === n;
    return out;
  });
  assert.equal(r.cutTop, 20000);
  assert.equal(r.cutAbove, 20000);
  assert.equal(r.cutBelow, 20);
  assert.equal(r.cut2k, 2000, "the library maps n = r^0.3 back to the same value");
  assert.equal(r.vol, -9);
  assert.equal(r.delay, 1.5);
  assert.equal(r.textIgnored, true);
  assert.equal(r.oct, 0.5, "index 1 of 3");
  assert.equal(r.sineIgnored, true);
  assert.equal(r.pbr, 1);
  assert.equal(r.freeze, true);
  assert.equal(r.freeze0, false);
  assert.equal(r.xyIgnored, true);
});

test("every control change reaches pushParam during a drag, not only at release", async () => {
  await page.evaluate(() => window.myrtone.setParam("filterResonance", 0, false));
  await clearSent();
  const b = await page.locator('.knob[data-param="filterResonance"]').boundingBox();
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2);
  await page.mouse.down();
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2 - 22, { steps: 2 });
  await page.waitForTimeout(50);
  const during = await valuesSentTo(page, "__juce__sliderfilterResonance");
  assert.ok(during.length >= 2, "values are pushed while the pointer moves");
  assert.ok(Math.abs(during[during.length - 1] - 1) < 1e-9, "22 px of 220 is a tenth of 0 … 10");
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2 - 44, { steps: 2 });
  await page.mouse.up();
  const after = await valuesSentTo(page, "__juce__sliderfilterResonance");
  assert.ok(Math.abs(after[after.length - 1] - 2) < 1e-9);
  // a slider, a choice group, a switch, a drop-down and the BPM drag, each pushed as it happens
  await clearSent();
  await page.locator('[data-group="filterMode"] button[data-value="highpass"]').click();
  assert.deepEqual(await valuesSentTo(page, "__juce__comboBoxfilterMode"), [1]);
  await page.locator('[data-toggle="reverbFreeze"]').click();
  assert.deepEqual(await valuesSentTo(page, "__juce__togglereverbFreeze"), [true]);
  await page.selectOption('select[data-select-param="pitchBendRange"]', "7");
  assert.deepEqual(await valuesSentTo(page, "__juce__comboBoxpitchBendRange"), [7 / 24]);
  const f = await page.locator("#bpmDisplay").boundingBox();
  await page.mouse.move(f.x + 20, f.y + 10);
  await page.mouse.down();
  await page.mouse.move(f.x + 20, f.y + 4);
  await page.mouse.move(f.x + 20, f.y - 2);
  const bpms = await valuesSentTo(page, "__juce__sliderbpm");
  await page.mouse.up();
  assert.ok(bpms.length >= 2, "BPM pushed on each move");
});

test("native calls: notes, cables, panic, focus hand-back, update check", async () => {
  await clearSent();
  const k = await page.locator('#keyboard [data-note="60"]').boundingBox();
  await page.mouse.move(k.x + k.width / 2, k.y + k.height - 1);
  await page.mouse.down();
  await page.mouse.up();
  await page.locator('.jack[data-jack="OSC2"]').click();
  await page.locator('.jack[data-jack="PITCH2"]').click();
  await page.locator('.jack[data-jack="PITCH2"]').click();
  await page.locator("#myrPanicButton").click();
  await page.locator("#btnMenu").click();
  await page.locator("#menuUpdateCheck").click();
  await page.locator("#closeMenuOverlay").click();
  await page.waitForTimeout(50);
  // (the focus hand-back, the update check's answer and the cable poll come whenever they come)
  const c = (await calls()).filter((x) => !["giveFocusToHost", "getViewState", "getPatchConnections"].includes(x.name));
  const focus = (await calls()).filter((x) => x.name === "giveFocusToHost").length;
  assert.equal(c[0].name, "noteOn");
  assert.equal(c[0].params[0], 60);
  assert.ok(c[0].params[1] > 0.95 && c[0].params[1] <= 1);
  assert.deepEqual(c[1], { name: "noteOff", params: [60] });
  assert.deepEqual(c[2], { name: "patchConnect", params: ["OSC2", "PITCH2"] });
  assert.deepEqual(c[3], { name: "patchDisconnect", params: ["OSC2", "PITCH2"] });
  assert.deepEqual(c[4], { name: "panic", params: [] });
  assert.deepEqual(c[5], { name: "setUpdateCheck", params: [false] });
  assert.ok(focus >= 1, "in a host the page hands the keyboard back after a click");
  // a computer key plays nothing in a host
  await clearSent();
  await page.keyboard.press("z");
  assert.equal((await calls()).filter((x) => x.name === "noteOn").length, 0);
});

test("the update notice's link asks the native side to open the download page; the notice and the page stay", async () => {
  const p = await openPage(env, {
    plugin: true,
    init: () => {
      window.__mock.answers.getViewState = () => ({ version: "0.1.29", updateCheck: true, update: "0.2.0" });
    },
  });
  const url = p.url();
  await p.locator("#cheer-panel .site-link").click({ timeout: 6000 });
  await p.waitForTimeout(100);
  assert.deepEqual(
    (await p.evaluate(() => window.__mock.calls)).filter((c) => c.name === "openDownloadPage"),
    [{ name: "openDownloadPage", params: [] }],
  );
  assert.ok(await p.locator("#cheer-panel.visible").isVisible(), "the notice stays");
  assert.equal(p.url(), url, "the web view does not navigate");
  // the keyboard reaches it last and Escape clears it away
  await p.evaluate(() => document.activeElement && document.activeElement.blur());
  await p.keyboard.press("Shift+Tab");
  await p.keyboard.press("Shift+Tab");
  assert.equal(await p.evaluate(() => document.activeElement.id), "cheer-panel");
  await p.keyboard.press("Escape");
  assert.equal(await p.locator("#cheer-panel.visible").count(), 0);
  await p.close();
});
