// Myrtone — the page half of the native bridge.
// Wraps the framework's JavaScript library and publishes window.__myrBridge, the one object through
// which the page script talks to the native side. Outside the editor's web view it does nothing.
import * as Juce from "./juce/index.js";
import { sliderParamNames, comboParamChoices, toggleParamNames, allBridgedNames, sliderPosition, choiceIndex } from "./param-values.js";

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
