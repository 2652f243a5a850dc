// Myrtone — the page half of the native bridge.
// Wraps the framework's JavaScript library and publishes window.__myrBridge, the one object through
// which the page script talks to the native side. Outside the editor's web view it does nothing.
import * as Juce from "./juce/index.js";
import {
  sliderParamNames,
  comboParamChoices,
  toggleParamNames,
  allBridgedNames,
  sliderPosition,
  choiceIndex,
  nativeValue,
} from "./param-values.js";

// The framework library defines a placeholder window.__JUCE__ when it finds none (a plain browser),
// so "window.__JUCE__ exists" is judged by what the native side registered: the placeholder has no
// platform, no native functions and no relays.
function nativeIntegrationPresent() {
  const j = window.__JUCE__;
  if (typeof j === "undefined" || j === null) return false;
  const d = j.initialisationData;
  if (!d) return false;
  const any = (k) => Array.isArray(d[k]) && d[k].length > 0;
  return (
    any("__juce__platform") || any("__juce__functions") || any("__juce__sliders") || any("__juce__comboBoxes") || any("__juce__toggles")
  );
}

export { sliderParamNames, comboParamChoices, toggleParamNames, allBridgedNames };

if (nativeIntegrationPresent()) {
  const sliderStates = new Map();
  const comboStates = new Map();
  const toggleStates = new Map();
  sliderParamNames.forEach((n) => sliderStates.set(n, Juce.getSliderState(n)));
  Object.keys(comboParamChoices).forEach((n) => comboStates.set(n, Juce.getComboBoxState(n)));
  toggleParamNames.forEach((n) => toggleStates.set(n, Juce.getToggleState(n)));

  const noteOn = Juce.getNativeFunction("noteOn");
  const noteOff = Juce.getNativeFunction("noteOff");
  const patchConnect = Juce.getNativeFunction("patchConnect");
  const patchDisconnect = Juce.getNativeFunction("patchDisconnect");
  const getPatchConnections = Juce.getNativeFunction("getPatchConnections");
  const panic = Juce.getNativeFunction("panic");
  const isStandalone = Juce.getNativeFunction("isStandalone");
  const getAllParams = Juce.getNativeFunction("getAllParams");
  const giveFocusToHost = Juce.getNativeFunction("giveFocusToHost");
  const getViewState = Juce.getNativeFunction("getViewState");
  const setUpdateCheck = Juce.getNativeFunction("setUpdateCheck");
  const openDownloadPage = Juce.getNativeFunction("openDownloadPage");
  const listUserPresets = Juce.getNativeFunction("listUserPresets");
  const saveUserPreset = Juce.getNativeFunction("saveUserPreset");
  const deleteUserPreset = Juce.getNativeFunction("deleteUserPreset");

  function pushParam(name, value) {
    const slider = sliderStates.get(name);
    if (slider) {
      slider.setNormalisedValue(sliderPosition(value, slider.properties));
      return;
    }
    const combo = comboStates.get(name);
    if (combo) {
      const index = choiceIndex(name, value);
      if (index >= 0) combo.setChoiceIndex(index);
      return;
    }
    const toggle = toggleStates.get(name);
    if (toggle) toggle.setValue(!!value);
  }

  function pushAllParams(paramsObj) {
    if (!paramsObj) return;
    allBridgedNames.forEach((n) => {
      if (paramsObj[n] !== undefined) pushParam(n, paramsObj[n]);
    });
  }

  // What the native side last said a parameter is, as a page value; undefined until it has said anything
  // (and, for a choice, until its list of choices has come). Sliders carry single-precision values: they
  // are read to seven significant digits, so 0.3 comes back as 0.3.
  const heard = new Set();
  function readParam(name) {
    if (!heard.has(name)) return undefined;
    const slider = sliderStates.get(name);
    if (slider) {
      const v = Number(slider.getScaledValue());
      return Number.isFinite(v) ? Number(v.toPrecision(7)) : undefined;
    }
    const combo = comboStates.get(name);
    if (combo) {
      if (!combo.properties.choices || combo.properties.choices.length === 0) return undefined;
      return comboParamChoices[name][combo.getChoiceIndex()];
    }
    const toggle = toggleStates.get(name);
    return toggle ? !!toggle.getValue() : undefined;
  }
  // `fn (name)` hears every value the native side sends for a parameter: host automation, a program or
  // state the host loads, and the native side's answer to the page's own pushes.
  const paramListeners = [];
  const heardFrom = (name) => () => {
    heard.add(name);
    paramListeners.forEach((fn) => fn(name));
  };
  sliderStates.forEach((s, n) => s.valueChangedEvent.addListener(heardFrom(n)));
  toggleStates.forEach((s, n) => s.valueChangedEvent.addListener(heardFrom(n)));
  comboStates.forEach((s, n) => {
    s.valueChangedEvent.addListener(heardFrom(n));
    // a choice index can be read once the list has come
    s.propertiesChangedEvent.addListener(() => {
      if (heard.has(n)) paramListeners.forEach((fn) => fn(n));
    });
  });
  const onParamChange = (fn) => paramListeners.push(fn);
  // Whether the native side's last value is what `value` becomes there once pushed (a slider's value
  // snapped to its step and range, a choice's index, a switch's state), so the native side's answer to a
  // push of the page's own value is not taken for a change. True while the native side has said nothing.
  function nativeMatches(name, value) {
    if (!heard.has(name)) return true;
    const slider = sliderStates.get(name);
    if (slider) {
      const expected = nativeValue(name, value, slider.properties);
      const actual = Number(slider.getScaledValue());
      return Math.abs(expected - actual) <= 1e-5 * Math.max(1, Math.abs(expected), Math.abs(actual));
    }
    const now = readParam(name);
    if (now === undefined) return true;
    return toggleStates.has(name) ? now === !!value : now === value;
  }

  async function getAllParamsFn() {
    const raw = (await getAllParams()) || {};
    const out = {};
    Object.keys(raw).forEach((k) => {
      const list = comboParamChoices[k];
      out[k] = list ? list[raw[k]] : raw[k];
    });
    return out;
  }

  window.__myrBridge = {
    pushParam,
    pushAllParams,
    readParam,
    nativeMatches,
    onParamChange,
    noteOnFn: (args) => noteOn(...args),
    noteOffFn: (args) => noteOff(...args),
    patchConnectFn: (args) => patchConnect(...args),
    patchDisconnectFn: (args) => patchDisconnect(...args),
    getPatchConnectionsFn: () => getPatchConnections(),
    panicFn: () => panic(),
    isStandaloneFn: () => isStandalone(),
    getAllParamsFn,
    giveFocusToHostFn: () => giveFocusToHost(),
    getViewStateFn: () => getViewState(),
    setUpdateCheckFn: (enabled) => setUpdateCheck(enabled),
    // opens the product's download page in the user's default browser (the native side holds the address)
    openDownloadPageFn: () => openDownloadPage(),
    // the user's presets, kept as files by the native side: { presets: [{ name, data }], skipped: [file names] },
    // { ok: true } or { ok: false, error }
    listUserPresetsFn: () => listUserPresets(),
    saveUserPresetFn: (name, data) => saveUserPreset(name, data),
    deleteUserPresetFn: (name) => deleteUserPreset(name),
  };
}
