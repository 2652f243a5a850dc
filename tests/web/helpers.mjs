// Shared set-up for the page tests: the dev server and Debian's chromium driven by playwright-core.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { before, after } from "node:test";
import { chromium } from "playwright-core";
import { startServer, juceJsRoot, repoRoot } from "../../tools/devserver.mjs";
import { PARAMS, SLIDER_IDS, COMBO_IDS, TOGGLE_IDS } from "../../WebUI/param-facts.js";

// What the native side publishes: its relay lists in the editor's order, each slider's range as its relay gives it
// ({ start, end, skew, interval }) and each choice's number of choices.
export const RELAYS = {
  RANGES: Object.fromEntries(
    SLIDER_IDS.map((id) => {
      const { min, max, skew, step } = PARAMS[id];
      return [id, { start: min, end: max, skew, interval: step }];
    }),
  ),
  CHOICE_COUNTS: Object.fromEntries(COMBO_IDS.map((id) => [id, PARAMS[id].choices.length])),
  sliders: SLIDER_IDS.slice(),
  toggles: TOGGLE_IDS.slice(),
};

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
      relays: RELAYS,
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
// `relays`: the native relay lists and each slider's range (RELAYS, from the page's parameter facts).
export function mockJuceScript({ relays, nativeParams, standalone, patches, userPresets, skippedPresets, echo }) {
  const { RANGES, CHOICE_COUNTS, sliders, toggles } = relays;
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
          const r = RANGES[name];
          emit(eventId, { eventType: "propertiesChanged", ...r, name, label: "", numSteps: 100, parameterIndex: 0 });
        } else if (eventId.startsWith("__juce__comboBox")) {
          const name = eventId.slice("__juce__comboBox".length);
          const n = CHOICE_COUNTS[name];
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
