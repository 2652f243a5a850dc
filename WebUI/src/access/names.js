// Accessible names: each control's name says where it sits ("Oscillator 1 Tune", "Filter envelope Attack"),
// so a screen reader's list of controls tells the three TUNE knobs and the five MIX knobs apart. The names
// are in the panels' own English words; tooltips and hints stay Dutch.
export const CONTROL_NAMES = {};
function panel(prefix, names) {
  Object.keys(names).forEach((id) => (CONTROL_NAMES[id] = prefix + " " + names[id]));
}
panel("Master", { masterVolume: "Volume", masterTune: "Tune", glide: "Glide" });
panel("Voice", { voiceMode: "Mode" });
panel("Arp", {
  arpOn: "on",
  arpMode: "Mode",
  arpRate: "Rate",
  arpDivision: "Division",
  arpSync: "Sync",
  arpSwing: "Swing",
  arpGate: "Gate",
  arpOctaves: "Octaves",
});
[1, 2].forEach((n) => {
  const o = "osc" + n;
  panel("Oscillator " + n, {
    [o + "On"]: "on",
    [o + "Wave"]: "Wave",
    [o + "Tune"]: "Tune",
    [o + "Detune"]: "Detune",
    [o + "Voices"]: "Voices",
    [o + "Spread"]: "Spread",
    [o + "Octave"]: "Octave",
  });
});
panel("Oscillator 2", { osc2Sync: "Sync", fmAmount: "FM" });
panel("Sub / noise", { subNoiseOn: "on", subWave: "Sub wave", subOctave: "Sub octave", noiseColor: "Noise color" });
panel("Mixer", { mixOsc1: "Oscillator 1", mixOsc2: "Oscillator 2", mixSub: "Sub", mixNoise: "Noise", ringModMix: "Ring" });
panel("Filter", { filterOn: "on", filterCutoff: "Cutoff", filterResonance: "Resonance", filterMode: "Mode" });
[
  ["Amp envelope", "env"],
  ["Filter envelope", "filterEnv"],
  ["Pitch envelope", "pitchEnv"],
].forEach(([name, p]) =>
  panel(name, { [p + "Attack"]: "Attack", [p + "Decay"]: "Decay", [p + "Sustain"]: "Sustain", [p + "Release"]: "Release" }),
);
panel("Pitch envelope", { pitchEnvOn: "on" });
panel("Wheel", { pitchWheel: "Pitch", modWheel: "Mod", pitchBendRange: "Pitch range" });
panel("Modulation", { modOn: "on", modSync: "Sync" });
[1, 2].forEach((n) => {
  const l = "lfo" + n;
  panel("LFO " + n, {
    [l + "Rate"]: "Rate",
    [l + "Division"]: "Division",
    [l + "Amount"]: "Gain",
    [l + "Shape"]: "Shape",
    [l + "ModWheelLink"]: "Modwheel",
  });
});
panel("Distortion", {
  distOn: "on",
  distFilterOn: "filter on",
  distFilterType: "filter type",
  distType: "Type",
  distDrive: "Drive",
  distTone: "Tone",
  distMix: "Mix",
  distStereo: "Stereo",
  distOversample: "Oversample",
});
panel("Chorus", { chorusOn: "on", chorusRate: "Rate", chorusDepth: "Depth", chorusMix: "Mix" });
panel("Flanger", { flangerOn: "on", flangerRate: "Rate", flangerDepth: "Depth", flangerFeedback: "Feedback", flangerMix: "Mix" });
panel("XY pad", { xyPadOn: "on" });
panel("Delay", {
  delayOn: "on",
  delayTime: "Time",
  delayDivision: "Division",
  delayFeedback: "Feedback",
  delayMix: "Mix",
  delaySync: "Sync",
});
panel("Reverb", {
  reverbOn: "on",
  reverbSize: "Size",
  reverbDecay: "Decay",
  reverbMix: "Mix",
  reverbPreDelay: "Pre-delay",
  reverbLowCut: "Low cut",
  reverbHighCut: "High cut",
  reverbWidth: "Width",
  reverbFreeze: "Freeze",
});
panel("EQ", {
  eqOn: "on",
  eqLowType: "Low band type",
  eqLowSlope: "Low band slope",
  eqHighType: "High band type",
  eqHighSlope: "High band slope",
});

// The graphs' nodes, by the parameter their frequency is.
export const NODE_NAMES = {
  eqLowFreq: "EQ Low band",
  eqLowMidFreq: "EQ Low mid band",
  eqHiMidFreq: "EQ High mid band",
  eqHighFreq: "EQ High band",
  distFilterFreq: "Distortion filter",
};

const JACK_NAMES = {
  OSC1: "Oscillator 1",
  OSC2: "Oscillator 2",
  SUB: "Sub",
  NOISE: "Noise",
  LPF_IN: "Filter",
  HPF_IN: "Filter 2",
  VCA_IN: "Amp",
  MIX_IN: "Mix",
  ENV_OUT: "Envelope",
  LFO1_OUT: "LFO 1",
  LFO2_OUT: "LFO 2",
  EG_OUT: "EG",
  PITCH1: "Pitch 1",
  PITCH2: "Pitch 2",
  MOD3: "Filter 3",
  MOD4: "Amp 2",
  GATE: "Gate",
  TRIG: "Trigger",
  VEL: "Velocity",
  KYBD: "Keyboard",
};
// "Patch bay LFO 1 out"; `short`: without the panel ("LFO 1 out"), for what a jack is connected to.
export function jackName(jack, kind, short = false) {
  const n = (JACK_NAMES[jack] || jack) + " " + (kind === "in" ? "in" : "out");
  return short ? n : "Patch bay " + n;
}

const NOTE_NAMES = ["C", "C\u266f", "D", "D\u266f", "E", "F", "F\u266f", "G", "G\u266f", "A", "A\u266f", "B"];
// MIDI 60 is C4.
export const noteName = (n) => NOTE_NAMES[n % 12] + (Math.floor(n / 12) - 1);

// Every panel a region named by its heading (the clock, which has none, by its field's legend).
export function labelPanels() {
  document.querySelectorAll("section.module").forEach((s, i) => {
    const h = s.querySelector("h2");
    if (h) {
      if (!h.id) h.id = "panelHeading" + i;
      s.setAttribute("aria-labelledby", h.id);
    } else if (s.classList.contains("module-clock")) s.setAttribute("aria-label", "Clock");
  });
}
// Names the switches, choice groups and drop-downs from the table; a knob, fader or wheel is named where it is bound.
export function nameControls() {
  const name = (el, id) => {
    if (CONTROL_NAMES[id]) el.setAttribute("aria-label", CONTROL_NAMES[id]);
  };
  document.querySelectorAll("[data-toggle]").forEach((el) => name(el, el.dataset.toggle));
  document.querySelectorAll("[data-group]").forEach((el) => name(el, el.dataset.group));
  document.querySelectorAll("select[data-select-param]").forEach((el) => name(el, el.dataset.selectParam));
  [
    ["xyTargetX", "XY pad X target"],
    ["xyTargetY", "XY pad Y target"],
  ].forEach(([id, n]) => {
    const el = document.getElementById(id);
    if (el) el.setAttribute("aria-label", n);
  });
}
