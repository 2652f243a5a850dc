// Myrtone — the page's parameter lists and how a page value becomes a native value. One module for the
// bridge (juce-bridge.js, in the editor) and the browser preview's engine (WebUI/src/preview/), so both
// send the instrument the same numbers.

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

const sliderNames = new Set(sliderParamNames);
const toggleNames = new Set(toggleParamNames);

// A slider's normalised position for a page value: (value − start) / (end − start), clamped to 0 … 1, raised
// to the power skew (the range as the native side publishes it).
export function sliderPosition(value, { start, end, skew }) {
  let r = (Number(value) - start) / (end - start);
  if (!Number.isFinite(r)) r = 0;
  r = Math.min(1, Math.max(0, r));
  return Math.pow(r, skew);
}

// A choice's index in its page list (strict equality: a number never equals its text), or −1.
export function choiceIndex(name, value) {
  const list = comboParamChoices[name];
  return list ? list.findIndex((c) => c === value) : -1;
}

// The value the instrument ends up with when the page sends `value` for `name`: a slider's position turned
// back into its real value and snapped to the parameter's step, as the framework's library and the native
// parameter do; a choice's index; a switch as 1 or 0. Undefined when the page would send nothing (a name
// that is not relayed, a choice not in the list). `range`: { start, end, skew, interval } of a slider.
export function nativeValue(name, value, range) {
  if (sliderNames.has(name)) {
    const { start, end, skew, interval } = range;
    const real = start + Math.pow(sliderPosition(value, range), 1 / skew) * (end - start);
    if (!interval) return real;
    return Math.min(end, Math.max(start, start + interval * Math.floor((real - start) / interval + 0.5)));
  }
  if (comboParamChoices[name]) {
    const index = choiceIndex(name, value);
    return index >= 0 ? index : undefined;
  }
  if (toggleNames.has(name)) return value ? 1 : 0;
  return undefined;
}
