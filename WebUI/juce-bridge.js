// Myrtone — the page half of the native bridge.
// Wraps the framework's JavaScript library and publishes window.__myrBridge, the one object through
// which the page script talks to the native side. Outside the editor's web view it does nothing.
import * as Juce from "./juce/index.js";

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

// Same IDs as the native sliderParamIds, except that masterTune and pitchWheel follow glide.
// prettier-ignore
export const sliderParamNames = [
  "masterVolume", "osc1Tune", "osc1Detune", "osc1Octave", "osc2Tune", "osc2Detune", "osc2Octave",
  "osc1Voices", "osc1Spread", "osc2Voices", "osc2Spread", "subOctave",
  "mixOsc1", "mixOsc2", "mixSub", "mixNoise", "ringModMix", "fmAmount", "glide", "masterTune", "pitchWheel",
  "filterCutoff", "filterResonance",
  "envAttack", "envDecay", "envSustain", "envRelease",
  "filterEnvAttack", "filterEnvDecay", "filterEnvSustain", "filterEnvRelease",
  "pitchEnvAttack", "pitchEnvDecay", "pitchEnvSustain", "pitchEnvRelease",
  "eqLowFreq", "eqLowGain", "eqLowQ", "eqLowMidFreq", "eqLowMidGain", "eqLowMidQ",
  "eqHiMidFreq", "eqHiMidGain", "eqHiMidQ", "eqHighFreq", "eqHighGain", "eqHighQ",
  "distDrive", "distTone", "distMix", "distFilterFreq", "distFilterRes",
  "delayTime", "delayFeedback", "delayMix",
  "chorusRate", "chorusDepth", "chorusMix",
  "flangerRate", "flangerDepth", "flangerFeedback", "flangerMix",
  "reverbSize", "reverbDecay", "reverbMix", "reverbPreDelay", "reverbLowCut", "reverbHighCut", "reverbWidth",
  "bpm", "arpRate", "arpSwing", "arpGate", "lfo1Rate", "lfo1Amount", "lfo2Rate", "lfo2Amount", "modWheel",
];

const DIVISIONS = ["1/1", "1/2", "1/4", "1/8", "1/16", "1/8t", "1/4t"];

// Each choice parameter's page values by choice index (the host's parameter order). Numbers are numbers.
export const comboParamChoices = {
  voiceMode: ["poly", "unison", "mono"],
  osc1Wave: ["sawtooth", "square", "triangle"],
  osc2Wave: ["sawtooth", "square", "triangle"],
  subWave: ["square", "sine", "triangle"],
  noiseColor: ["white", "pink", "red", "blue"],
  filterMode: ["lowpass", "bandpass", "highpass"],
  distType: ["soft", "hard", "overdrive", "fold", "tube", "bitcrush"],
  distFilterType: ["lowpass", "bandpass", "highpass"],
  delayDivision: DIVISIONS.slice(),
  arpMode: ["up", "down", "updown", "random"],
  arpDivision: DIVISIONS.slice(),
  arpOctaves: [1, 2, 3],
  pitchBendRange: Array.from({ length: 25 }, (_, i) => i),
  lfo1Shape: ["sine", "square", "triangle", "random"],
  lfo1Division: DIVISIONS.slice(),
  lfo2Shape: ["sine", "square", "triangle", "random"],
  lfo2Division: DIVISIONS.slice(),
  eqLowType: ["shelf", "highpass"],
  eqLowSlope: [12, 24, 36, 48],
  eqHighType: ["shelf", "lowpass"],
  eqHighSlope: [12, 24, 36, 48],
};

// prettier-ignore
export const toggleParamNames = [
  "delaySync", "arpOn", "arpSync", "modSync", "osc1On", "osc2On", "subNoiseOn", "filterOn", "modOn", "eqOn",
  "distOn", "chorusOn", "flangerOn", "delayOn", "reverbOn", "reverbFreeze", "distStereo", "distOversample",
  "distFilterOn", "lfo1ModWheelLink", "lfo2ModWheelLink", "pitchEnvOn", "osc2Sync",
];

export const allBridgedNames = [...sliderParamNames, ...Object.keys(comboParamChoices), ...toggleParamNames];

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
      const { start, end, skew } = slider.properties;
      let r = (Number(value) - start) / (end - start);
      if (!Number.isFinite(r)) r = 0;
      r = Math.min(1, Math.max(0, r));
      slider.setNormalisedValue(Math.pow(r, skew));
      return;
    }
    const combo = comboStates.get(name);
    if (combo) {
      const index = comboParamChoices[name].findIndex((c) => c === value);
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
