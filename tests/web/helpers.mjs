// Shared set-up for the page tests: the dev server and Debian's chromium driven by playwright-core.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { before, after } from "node:test";
import { chromium } from "playwright-core";
import { startServer, juceJsRoot, repoRoot } from "../../tools/devserver.mjs";

export const CHROMIUM = process.env.MYRTONE_CHROMIUM || "/usr/bin/chromium";
export const SCREENSHOT_DIR = path.join(repoRoot, "build", "screenshots");

// `root`: serve that folder as it is (e.g. build/web) instead of WebUI/; `args`: more browser switches.
export async function launch({ root = null, args = [] } = {}) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "myrtone-chromium-"));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: CHROMIUM,
    headless: true,
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      ...args,
    ],
    viewport: { width: 1600, height: 1390 },
  });
  const { server, url } = await startServer({ port: 0, root });
  return {
    context,
    url,
    async close() {
      await context.close();
      await new Promise((r) => server.close(r));
      fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// Opens the page. With `plugin`, a mock window.__JUCE__ that speaks the framework library's event
// protocol is installed before any script runs (see mockJuceScript).
export async function openPage(
  env,
  {
    plugin = false,
    viewport,
    init,
    nativeParams,
    standalone = true,
    patches = [],
    userPresets = [],
    skippedPresets = [],
    echo = false,
  } = {},
) {
  const page = await env.context.newPage();
  if (viewport) await page.setViewportSize(viewport);
  const logs = [];
  page.on("console", (m) => logs.push({ type: m.type(), text: m.text() }));
  page.on("pageerror", (e) => logs.push({ type: "pageerror", text: String(e) }));
  if (plugin)
    await page.addInitScript(mockJuceScript, {
      nativeParams: nativeParams || null,
      standalone,
      patches,
      userPresets,
      skippedPresets,
      echo,
    });
  if (init) await page.addInitScript(init);
  await page.goto(env.url, { waitUntil: "load" });
  await page.waitForFunction(() => window.myrtone && document.querySelector(".knob .knob-dial-svg"));
  page.logs = logs;
  return page;
}

// Runs in the page before its scripts: a stand-in for the native side of juce::WebBrowserComponent.
// It records every message the framework library posts (window.__JUCE__.postMessage), publishes the
// relays' properties as the native relays would, and answers native function calls with
// "__juce__complete" events. Its preset folder (window.__mock.userPresets) starts with `userPresets`; its
// cables start as `patches` and follow patchConnect, patchDisconnect and patchClear (window.__mock.cables).
// window.__mock.hostSet(name, value) sends a value as the native side does when a host changes it: a
// slider's real value, a choice's index, a switch's state. With `echo` (a delay in ms, or true for none),
// every value the page sends comes back as the native relay's attachment sends it (in single precision).
export function mockJuceScript({ nativeParams, standalone, patches, userPresets, skippedPresets, echo }) {
  // prettier-ignore
  const RANGES = {
    filterCutoff: { start: 20, end: 20000, skew: 0.3, interval: 1 },
    distFilterFreq: { start: 20, end: 20000, skew: 0.3, interval: 1 },
    eqLowFreq: { start: 20, end: 1000, skew: 0.4, interval: 1 },
    eqHighFreq: { start: 500, end: 20000, skew: 0.4, interval: 1 },
    reverbLowCut: { start: 20, end: 1000, skew: 0.4, interval: 1 },
    reverbHighCut: { start: 1000, end: 20000, skew: 0.4, interval: 1 },
    chorusRate: { start: 0.05, end: 8, skew: 0.4, interval: 0.001 },
    flangerRate: { start: 0.02, end: 5, skew: 0.4, interval: 0.001 },
    lfo1Rate: { start: 0.05, end: 40, skew: 0.4, interval: 0.001 },
    lfo2Rate: { start: 0.05, end: 40, skew: 0.4, interval: 0.001 },
    arpRate: { start: 1, end: 20, skew: 0.4, interval: 0.01 },
    reverbDecay: { start: 0.6, end: 8, skew: 0.4, interval: 0.01 },
    osc1Voices: { start: 1, end: 16, skew: 1, interval: 1 },
    osc2Voices: { start: 1, end: 16, skew: 1, interval: 1 },
    masterVolume: { start: -24, end: 6 }, masterTune: { start: -12, end: 12 }, pitchWheel: { start: -1, end: 1 },
    osc1Tune: { start: -12, end: 12 }, osc2Tune: { start: -12, end: 12 }, osc1Detune: { start: -50, end: 50 },
    osc2Detune: { start: -50, end: 50 }, osc1Octave: { start: -2, end: 2 }, osc2Octave: { start: -2, end: 2 },
    osc1Spread: { start: 0, end: 100 }, osc2Spread: { start: 0, end: 100 }, subOctave: { start: -2, end: -1 },
    glide: { start: 0, end: 10 }, bpm: { start: 40, end: 240 }, arpSwing: { start: 0, end: 90 }, arpGate: { start: 5, end: 100 },
    lfo1Amount: { start: 0, end: 20 }, lfo2Amount: { start: 0, end: 20 }, distMix: { start: 0, end: 1 },
    delayTime: { start: 0.01, end: 1.5 }, delayFeedback: { start: 0, end: 0.95 }, delayMix: { start: 0, end: 1 },
    chorusDepth: { start: 0, end: 1 }, chorusMix: { start: 0, end: 1 }, flangerDepth: { start: 0, end: 1 },
    flangerFeedback: { start: 0, end: 0.9 }, flangerMix: { start: 0, end: 1 }, reverbMix: { start: 0, end: 1 },
    reverbPreDelay: { start: 0, end: 200 }, reverbWidth: { start: 0, end: 1 }, modWheel: { start: 0, end: 1 },
    eqLowGain: { start: -24, end: 24 }, eqLowQ: { start: 0.2, end: 12 }, eqLowMidFreq: { start: 100, end: 2000 },
    eqLowMidGain: { start: -24, end: 24 }, eqLowMidQ: { start: 0.2, end: 24 }, eqHiMidFreq: { start: 500, end: 8000 },
    eqHiMidGain: { start: -24, end: 24 }, eqHiMidQ: { start: 0.2, end: 24 }, eqHighGain: { start: -24, end: 24 },
    eqHighQ: { start: 0.2, end: 12 },
  };
  // prettier-ignore
  const CHOICE_COUNTS = { voiceMode: 3, osc1Wave: 3, osc2Wave: 3, subWave: 3, noiseColor: 4, filterMode: 3, distType: 6,
    distFilterType: 3, delayDivision: 7, arpMode: 4, arpDivision: 7, arpOctaves: 3, pitchBendRange: 25, lfo1Shape: 4,
    lfo1Division: 7, lfo2Shape: 4, lfo2Division: 7, eqLowType: 2, eqLowSlope: 4, eqHighType: 2, eqHighSlope: 4 };
  // prettier-ignore
  const sliders = ["masterVolume", "osc1Tune", "osc1Detune", "osc1Octave", "osc2Tune", "osc2Detune", "osc2Octave", "osc1Voices", "osc1Spread", "osc2Voices", "osc2Spread", "subOctave", "mixOsc1", "mixOsc2", "mixSub", "mixNoise", "ringModMix", "fmAmount", "glide", "filterCutoff", "filterResonance", "envAttack", "envDecay", "envSustain", "envRelease", "filterEnvAttack", "filterEnvDecay", "filterEnvSustain", "filterEnvRelease", "pitchEnvAttack", "pitchEnvDecay", "pitchEnvSustain", "pitchEnvRelease", "eqLowFreq", "eqLowGain", "eqLowQ", "eqLowMidFreq", "eqLowMidGain", "eqLowMidQ", "eqHiMidFreq", "eqHiMidGain", "eqHiMidQ", "eqHighFreq", "eqHighGain", "eqHighQ", "distDrive", "distTone", "distMix", "distFilterFreq", "distFilterRes", "delayTime", "delayFeedback", "delayMix", "chorusRate", "chorusDepth", "chorusMix", "flangerRate", "flangerDepth", "flangerFeedback", "flangerMix", "reverbSize", "reverbDecay", "reverbMix", "reverbPreDelay", "reverbLowCut", "reverbHighCut", "reverbWidth", "bpm", "arpRate", "arpSwing", "arpGate", "lfo1Rate", "lfo1Amount", "lfo2Rate", "lfo2Amount", "modWheel", "masterTune", "pitchWheel"];
  // prettier-ignore
  const toggles = ["delaySync", "arpOn", "arpSync", "modSync", "osc1On", "osc2On", "subNoiseOn", "filterOn", "modOn", "eqOn", "distOn", "chorusOn", "flangerOn", "delayOn", "reverbOn", "reverbFreeze", "distStereo", "distOversample", "distFilterOn", "lfo1ModWheelLink", "lfo2ModWheelLink", "pitchEnvOn", "osc2Sync"];
  // prettier-ignore
  const functions = ["noteOn", "noteOff", "patchConnect", "patchDisconnect", "patchClear", "panic", "giveFocusToHost", "isStandalone", "getAllParams", "getPatchConnections", "getViewState", "setUpdateCheck", "openDownloadPage", "listUserPresets", "saveUserPreset", "deleteUserPreset"];
  const sent = []; // every message posted by the page, parsed
  const calls = []; // native function invocations: { name, params }
  // the native patch table: the page's filter inputs are its MOD3, the amplifier inputs its MOD4
  const TARGET = { LPF_IN: "MOD3", HPF_IN: "MOD3", VCA_IN: "MOD4" };
  const cables = patches.map((c) => c.slice());
  const cableAt = ([s, t]) => cables.findIndex((c) => c[0] === s && c[1] === (TARGET[t] || t));
  const answers = {
    isStandalone: () => standalone,
    getAllParams: () => nativeParams,
    getPatchConnections: () => cables.map((c) => c.slice()),
    patchConnect: (p) => {
      if (cableAt(p) < 0) cables.push([p[0], TARGET[p[1]] || p[1]]);
    },
    patchDisconnect: (p) => {
      const i = cableAt(p);
      if (i >= 0) cables.splice(i, 1);
    },
    patchClear: () => {
      cables.length = 0;
    },
    getViewState: () => ({ version: "0.1.29", updateCheck: true, update: "" }),
    setUpdateCheck: (p) => !!p[0],
    openDownloadPage: () => true,
    listUserPresets: () => ({
      presets: folder.slice().sort((a, b) => a.name.localeCompare(b.name, undefined, { sensitivity: "base" })),
      skipped: skippedPresets,
    }),
    saveUserPreset: ([name, data]) => {
      const i = folder.findIndex((p) => p.name === name);
      if (i >= 0) folder.splice(i, 1);
      folder.push({ name, data });
      return { ok: true };
    },
    deleteUserPreset: ([name]) => {
      const i = folder.findIndex((p) => p.name === name);
      if (i < 0) return { ok: false, error: "no such preset" };
      folder.splice(i, 1);
      return { ok: true };
    },
  };
  const folder = userPresets.slice();
  const emit = (eventId, payload, delay = 0) =>
    setTimeout(() => window.__JUCE__.backend.emitByBackend(eventId, JSON.stringify(payload)), delay);
  window.__JUCE__ = {
    initialisationData: {
      __juce__platform: ["linux"],
      __juce__functions: functions,
      __juce__registeredGlobalEventIds: [],
      __juce__sliders: sliders,
      __juce__toggles: toggles,
      __juce__comboBoxes: Object.keys(CHOICE_COUNTS),
    },
    postMessage(text) {
      const msg = JSON.parse(text);
      sent.push(msg);
      const { eventId, payload } = msg;
      if (eventId === "__juce__invoke") {
        calls.push({ name: payload.name, params: payload.params });
        const f = answers[payload.name];
        emit("__juce__complete", { promiseId: payload.resultId, result: f ? f(payload.params) : null });
        return;
      }
      if (echo && payload && payload.eventType === "valueChanged") {
        const v = typeof payload.value === "number" ? Math.fround(payload.value) : payload.value;
        emit(eventId, { eventType: "valueChanged", value: v }, Number(echo) || 0);
      }
      if (payload && payload.eventType === "requestInitialUpdate") {
        if (eventId.startsWith("__juce__slider")) {
          const name = eventId.slice("__juce__slider".length);
          const r = Object.assign({ start: 0, end: 10, skew: 1, interval: 0 }, RANGES[name] || {});
          emit(eventId, { eventType: "propertiesChanged", ...r, name, label: "", numSteps: 100, parameterIndex: 0 });
        } else if (eventId.startsWith("__juce__comboBox")) {
          const name = eventId.slice("__juce__comboBox".length);
          const n = CHOICE_COUNTS[name] || 2;
          emit(eventId, { eventType: "propertiesChanged", name, parameterIndex: 0, choices: Array.from({ length: n }, (_, i) => "c" + i) });
        }
      }
    },
  };
  // at once, in the caller's task (a test sends several in one task to see them drawn in one frame)
  const fromBackend = (eventId, payload) => window.__JUCE__.backend.emitByBackend(eventId, JSON.stringify(payload));
  const hostSet = (name, value) => {
    if (sliders.includes(name)) fromBackend("__juce__slider" + name, { eventType: "valueChanged", value: Math.fround(value) });
    else if (toggles.includes(name)) fromBackend("__juce__toggle" + name, { eventType: "valueChanged", value: !!value });
    else fromBackend("__juce__comboBox" + name, { eventType: "valueChanged", value: value / (CHOICE_COUNTS[name] - 1) });
  };
  window.__mock = { sent, calls, answers, userPresets: folder, cables, hostSet };
}

export function valuesSentTo(page, eventId) {
  return page.evaluate(
    (id) =>
      window.__mock.sent.filter((m) => m.eventId === id && m.payload && m.payload.eventType === "valueChanged").map((m) => m.payload.value),
    eventId,
  );
}
export { juceJsRoot };

// One browser and one preview page for a whole test file: `onOpen` receives the page before the first test (and
// may wait on it: the tests start once it has finished).
export function usePage(onOpen, options) {
  let env;
  before(async () => {
    env = await launch();
    await onOpen(await openPage(env, options));
  });
  after(async () => {
    await env.close();
  });
}
