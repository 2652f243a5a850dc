/* Myrtone — the page script, bundled from WebUI/src/ by tools/build-page.mjs; edit the sources, not this file. */
"use strict";
(() => {
  // WebUI/param-facts.js
  var PARAMS = {
    masterVolume: { kind: "float", min: -24, max: 6, step: 0, skew: 1, default: 0 },
    voiceMode: { kind: "choice", choices: ["poly", "unison", "mono"], default: "mono" },
    glide: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 0 },
    osc1On: { kind: "bool", default: true },
    osc1Wave: { kind: "choice", choices: ["sawtooth", "square", "triangle"], default: "sawtooth" },
    osc1Tune: { kind: "float", min: -12, max: 12, step: 0, skew: 1, default: 0 },
    osc1Detune: { kind: "float", min: -50, max: 50, step: 0, skew: 1, default: 0 },
    osc1Octave: { kind: "float", min: -2, max: 2, step: 0, skew: 1, default: 0 },
    osc1Voices: { kind: "float", min: 1, max: 16, step: 1, skew: 1, default: 1 },
    osc1Spread: { kind: "float", min: 0, max: 100, step: 0, skew: 1, default: 15 },
    osc2On: { kind: "bool", default: true },
    osc2Wave: { kind: "choice", choices: ["sawtooth", "square", "triangle"], default: "sawtooth" },
    osc2Tune: { kind: "float", min: -12, max: 12, step: 0, skew: 1, default: 0 },
    osc2Detune: { kind: "float", min: -50, max: 50, step: 0, skew: 1, default: 0 },
    osc2Octave: { kind: "float", min: -2, max: 2, step: 0, skew: 1, default: 0 },
    osc2Voices: { kind: "float", min: 1, max: 16, step: 1, skew: 1, default: 1 },
    osc2Spread: { kind: "float", min: 0, max: 100, step: 0, skew: 1, default: 15 },
    osc2Sync: { kind: "bool", default: false },
    fmAmount: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 0 },
    subNoiseOn: { kind: "bool", default: true },
    subWave: { kind: "choice", choices: ["square", "sine", "triangle"], default: "square" },
    subOctave: { kind: "float", min: -2, max: -1, step: 0, skew: 1, default: -1 },
    noiseColor: { kind: "choice", choices: ["white", "pink", "red", "blue"], default: "pink" },
    mixOsc1: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 7 },
    mixOsc2: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 0 },
    mixSub: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 0 },
    mixNoise: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 0 },
    ringModMix: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 0 },
    filterOn: { kind: "bool", default: true },
    filterCutoff: { kind: "float", min: 20, max: 2e4, step: 1, skew: 0.3, default: 2e4 },
    filterResonance: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 0 },
    filterMode: { kind: "choice", choices: ["lowpass", "bandpass", "highpass"], default: "lowpass" },
    envAttack: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 0 },
    envDecay: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 7.49 },
    envSustain: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 6.5 },
    envRelease: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 6.8 },
    filterEnvAttack: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 0 },
    filterEnvDecay: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 7.49 },
    filterEnvSustain: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 6.5 },
    filterEnvRelease: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 6.8 },
    pitchEnvOn: { kind: "bool", default: false },
    pitchEnvAttack: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 0 },
    pitchEnvDecay: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 7.49 },
    pitchEnvSustain: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 0 },
    pitchEnvRelease: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 6.8 },
    eqOn: { kind: "bool", default: true },
    eqLowType: { kind: "choice", choices: ["shelf", "highpass"], default: "shelf" },
    eqLowFreq: { kind: "float", min: 20, max: 1e3, step: 1, skew: 0.4, default: 120 },
    eqLowGain: { kind: "float", min: -24, max: 24, step: 0, skew: 1, default: 0 },
    eqLowQ: { kind: "float", min: 0.2, max: 12, step: 0, skew: 1, default: 0.707 },
    eqLowSlope: { kind: "choice", choices: [12, 24, 36, 48], default: 24 },
    eqLowMidFreq: { kind: "float", min: 100, max: 2e3, step: 0, skew: 1, default: 400 },
    eqLowMidGain: { kind: "float", min: -24, max: 24, step: 0, skew: 1, default: 0 },
    eqLowMidQ: { kind: "float", min: 0.2, max: 24, step: 0, skew: 1, default: 0.9 },
    eqHiMidFreq: { kind: "float", min: 500, max: 8e3, step: 0, skew: 1, default: 2500 },
    eqHiMidGain: { kind: "float", min: -24, max: 24, step: 0, skew: 1, default: 0 },
    eqHiMidQ: { kind: "float", min: 0.2, max: 24, step: 0, skew: 1, default: 0.9 },
    eqHighType: { kind: "choice", choices: ["shelf", "lowpass"], default: "shelf" },
    eqHighFreq: { kind: "float", min: 500, max: 2e4, step: 1, skew: 0.4, default: 8e3 },
    eqHighGain: { kind: "float", min: -24, max: 24, step: 0, skew: 1, default: 0 },
    eqHighQ: { kind: "float", min: 0.2, max: 12, step: 0, skew: 1, default: 0.707 },
    eqHighSlope: { kind: "choice", choices: [12, 24, 36, 48], default: 24 },
    distOn: { kind: "bool", default: true },
    distType: { kind: "choice", choices: ["soft", "hard", "overdrive", "fold", "tube", "bitcrush"], default: "soft" },
    distDrive: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 0 },
    distTone: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 7 },
    distMix: { kind: "float", min: 0, max: 1, step: 0, skew: 1, default: 0 },
    distStereo: { kind: "bool", default: false },
    distOversample: { kind: "bool", default: false },
    distFilterOn: { kind: "bool", default: false },
    distFilterType: { kind: "choice", choices: ["lowpass", "bandpass", "highpass"], default: "lowpass" },
    distFilterFreq: { kind: "float", min: 20, max: 2e4, step: 1, skew: 0.3, default: 2e3 },
    distFilterRes: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 0 },
    delayOn: { kind: "bool", default: true },
    delayTime: { kind: "float", min: 0.01, max: 1.5, step: 0, skew: 1, default: 0.3 },
    delayFeedback: { kind: "float", min: 0, max: 0.95, step: 0, skew: 1, default: 0.25 },
    delayMix: { kind: "float", min: 0, max: 1, step: 0, skew: 1, default: 0 },
    chorusOn: { kind: "bool", default: true },
    chorusRate: { kind: "float", min: 0.05, max: 8, step: 1e-3, skew: 0.4, default: 1 },
    chorusDepth: { kind: "float", min: 0, max: 1, step: 0, skew: 1, default: 0.3 },
    chorusMix: { kind: "float", min: 0, max: 1, step: 0, skew: 1, default: 0 },
    flangerOn: { kind: "bool", default: true },
    flangerRate: { kind: "float", min: 0.02, max: 5, step: 1e-3, skew: 0.4, default: 0.25 },
    flangerDepth: { kind: "float", min: 0, max: 1, step: 0, skew: 1, default: 0.5 },
    flangerFeedback: { kind: "float", min: 0, max: 0.9, step: 0, skew: 1, default: 0.4 },
    flangerMix: { kind: "float", min: 0, max: 1, step: 0, skew: 1, default: 0 },
    reverbOn: { kind: "bool", default: true },
    reverbSize: { kind: "float", min: 0, max: 10, step: 0, skew: 1, default: 5 },
    reverbDecay: { kind: "float", min: 0.6, max: 8, step: 0.01, skew: 0.4, default: 1.72, start: 1.69 },
    reverbMix: { kind: "float", min: 0, max: 1, step: 0, skew: 1, default: 0 },
    reverbPreDelay: { kind: "float", min: 0, max: 200, step: 0, skew: 1, default: 0 },
    reverbLowCut: { kind: "float", min: 20, max: 1e3, step: 1, skew: 0.4, default: 20 },
    reverbHighCut: { kind: "float", min: 1e3, max: 2e4, step: 1, skew: 0.4, default: 2e4 },
    reverbWidth: { kind: "float", min: 0, max: 1, step: 0, skew: 1, default: 1 },
    reverbFreeze: { kind: "bool", default: false },
    bpm: { kind: "float", min: 40, max: 240, step: 0, skew: 1, default: 120 },
    delaySync: { kind: "bool", default: false },
    delayDivision: { kind: "choice", choices: ["1/1", "1/2", "1/4", "1/8", "1/16", "1/8t", "1/4t"], default: "1/4" },
    arpOn: { kind: "bool", default: false },
    arpMode: { kind: "choice", choices: ["up", "down", "updown", "random"], default: "up" },
    arpRate: { kind: "float", min: 1, max: 20, step: 0.01, skew: 0.4, default: 8 },
    arpSync: { kind: "bool", default: false },
    arpDivision: { kind: "choice", choices: ["1/1", "1/2", "1/4", "1/8", "1/16", "1/8t", "1/4t"], default: "1/4" },
    arpOctaves: { kind: "choice", choices: [1, 2, 3], default: 1 },
    arpSwing: { kind: "float", min: 0, max: 90, step: 0, skew: 1, default: 0 },
    arpGate: { kind: "float", min: 5, max: 100, step: 0, skew: 1, default: 100 },
    modOn: { kind: "bool", default: true },
    lfo1Rate: { kind: "float", min: 0.05, max: 40, step: 1e-3, skew: 0.4, default: 2 },
    lfo1Shape: { kind: "choice", choices: ["sine", "square", "triangle", "random"], default: "sine" },
    lfo1Amount: { kind: "float", min: 0, max: 20, step: 0, skew: 1, default: 5 },
    lfo1Division: { kind: "choice", choices: ["1/1", "1/2", "1/4", "1/8", "1/16", "1/8t", "1/4t"], default: "1/4" },
    lfo1ModWheelLink: { kind: "bool", default: false },
    lfo2Rate: { kind: "float", min: 0.05, max: 40, step: 1e-3, skew: 0.4, default: 4 },
    lfo2Shape: { kind: "choice", choices: ["sine", "square", "triangle", "random"], default: "sine" },
    lfo2Amount: { kind: "float", min: 0, max: 20, step: 0, skew: 1, default: 5 },
    lfo2Division: { kind: "choice", choices: ["1/1", "1/2", "1/4", "1/8", "1/16", "1/8t", "1/4t"], default: "1/4" },
    lfo2ModWheelLink: { kind: "bool", default: false },
    modSync: { kind: "bool", default: false },
    modWheel: { kind: "float", min: 0, max: 1, step: 0, skew: 1, default: 0 },
    masterTune: { kind: "float", min: -12, max: 12, step: 0, skew: 1, default: 0 },
    pitchWheel: { kind: "float", min: -1, max: 1, step: 0, skew: 1, default: 0 },
    pitchBendRange: { kind: "choice", choices: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24], default: 2 }
  };

  // WebUI/src/core/params.js
  var STARTING_PARAMS = Object.fromEntries(Object.entries(PARAMS).map(([id, p]) => [id, p.start ?? p.default]));
  STARTING_PARAMS.xyPadOn = true;

  // WebUI/src/core/store.js
  function createStore(initial) {
    const params = Object.assign({}, initial);
    const listeners = [];
    const held = /* @__PURE__ */ new Map();
    function notify(ids, change) {
      listeners.forEach(({ only, fn }) => {
        const hit = only ? ids.filter((id) => only.has(id)) : ids;
        if (hit.length) fn(hit, change);
      });
    }
    return {
      params,
      get: (id) => params[id],
      // `ids`: a list of parameter IDs, or "*" for every parameter. Returns the way to stop listening.
      subscribe(ids, fn) {
        const entry = { only: ids === "*" ? null : new Set(ids), fn };
        listeners.push(entry);
        return () => listeners.splice(listeners.indexOf(entry), 1);
      },
      set(id, value, { undo: undo2 = false } = {}) {
        params[id] = value;
        notify([id], { kind: "set", undo: undo2 });
      },
      // Copies a whole (or partial) parameter set in; entries it lacks keep their values.
      apply(set) {
        if (!set || typeof set !== "object") return;
        Object.keys(set).forEach((k) => {
          if (set[k] !== void 0) params[k] = set[k];
        });
        notify(Object.keys(params), { kind: "apply" });
      },
      // Values the native side holds now (a host's automation, program or state); listeners hear only the
      // parameters named, once, as { kind: "host" }.
      adopt(set) {
        const ids = Object.keys(set).filter((k) => set[k] !== void 0);
        if (!ids.length) return;
        ids.forEach((k) => params[k] = set[k]);
        notify(ids, { kind: "host" });
      },
      // Marks parameters as moved by a pointer gesture until the returned function is called; the native
      // side's own changes to them wait till then.
      hold(ids) {
        ids.forEach((id) => held.set(id, (held.get(id) || 0) + 1));
        let done = false;
        return () => {
          if (done) return;
          done = true;
          ids.forEach((id) => {
            const n = (held.get(id) || 0) - 1;
            if (n > 0) held.set(id, n);
            else held.delete(id);
          });
        };
      },
      isHeld: (id) => held.has(id)
    };
  }

  // WebUI/src/core/bridge.js
  var RUNNING_IN_PLUGIN = typeof window !== "undefined" && typeof window.__JUCE__ !== "undefined";
  function bridge() {
    return RUNNING_IN_PLUGIN && window.__myrBridge ? window.__myrBridge : null;
  }
  function bridgeFn(name) {
    const b = bridge();
    return b && typeof b[name] === "function" ? b[name].bind(b) : null;
  }
  function callNative(name, ...args) {
    const f = bridgeFn(name);
    if (!f) return null;
    try {
      const p = f(...args);
      if (p && typeof p.catch === "function") p.catch(() => {
      });
      return p;
    } catch (e) {
      return null;
    }
  }
  function whenNative(name, args, then) {
    const p = callNative(name, ...args);
    if (p && typeof p.then === "function") p.then(then).catch(() => {
    });
  }
  function pushChangesToNative(store3) {
    store3.subscribe("*", (ids, change) => {
      const b = bridge();
      if (!b || change.kind === "host") return;
      try {
        if (change.kind === "apply") b.pushAllParams(store3.params);
        else ids.forEach((id) => b.pushParam(id, store3.get(id)));
      } catch (e) {
      }
    });
  }

  // WebUI/src/core/util.js
  var clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));
  var deepCopy = (x) => JSON.parse(JSON.stringify(x));

  // WebUI/src/core/format.js
  var sq = (x) => x * x;
  var RES_Q0 = 0.7071;
  var RES_Q1 = 28;
  var KNOB_DISPLAY = {};
  function display(names, format) {
    names.forEach((n) => {
      KNOB_DISPLAY[n] = format;
    });
  }
  display(["masterVolume"], { unit: " dB", decimals: 1 });
  display(["masterTune", "osc1Tune", "osc2Tune"], { unit: " st", decimals: 0 });
  display(["glide"], { unit: " ms", decimals: 0, to: (v) => sq(v / 10) * 1500, from: (d) => Math.sqrt(Math.max(0, d) / 1500) * 10 });
  display(["arpRate", "lfo1Rate", "lfo2Rate", "chorusRate", "flangerRate"], { unit: " Hz", decimals: 2 });
  display(["arpSwing", "arpGate"], { unit: "%", decimals: 0 });
  display(["osc1Detune", "osc2Detune", "osc1Spread", "osc2Spread"], { unit: " ct", decimals: 0 });
  display(["fmAmount"], { unit: " Hz", decimals: 0, scale: 200 });
  display(["filterCutoff", "reverbLowCut", "reverbHighCut"], { unit: " Hz", decimals: 0 });
  display(["filterResonance"], {
    unit: " Q",
    decimals: 2,
    to: (v) => RES_Q0 + sq(v / 10) * (RES_Q1 - RES_Q0),
    from: (d) => Math.sqrt(Math.max(0, (d - RES_Q0) / (RES_Q1 - RES_Q0))) * 10
  });
  display(["lfo1Amount", "lfo2Amount", "distDrive", "reverbSize"], { unit: "%", decimals: 0, scale: 10 });
  display(["distTone"], { unit: " Hz", decimals: 0, to: (v) => 400 + v / 10 * 11600, from: (d) => (d - 400) / 11600 * 10 });
  display([
    "distMix",
    "chorusMix",
    "flangerFeedback",
    "flangerMix",
    "delayFeedback",
    "delayMix",
    "reverbMix",
    "reverbWidth",
    "modWheel",
    "pitchWheel"
  ], { unit: "%", decimals: 0, scale: 100 });
  display(["chorusDepth"], { unit: " ms", decimals: 2, scale: 5 });
  display(["flangerDepth"], { unit: " ms", decimals: 2, scale: 3 });
  display(["delayTime", "reverbDecay"], { unit: " ms", decimals: 0, scale: 1e3 });
  display(["reverbPreDelay"], { unit: " ms", decimals: 0 });
  function ctlInfo(el) {
    const d = el.dataset;
    const p = PARAMS[d.param];
    return {
      param: d.param,
      min: p.min,
      max: p.max,
      def: p.default,
      log: d.log === "true",
      step: d.step !== void 0 ? parseFloat(d.step) : 0,
      center: d.center === "true"
    };
  }
  function valueToPos(el, v) {
    const c = ctlInfo(el);
    if (c.log) return (Math.log(v) - Math.log(c.min)) / (Math.log(c.max) - Math.log(c.min));
    return (v - c.min) / (c.max - c.min);
  }
  function posToValue(el, p) {
    const c = ctlInfo(el);
    p = clamp(p, 0, 1);
    let v = c.log ? Math.exp(Math.log(c.min) + p * (Math.log(c.max) - Math.log(c.min))) : c.min + p * (c.max - c.min);
    if (c.step > 0) v = parseFloat((Math.round(v / c.step) * c.step).toFixed(10));
    return v;
  }
  function shownValue(param, v) {
    const d = KNOB_DISPLAY[param];
    if (!d) return v;
    if (d.to) return d.to(v);
    return v * (d.scale || 1);
  }
  function fromShown(param, s) {
    const d = KNOB_DISPLAY[param];
    if (!d) return s;
    if (d.from) return d.from(s);
    return s / (d.scale || 1);
  }
  function readingDecimals(el, shown) {
    const d = KNOB_DISPLAY[el.dataset.param];
    if (d && d.decimals !== void 0) return d.decimals;
    const step = el.dataset.step !== void 0 ? parseFloat(el.dataset.step) : 0;
    return step >= 1 || Number.isInteger(shown) ? 0 : 2;
  }
  function fullNumber(x) {
    return String(parseFloat(x.toPrecision(12)));
  }
  function formatKnobValue(el, value, bare) {
    const param = el.dataset.param;
    const d = KNOB_DISPLAY[param];
    const unit = d ? d.unit : "";
    const shown = shownValue(param, value);
    if (unit === " Hz" && Math.abs(shown) >= 1e3) {
      if (bare) return fullNumber(shown);
      return (shown / 1e3).toFixed(Math.abs(shown) >= 1e4 ? 1 : 2) + " kHz";
    }
    if (unit === " ms" && Math.abs(shown) >= 1e3) {
      if (bare) return fullNumber(shown);
      return (shown / 1e3).toFixed(2) + " s";
    }
    const dec = readingDecimals(el, shown);
    let text = shown.toFixed(dec);
    if (dec > 0) text = text.replace(/0+$/, "").replace(/\.$/, "");
    if (parseFloat(text) === 0) text = text.replace(/^-/, "");
    return bare ? text : text + unit;
  }
  function parseTypedKnobValue(el, text) {
    const t = String(text == null ? "" : text).trim().toLowerCase().replace(",", ".").replace(/\u2212/g, "-");
    if (!t) return void 0;
    const m = /^([+-]?(?:\d+(?:\.\d+)?|\.\d+))(?:\s*(k))?$/.exec(t);
    if (!m) return void 0;
    let n = parseFloat(m[1]);
    if (m[2]) n *= 1e3;
    const c = ctlInfo(el);
    const v = fromShown(c.param, n);
    if (!Number.isFinite(v)) return void 0;
    return clamp(v, c.min, c.max);
  }

  // WebUI/src/controls/dial.js
  var ARC_START = 225;
  var ARC_SWEEP = 270;
  function polar(cx, cy, r, a) {
    const rad = (a - 90) * Math.PI / 180;
    return [cx + r * Math.cos(rad), cy + r * Math.sin(rad)];
  }
  function arcPath(cx, cy, r, a1, a2) {
    if (Math.abs(a2 - a1) < 0.01) return "";
    const lo = Math.min(a1, a2);
    const hi = Math.max(a1, a2);
    const [x1, y1] = polar(cx, cy, r, lo);
    const [x2, y2] = polar(cx, cy, r, hi);
    const large = hi - lo > 180 ? 1 : 0;
    return `M ${x1.toFixed(2)} ${y1.toFixed(2)} A ${r} ${r} 0 ${large} 1 ${x2.toFixed(2)} ${y2.toFixed(2)}`;
  }
  function valueArc(p, zeroPos, bipolar) {
    const origin = bipolar ? ARC_START + ARC_SWEEP * zeroPos : ARC_START;
    return arcPath(32, 32, 29, origin, ARC_START + ARC_SWEEP * p);
  }

  // WebUI/src/core/dom.js
  var $ = (id) => document.getElementById(id);
  var SVG_NS = "http://www.w3.org/2000/svg";
  function svgEl(tag, attrs) {
    const e = document.createElementNS(SVG_NS, tag);
    if (attrs) for (const k in attrs) e.setAttribute(k, attrs[k]);
    return e;
  }

  // WebUI/src/access/names.js
  var CONTROL_NAMES = {};
  function panel(prefix, names) {
    Object.keys(names).forEach((id) => CONTROL_NAMES[id] = prefix + " " + names[id]);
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
    arpOctaves: "Octaves"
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
      [o + "Octave"]: "Octave"
    });
  });
  panel("Oscillator 2", { osc2Sync: "Sync", fmAmount: "FM" });
  panel("Sub / noise", { subNoiseOn: "on", subWave: "Sub wave", subOctave: "Sub octave", noiseColor: "Noise color" });
  panel("Mixer", { mixOsc1: "Oscillator 1", mixOsc2: "Oscillator 2", mixSub: "Sub", mixNoise: "Noise", ringModMix: "Ring" });
  panel("Filter", { filterOn: "on", filterCutoff: "Cutoff", filterResonance: "Resonance", filterMode: "Mode" });
  [
    ["Amp envelope", "env"],
    ["Filter envelope", "filterEnv"],
    ["Pitch envelope", "pitchEnv"]
  ].forEach(
    ([name, p]) => panel(name, { [p + "Attack"]: "Attack", [p + "Decay"]: "Decay", [p + "Sustain"]: "Sustain", [p + "Release"]: "Release" })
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
      [l + "ModWheelLink"]: "Modwheel"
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
    distOversample: "Oversample"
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
    delaySync: "Sync"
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
    reverbFreeze: "Freeze"
  });
  panel("EQ", {
    eqOn: "on",
    eqLowType: "Low band type",
    eqLowSlope: "Low band slope",
    eqHighType: "High band type",
    eqHighSlope: "High band slope"
  });
  var NODE_NAMES = {
    eqLowFreq: "EQ Low band",
    eqLowMidFreq: "EQ Low mid band",
    eqHiMidFreq: "EQ High mid band",
    eqHighFreq: "EQ High band",
    distFilterFreq: "Distortion filter"
  };
  var JACK_NAMES = {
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
    KYBD: "Keyboard"
  };
  function jackName(jack, kind, short = false) {
    const n = (JACK_NAMES[jack] || jack) + " " + (kind === "in" ? "in" : "out");
    return short ? n : "Patch bay " + n;
  }
  var NOTE_NAMES = ["C", "C♯", "D", "D♯", "E", "F", "F♯", "G", "G♯", "A", "A♯", "B"];
  var noteName = (n) => NOTE_NAMES[n % 12] + (Math.floor(n / 12) - 1);
  function labelPanels() {
    document.querySelectorAll("section.module").forEach((s, i) => {
      const h = s.querySelector("h2");
      if (h) {
        if (!h.id) h.id = "panelHeading" + i;
        s.setAttribute("aria-labelledby", h.id);
      } else if (s.classList.contains("module-clock")) s.setAttribute("aria-label", "Clock");
    });
  }
  function nameControls() {
    const name = (el, id) => {
      if (CONTROL_NAMES[id]) el.setAttribute("aria-label", CONTROL_NAMES[id]);
    };
    document.querySelectorAll("[data-toggle]").forEach((el) => name(el, el.dataset.toggle));
    document.querySelectorAll("[data-group]").forEach((el) => name(el, el.dataset.group));
    document.querySelectorAll("select[data-select-param]").forEach((el) => name(el, el.dataset.selectParam));
    [
      ["xyTargetX", "XY pad X target"],
      ["xyTargetY", "XY pad Y target"]
    ].forEach(([id, n]) => {
      const el = document.getElementById(id);
      if (el) el.setAttribute("aria-label", n);
    });
  }

  // WebUI/src/access/keys.js
  var KEY_BURST_MS = 500;
  function keyBurst(store3, requestUndo3) {
    let release = null;
    let timer = null;
    const finish = () => {
      if (!release) return;
      clearTimeout(timer);
      timer = null;
      release();
      release = null;
      requestUndo3();
    };
    return {
      touch(ids) {
        if (!release) release = store3.hold(ids);
        clearTimeout(timer);
        timer = setTimeout(finish, KEY_BURST_MS);
      },
      finish
    };
  }
  var arrowDir = (key) => ({ ArrowUp: 1, ArrowRight: 1, ArrowDown: -1, ArrowLeft: -1 })[key] || 0;
  function setRovingStop(items, current) {
    items.forEach((it) => it.setAttribute("tabindex", it === current ? "0" : "-1"));
  }

  // WebUI/src/controls/knobs.js
  var DRAG_PX_KNOB = 220;
  var DRAG_PX_SLIDER = 140;
  var typedEntry = /* @__PURE__ */ new WeakMap();
  function buildKnob(el) {
    if (el.querySelector(".knob-dial-svg")) return;
    const svg = svgEl("svg", { class: "knob-dial-svg", viewBox: "0 0 64 64", "aria-hidden": "true" });
    svg.appendChild(svgEl("path", { class: "knob-track", d: arcPath(32, 32, 29, ARC_START, ARC_START + ARC_SWEEP) }));
    svg.appendChild(svgEl("path", { class: "knob-value", d: "" }));
    const face = document.createElement("div");
    face.className = "knob-face";
    const ind = document.createElement("div");
    ind.className = "knob-indicator";
    el.append(svg, face, ind);
    let wrap = el.nextElementSibling;
    if (!wrap || !wrap.classList.contains("knob-readout-wrap")) {
      wrap = document.createElement("div");
      wrap.className = "knob-readout-wrap";
      wrap.innerHTML = '<div class="knob-readout"></div><input class="knob-input" type="text" spellcheck="false" autocomplete="off">';
      el.after(wrap);
    }
  }
  function nameSlider(el, c) {
    el.setAttribute("role", "slider");
    el.setAttribute("tabindex", "0");
    const label = el.parentElement && el.parentElement.querySelector(".ctl-label");
    const name = CONTROL_NAMES[c.param] || (label ? label.textContent : c.param);
    el.setAttribute("aria-label", name);
    if (!el.classList.contains("knob")) el.setAttribute("aria-orientation", "vertical");
    el.setAttribute("aria-valuemin", String(c.min));
    el.setAttribute("aria-valuemax", String(c.max));
    const input = el.nextElementSibling && el.nextElementSibling.querySelector(".knob-input");
    if (input) input.setAttribute("aria-label", name);
  }
  function updateControlVisual(el, value) {
    const p = clamp(valueToPos(el, value), 0, 1);
    if (Number.isFinite(value)) el.setAttribute("aria-valuenow", String(parseFloat(value.toPrecision(6))));
    if (!el.classList.contains("knob")) {
      el.setAttribute("aria-valuetext", formatKnobValue(el, value, false));
      el.style.setProperty("--pos", (p * 100).toFixed(3) + "%");
      return;
    }
    el.style.setProperty("--rot", (-135 + ARC_SWEEP * p).toFixed(2) + "deg");
    const c = ctlInfo(el);
    const path = el.querySelector(".knob-value");
    if (path) path.setAttribute("d", valueArc(p, clamp(valueToPos(el, 0), 0, 1), c.min < 0 && c.max > 0));
    const wrap = el.nextElementSibling;
    const ro = wrap && wrap.querySelector(".knob-readout");
    const text = formatKnobValue(el, value, false);
    if (ro) ro.textContent = text;
    el.setAttribute("aria-valuetext", text);
  }
  function stepValue(store3, el, dir, fine) {
    const c = ctlInfo(el);
    const cur = store3.get(c.param);
    const p0 = clamp(valueToPos(el, cur), 0, 1);
    let nv = posToValue(el, p0 + dir * (fine ? 2e-3 : 0.01));
    if (formatKnobValue(el, nv, true) === formatKnobValue(el, cur, true)) {
      const shown = shownValue(c.param, cur);
      const dec = readingDecimals(el, shown);
      const f = Math.pow(10, dec);
      const reading = Math.round(shown * f) / f;
      nv = clamp(fromShown(c.param, reading + dir / f), c.min, c.max);
      if (c.step > 0) nv = parseFloat(nv.toFixed(10));
    }
    return nv;
  }
  function wheelStep(store3, el, dir, fine) {
    const c = ctlInfo(el);
    const nv = stepValue(store3, el, dir, fine);
    if (nv !== store3.get(c.param) && Number.isFinite(nv)) store3.set(c.param, nv, { undo: true });
  }
  function bindKeys(store3, el, c, requestUndo3) {
    const burst = keyBurst(store3, requestUndo3);
    let springKey = null;
    el.addEventListener("keydown", (e) => {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      const cur = store3.get(c.param);
      const p = clamp(valueToPos(el, cur), 0, 1);
      const dir = arrowDir(e.key);
      let nv;
      if (dir) nv = stepValue(store3, el, dir, e.shiftKey);
      else if (e.key === "PageUp" || e.key === "PageDown") nv = posToValue(el, p + (e.key === "PageUp" ? 0.1 : -0.1));
      else if (e.key === "Home") nv = c.min;
      else if (e.key === "End") nv = c.max;
      else if (e.key === "Delete" || e.key === "Backspace") {
        e.preventDefault();
        burst.finish();
        store3.set(c.param, c.def, { undo: true });
        return;
      } else if ((e.key === "Enter" || e.key === "F2") && typedEntry.has(el)) {
        e.preventDefault();
        burst.finish();
        typedEntry.get(el)();
        return;
      } else return;
      e.preventDefault();
      if (c.center) springKey = e.key;
      if (!Number.isFinite(nv) || nv === cur) return;
      burst.touch([c.param]);
      store3.set(c.param, nv);
    });
    el.addEventListener("keyup", (e) => {
      if (!c.center || e.key !== springKey) return;
      springKey = null;
      burst.finish();
      store3.set(c.param, 0, { undo: true });
    });
    el.addEventListener("blur", () => {
      burst.finish();
      if (c.center && springKey) {
        springKey = null;
        store3.set(c.param, 0, { undo: true });
      }
    });
  }
  function bindTypedEntry(store3, el) {
    const wrap = el.nextElementSibling;
    if (!wrap) return;
    const ro = wrap.querySelector(".knob-readout");
    const input = wrap.querySelector(".knob-input");
    if (!ro || !input) return;
    const param = el.dataset.param;
    let open = false;
    const stop = (e) => e.stopPropagation();
    ["pointerdown", "mousedown", "dblclick"].forEach((t) => {
      ro.addEventListener(t, stop);
      input.addEventListener(t, stop);
    });
    const openEntry = () => {
      open = true;
      el.classList.add("editing");
      input.value = formatKnobValue(el, store3.get(param), true);
      input.focus();
      input.select();
    };
    typedEntry.set(el, openEntry);
    ro.addEventListener("click", (e) => {
      e.stopPropagation();
      openEntry();
    });
    const finish = (commit) => {
      if (!open) return;
      open = false;
      el.classList.remove("editing");
      if (!commit) return;
      const v = parseTypedKnobValue(el, input.value);
      if (v !== void 0) store3.set(param, v, { undo: true });
      else updateControlVisual(el, store3.get(param));
    };
    input.addEventListener("keydown", (e) => {
      e.stopPropagation();
      if (e.key === "Enter") {
        e.preventDefault();
        finish(true);
        el.focus();
      } else if (e.key === "Escape") {
        e.preventDefault();
        finish(false);
        el.focus();
      } else if (e.key === "Tab") finish(true);
    });
    input.addEventListener("keyup", stop);
    input.addEventListener("blur", () => finish(true));
  }
  function bindPointer(store3, el, c, span, requestUndo3) {
    let drag = null;
    el.addEventListener("pointerdown", (e) => {
      if (e.button !== void 0 && e.button !== 0) return;
      if (e.target.closest && e.target.closest(".knob-readout-wrap")) return;
      e.preventDefault();
      try {
        el.setPointerCapture(e.pointerId);
      } catch (err) {
      }
      if (drag) drag.release();
      drag = { id: e.pointerId, y: e.clientY, p0: clamp(valueToPos(el, store3.get(c.param)), 0, 1), release: store3.hold([c.param]) };
    });
    el.addEventListener("pointermove", (e) => {
      if (!drag || e.pointerId !== drag.id) return;
      store3.set(c.param, posToValue(el, clamp(drag.p0 + (drag.y - e.clientY) / span, 0, 1)));
    });
    const end = (e) => {
      if (!drag || e.pointerId !== drag.id) return;
      drag.release();
      drag = null;
      try {
        el.releasePointerCapture(e.pointerId);
      } catch (err) {
      }
      if (c.center) store3.set(c.param, 0, { undo: true });
      else requestUndo3();
    };
    el.addEventListener("pointerup", end);
    el.addEventListener("pointercancel", end);
    el.addEventListener("lostpointercapture", end);
    el.addEventListener("dblclick", (e) => {
      e.preventDefault();
      store3.set(c.param, c.def, { undo: true });
    });
    if (!c.center) {
      el.addEventListener(
        "wheel",
        (e) => {
          e.preventDefault();
          wheelStep(store3, el, e.deltaY > 0 ? -1 : 1, e.shiftKey);
        },
        { passive: false }
      );
    }
  }
  function initKnobsAndSliders(store3, requestUndo3) {
    const byParam = /* @__PURE__ */ new Map();
    document.querySelectorAll(".knob[data-param], .vslider[data-param], .wheel[data-param]").forEach((el) => {
      const c = ctlInfo(el);
      const isKnob = el.classList.contains("knob");
      if (isKnob) {
        buildKnob(el);
        bindTypedEntry(store3, el);
      }
      nameSlider(el, c);
      if (store3.get(c.param) === void 0) store3.params[c.param] = c.def;
      updateControlVisual(el, store3.get(c.param));
      bindPointer(store3, el, c, isKnob ? DRAG_PX_KNOB : DRAG_PX_SLIDER, requestUndo3);
      bindKeys(store3, el, c, requestUndo3);
      if (!byParam.has(c.param)) byParam.set(c.param, []);
      byParam.get(c.param).push(el);
    });
    store3.subscribe(
      [...byParam.keys()],
      (ids) => ids.forEach((id) => byParam.get(id).forEach((el) => updateControlVisual(el, store3.get(id))))
    );
  }

  // WebUI/src/controls/choices.js
  var numeric = (t) => /^[+-]?\d+(\.\d+)?$/.test(t);
  var groupValue = (btn) => numeric(btn.dataset.value) ? Number(btn.dataset.value) : btn.dataset.value;
  var choicesOf = (group) => Array.from(group.querySelectorAll("button[data-value]"));
  function refreshGroup(store3, group) {
    const value = store3.get(group.dataset.group);
    const buttons = choicesOf(group);
    buttons.forEach((b) => {
      const on = groupValue(b) === value;
      b.classList.toggle("active", on);
      b.setAttribute("aria-checked", on ? "true" : "false");
    });
    const lit = buttons.find((b) => b.classList.contains("active"));
    const focused = buttons.includes(document.activeElement) ? document.activeElement : null;
    setRovingStop(buttons, lit || focused || buttons[0]);
  }
  var STEP_KEYS = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };
  function initButtonGroups(store3) {
    const groups = Array.from(document.querySelectorAll("[data-group]"));
    groups.forEach((group) => {
      const id = group.dataset.group;
      group.setAttribute("role", "radiogroup");
      choicesOf(group).forEach((b) => b.setAttribute("role", "radio"));
      refreshGroup(store3, group);
      group.addEventListener("click", (e) => {
        const btn = e.target.closest("button[data-value]");
        if (btn && group.contains(btn)) store3.set(id, groupValue(btn), { undo: true });
      });
      group.addEventListener("keydown", (e) => {
        if (e.ctrlKey || e.altKey || e.metaKey) return;
        const buttons = choicesOf(group);
        const at = buttons.indexOf(e.target);
        if (at < 0) return;
        let to;
        if (STEP_KEYS[e.key]) to = (at + STEP_KEYS[e.key] + buttons.length) % buttons.length;
        else if (e.key === "Home") to = 0;
        else if (e.key === "End") to = buttons.length - 1;
        else return;
        e.preventDefault();
        setRovingStop(buttons, buttons[to]);
        buttons[to].focus();
        store3.set(id, groupValue(buttons[to]), { undo: true });
      });
    });
    store3.subscribe(
      groups.map((g) => g.dataset.group),
      (ids) => groups.forEach((g) => {
        if (ids.includes(g.dataset.group)) refreshGroup(store3, g);
      })
    );
  }
  function showToggle(btn, on) {
    const id = btn.dataset.toggle;
    btn.classList.toggle("active", on);
    btn.setAttribute("aria-pressed", on ? "true" : "false");
    if (btn.classList.contains("section-switch")) {
      const panel2 = btn.closest(".module");
      if (panel2) panel2.classList.toggle("bypassed", !on);
    }
    document.querySelectorAll(`.rate-div-swap[data-sync-toggle="${id}"]`).forEach((s) => s.classList.toggle("is-synced", on));
  }
  function initToggleButtons(store3) {
    const buttons = Array.from(document.querySelectorAll("[data-toggle]"));
    buttons.forEach((btn) => {
      const id = btn.dataset.toggle;
      if (btn.classList.contains("section-switch")) store3.params[id] = btn.classList.contains("active");
      showToggle(btn, !!store3.get(id));
      btn.addEventListener("click", () => store3.set(id, !btn.classList.contains("active"), { undo: true }));
    });
    store3.subscribe(
      buttons.map((b) => b.dataset.toggle),
      (ids) => buttons.forEach((b) => {
        if (ids.includes(b.dataset.toggle)) showToggle(b, !!store3.get(b.dataset.toggle));
      })
    );
  }
  function initDivisionSelects(store3) {
    const selects = Array.from(document.querySelectorAll("select[data-select-param]"));
    const show2 = (sel) => {
      const v = store3.get(sel.dataset.selectParam);
      if (v !== void 0) sel.value = String(v);
    };
    selects.forEach((sel) => {
      sel.replaceChildren(...PARAMS[sel.dataset.selectParam].choices.map((c) => new Option(String(c), String(c))));
      show2(sel);
      sel.addEventListener("change", () => {
        const asNumber = typeof PARAMS[sel.dataset.selectParam].choices[0] === "number";
        store3.set(sel.dataset.selectParam, asNumber ? Number(sel.value) : sel.value, { undo: true });
      });
    });
    store3.subscribe(
      selects.map((s) => s.dataset.selectParam),
      (ids) => selects.forEach((s) => {
        if (ids.includes(s.dataset.selectParam)) show2(s);
      })
    );
  }

  // WebUI/src/controls/bpm.js
  var show = (f, bpm) => {
    f.value = String(Math.round(bpm));
    f.setAttribute("aria-valuenow", f.value);
  };
  var BPM_KEYS = { ArrowUp: 1, ArrowDown: -1, PageUp: 10, PageDown: -10 };
  function initBpmDisplay(store3, requestUndo3) {
    const f = $("bpmDisplay");
    f.setAttribute("role", "spinbutton");
    f.setAttribute("aria-valuemin", "40");
    f.setAttribute("aria-valuemax", "240");
    show(f, store3.get("bpm"));
    const burst = keyBurst(store3, requestUndo3);
    let press = null;
    let edited = false;
    store3.subscribe(["bpm"], () => {
      if (!edited) show(f, store3.get("bpm"));
    });
    f.addEventListener("pointerdown", (e) => {
      if (e.button !== void 0 && e.button !== 0) return;
      if (press) press.release();
      press = { y: e.clientY, start: store3.get("bpm"), moved: false, id: e.pointerId, release: store3.hold(["bpm"]) };
    });
    window.addEventListener("pointermove", (e) => {
      if (!press || e.pointerId !== press.id) return;
      const dy = press.y - e.clientY;
      if (!press.moved && Math.abs(dy) < 3) return;
      if (!press.moved) {
        press.moved = true;
        f.blur();
      }
      e.preventDefault();
      const v = clamp(Math.round(press.start + 0.5 * dy), 40, 240);
      if (v !== store3.get("bpm")) store3.set("bpm", v);
    });
    const release = (e) => {
      if (!press || e && e.pointerId !== press.id) return;
      const moved = press.moved;
      press.release();
      press = null;
      if (moved) {
        requestUndo3();
        f.blur();
      }
    };
    window.addEventListener("pointerup", release);
    window.addEventListener("pointercancel", release);
    f.addEventListener("input", () => {
      edited = true;
    });
    f.addEventListener("keydown", (e) => {
      e.stopPropagation();
      if (e.key === "Enter") {
        e.preventDefault();
        f.blur();
      } else if (BPM_KEYS[e.key] && !e.ctrlKey && !e.altKey && !e.metaKey) {
        e.preventDefault();
        edited = false;
        const v = clamp(Math.round(store3.get("bpm")) + BPM_KEYS[e.key], 40, 240);
        burst.touch(["bpm"]);
        if (v !== store3.get("bpm")) store3.set("bpm", v);
        show(f, v);
      }
    });
    f.addEventListener("keyup", (e) => e.stopPropagation());
    f.addEventListener("blur", () => {
      burst.finish();
      if (!edited) {
        show(f, store3.get("bpm"));
        return;
      }
      edited = false;
      const t = f.value.trim();
      const n = /^[+-]?\d+(\.\d+)?$/.test(t) ? Math.round(Number(t)) : NaN;
      if (!Number.isFinite(n)) {
        show(f, store3.get("bpm"));
        return;
      }
      const v = clamp(n, 40, 240);
      show(f, v);
      store3.set("bpm", v, { undo: true });
    });
  }

  // WebUI/src/controls/xypad.js
  function xyControl(selId) {
    const sel = $(selId);
    return sel ? document.querySelector(`[data-param="${sel.value}"]`) : null;
  }
  function placeDot(store3) {
    const pad = $("modFxXY");
    const dot = pad && pad.querySelector(".xy-pad-dot");
    if (!dot) return;
    const at = (c) => c ? clamp(valueToPos(c, store3.get(c.dataset.param)), 0, 1) : 0.5;
    dot.style.left = (at(xyControl("xyTargetX")) * 100).toFixed(3) + "%";
    dot.style.bottom = (at(xyControl("xyTargetY")) * 100).toFixed(3) + "%";
    const axis = (selId) => {
      const sel = $(selId);
      const c = xyControl(selId);
      if (!sel || !c) return "";
      const caption = sel.options[sel.selectedIndex] ? sel.options[sel.selectedIndex].textContent : sel.value;
      return selId.slice(-1) + " " + caption + " " + formatKnobValue(c, store3.get(c.dataset.param), false);
    };
    pad.setAttribute("aria-valuenow", String(Math.round(at(xyControl("xyTargetX")) * 100)));
    pad.setAttribute("aria-valuetext", axis("xyTargetX") + ", " + axis("xyTargetY"));
  }
  function bindPadKeys(store3, pad, panel2, requestUndo3) {
    pad.setAttribute("tabindex", "0");
    pad.setAttribute("role", "slider");
    pad.setAttribute("aria-label", "XY pad");
    pad.setAttribute("aria-valuemin", "0");
    pad.setAttribute("aria-valuemax", "100");
    const burst = keyBurst(store3, requestUndo3);
    pad.addEventListener("blur", burst.finish);
    pad.addEventListener("keydown", (e) => {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      const dir = arrowDir(e.key);
      const page = e.key === "PageUp" ? 1 : e.key === "PageDown" ? -1 : 0;
      if (!dir && !page) return;
      e.preventDefault();
      if (!store3.get("xyPadOn") || panel2 && panel2.classList.contains("bypassed")) return;
      const selId = e.key === "ArrowLeft" || e.key === "ArrowRight" ? "xyTargetX" : "xyTargetY";
      const c = xyControl(selId);
      if (!c) return;
      const id = c.dataset.param;
      const p = clamp(valueToPos(c, store3.get(id)), 0, 1) + (page ? page * 0.1 : dir * (e.shiftKey ? 2e-3 : 0.01));
      burst.touch([id]);
      store3.set(id, posToValue(c, p));
    });
  }
  function initXYPad(store3, requestUndo3) {
    const pad = $("modFxXY");
    const panel2 = pad.closest(".module");
    let dragId = null;
    let release = null;
    const moveTo = (e) => {
      if (!store3.get("xyPadOn")) return;
      const r = pad.getBoundingClientRect();
      const x = clamp((e.clientX - r.left) / r.width, 0, 1);
      const y = clamp(1 - (e.clientY - r.top) / r.height, 0, 1);
      const cx = xyControl("xyTargetX");
      const cy = xyControl("xyTargetY");
      if (cx) store3.set(cx.dataset.param, posToValue(cx, x));
      if (cy) store3.set(cy.dataset.param, posToValue(cy, y));
    };
    pad.addEventListener("pointerdown", (e) => {
      if (panel2 && panel2.classList.contains("bypassed")) return;
      e.preventDefault();
      try {
        pad.setPointerCapture(e.pointerId);
      } catch (err) {
      }
      dragId = e.pointerId;
      if (release) release();
      const targets = [xyControl("xyTargetX"), xyControl("xyTargetY")].filter(Boolean).map((c) => c.dataset.param);
      release = store3.hold(targets);
      moveTo(e);
    });
    pad.addEventListener("pointermove", (e) => {
      if (dragId === e.pointerId) moveTo(e);
    });
    const end = (e) => {
      if (dragId !== e.pointerId) return;
      dragId = null;
      release();
      release = null;
      requestUndo3();
    };
    pad.addEventListener("pointerup", end);
    pad.addEventListener("pointercancel", end);
    bindPadKeys(store3, pad, panel2, requestUndo3);
    ["xyTargetX", "xyTargetY"].forEach((id) => $(id).addEventListener("change", () => placeDot(store3)));
    store3.subscribe("*", () => placeDot(store3));
    placeDot(store3);
  }

  // WebUI/src/patchbay.js
  var IDLE_HINT = "Klik een jack, klik dan een tweede om te patchen";
  var patchConnections = [];
  var selectedJack = null;
  var CABLE_COLOURS = ["#b5432f", "#d1a53a", "#7a8c4f", "#4a7a93"];
  try {
    const cs = getComputedStyle(document.documentElement);
    const read = ["--data-4", "--data-3", "--data-2", "--data-1"].map((n) => cs.getPropertyValue(n).trim());
    if (read.every(Boolean)) CABLE_COLOURS = read;
  } catch (e) {
  }
  var cables = () => patchConnections.map((c) => c.slice());
  var jackEl = (name) => document.querySelector(`.jack[data-jack="${name}"]`);
  function setHint(t) {
    const h = $("patchbayHint");
    if (h) h.textContent = t;
  }
  function farEnds(name) {
    return patchConnections.filter(([s, t]) => s === name || t === name).map(([s, t]) => s === name ? t : s);
  }
  function refreshJackVisuals() {
    document.querySelectorAll(".jack").forEach((j) => {
      const n = j.dataset.jack;
      const ends = farEnds(n);
      j.classList.toggle("connected", ends.length > 0);
      j.classList.toggle("selected", j === selectedJack);
      j.setAttribute("aria-pressed", j === selectedJack ? "true" : "false");
      const far = ends.map((e) => {
        const el = jackEl(e);
        return jackName(e, el ? el.dataset.kind : "", true);
      });
      if (far.length) j.setAttribute("aria-description", "connected to " + far.join(", "));
      else j.removeAttribute("aria-description");
    });
  }
  function redrawCables() {
    const layer = $("cableLayer");
    if (!layer) return;
    const panel2 = layer.closest(".module") || layer.parentElement;
    const pr = panel2.getBoundingClientRect();
    const scale = panel2.offsetWidth ? pr.width / panel2.offsetWidth : 1;
    layer.setAttribute("viewBox", `0 0 ${panel2.offsetWidth} ${panel2.offsetHeight}`);
    while (layer.firstChild) layer.removeChild(layer.firstChild);
    const centre = (el) => {
      const r = el.getBoundingClientRect();
      return [(r.left + r.width / 2 - pr.left) / scale, (r.top + r.height / 2 - pr.top) / scale];
    };
    patchConnections.forEach(([s, t], i) => {
      const a = jackEl(s);
      const b = jackEl(t);
      if (!a || !b) return;
      const [x1, y1] = centre(a).map((v) => v.toFixed(1));
      const [x2, y2] = centre(b).map((v) => v.toFixed(1));
      const m = ((Number(y1) + Number(y2)) / 2 - 40 - i % 3 * 10).toFixed(1);
      layer.appendChild(
        svgEl("path", {
          d: `M ${x1} ${y1} C ${x1} ${m} ${x2} ${m} ${x2} ${y2}`,
          stroke: CABLE_COLOURS[i % 4],
          "stroke-width": 3,
          fill: "none",
          opacity: 0.85,
          "stroke-linecap": "round"
        })
      );
    });
  }
  var cableListeners = [];
  var onCableChange = (fn) => cableListeners.push(fn);
  var cableChanges = 0;
  var cableChangeCount = () => cableChanges;
  function connectPatch(source, target) {
    cableChanges++;
    patchConnections.push([source, target]);
    callNative("patchConnectFn", [source, target]);
    cableListeners.forEach((fn) => fn(true, source, target));
  }
  function disconnectAt(i) {
    cableChanges++;
    const [s, t] = patchConnections.splice(i, 1)[0];
    callNative("patchDisconnectFn", [s, t]);
    cableListeners.forEach((fn) => fn(false, s, t));
  }
  function clearAllPatches() {
    while (patchConnections.length) disconnectAt(0);
    selectedJack = null;
    document.querySelectorAll(".jack").forEach((j) => j.classList.remove("connected", "selected"));
    setHint(IDLE_HINT);
    redrawCables();
  }
  function onJackClick(j) {
    const name = j.dataset.jack;
    const idx = patchConnections.findIndex(([s, t]) => s === name || t === name);
    if (idx >= 0) {
      disconnectAt(idx);
      selectedJack = null;
      setHint(IDLE_HINT);
      refreshJackVisuals();
      redrawCables();
      return;
    }
    if (!selectedJack) {
      selectedJack = j;
      setHint("Verbind " + name + " met een andere jack…");
    } else if (selectedJack === j) {
      selectedJack = null;
      setHint(IDLE_HINT);
    } else if (selectedJack.dataset.kind === j.dataset.kind) {
      setHint("Verbind een OUT met een IN jack");
    } else {
      const out = selectedJack.dataset.kind === "out" ? selectedJack : j;
      const inn = out === j ? selectedJack : j;
      connectPatch(out.dataset.jack, inn.dataset.jack);
      selectedJack = null;
      setHint(IDLE_HINT);
      redrawCables();
    }
    refreshJackVisuals();
  }
  function unplugJack(j) {
    const name = j.dataset.jack;
    let removed = false;
    for (let i = patchConnections.length - 1; i >= 0; i--) {
      const [s, t] = patchConnections[i];
      if (s === name || t === name) {
        disconnectAt(i);
        removed = true;
      }
    }
    if (!removed) return;
    selectedJack = null;
    setHint(IDLE_HINT);
    refreshJackVisuals();
    redrawCables();
  }
  function bindJackKeys(jacks) {
    const grid = document.querySelector(".jack-grid");
    if (!grid || !jacks.length) return;
    grid.setAttribute("role", "group");
    grid.setAttribute("aria-label", "Patch bay jacks");
    jacks.forEach((j) => {
      j.setAttribute("role", "button");
      j.setAttribute("aria-label", jackName(j.dataset.jack, j.dataset.kind));
    });
    setRovingStop(jacks, jacks[0]);
    const COLS = 4;
    const moves = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -COLS, ArrowDown: COLS, Home: -Infinity, End: Infinity };
    grid.addEventListener("keydown", (e) => {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      const at = jacks.indexOf(e.target);
      if (at < 0) return;
      if (e.key in moves) {
        e.preventDefault();
        const to = Math.min(jacks.length - 1, Math.max(0, at + moves[e.key]));
        setRovingStop(jacks, jacks[to]);
        jacks[to].focus();
      } else if (e.key === "Enter" || e.key === " ") {
        e.preventDefault();
        if (!e.repeat) onJackClick(jacks[at]);
      } else if (e.key === "Delete" || e.key === "Backspace") {
        e.preventDefault();
        unplugJack(jacks[at]);
      } else if (e.key === "Escape" && selectedJack) {
        e.preventDefault();
        onJackClick(selectedJack);
      }
    });
    grid.addEventListener("focusin", (e) => {
      if (jacks.includes(e.target)) setRovingStop(jacks, e.target);
    });
  }
  function initPatchBay() {
    const jacks = Array.from(document.querySelectorAll(".jack[data-jack]"));
    jacks.forEach((j) => j.addEventListener("click", () => onJackClick(j)));
    bindJackKeys(jacks);
    const hint = $("patchbayHint");
    if (hint) hint.setAttribute("aria-live", "polite");
    setHint(IDLE_HINT);
    refreshJackVisuals();
    redrawCables();
    window.addEventListener("resize", redrawCables);
    if (window.ResizeObserver) {
      const watch = new ResizeObserver(() => redrawCables());
      watch.observe($("cableLayer").closest(".module"));
      document.querySelectorAll(".jack-grid").forEach((g) => watch.observe(g));
    }
    if (document.fonts && document.fonts.ready) document.fonts.ready.then(redrawCables).catch(() => {
    });
  }
  function restorePatchesFromNative(list) {
    if (!Array.isArray(list)) return;
    list.forEach((pair) => {
      if (!Array.isArray(pair)) return;
      const a = jackEl(pair[0]);
      const b = jackEl(pair[1]);
      if (!a || !b || a.dataset.kind !== "out" || b.dataset.kind !== "in") return;
      connectPatch(pair[0], pair[1]);
    });
    refreshJackVisuals();
    redrawCables();
  }
  var NATIVE_TARGET = { LPF_IN: "MOD3", HPF_IN: "MOD3", VCA_IN: "MOD4" };
  var nativeKey = ([s, t]) => s + ">" + (NATIVE_TARGET[t] || t);
  function adoptNativeCables(list) {
    if (!Array.isArray(list)) return false;
    const pairs = list.filter((pair) => {
      if (!Array.isArray(pair)) return false;
      const a = jackEl(pair[0]);
      const b = jackEl(pair[1]);
      return a && b && a.dataset.kind === "out" && b.dataset.kind === "in";
    });
    const native = new Set(pairs.map(nativeKey));
    const page = new Set(patchConnections.map(nativeKey));
    if (native.size === page.size && [...native].every((k) => page.has(k))) return false;
    const kept = patchConnections.filter((c) => native.has(nativeKey(c)));
    patchConnections.filter((c) => !native.has(nativeKey(c))).forEach(([s, t]) => cableListeners.forEach((fn) => fn(false, s, t)));
    const added = pairs.filter((c) => !page.has(nativeKey(c))).map(([s, t]) => [s, t]);
    patchConnections = kept.concat(added);
    added.forEach(([s, t]) => cableListeners.forEach((fn) => fn(true, s, t)));
    const sel = selectedJack && selectedJack.dataset.jack;
    if (sel && patchConnections.some(([s, t]) => s === sel || t === sel)) {
      selectedJack = null;
      setHint(IDLE_HINT);
    }
    refreshJackVisuals();
    redrawCables();
    return true;
  }

  // WebUI/src/keyboard.js
  var LOW = 36;
  var HIGH = 91;
  var KEY_MAP = {
    z: 60,
    s: 61,
    x: 62,
    d: 63,
    c: 64,
    v: 65,
    g: 66,
    b: 67,
    h: 68,
    n: 69,
    j: 70,
    m: 71,
    q: 72,
    2: 73,
    w: 74,
    3: 75,
    e: 76,
    r: 77,
    5: 78,
    t: 79,
    6: 80,
    y: 81,
    7: 82,
    u: 83
  };
  var isBlack = (n) => [1, 3, 6, 8, 10].includes(n % 12);
  var keyElByNote = {};
  var heldByKeys = /* @__PURE__ */ new Set();
  var noteListeners = [];
  var noteEndListeners = [];
  var onNoteStart = (fn) => noteListeners.push(fn);
  var onNoteEnd = (fn) => noteEndListeners.push(fn);
  function noteOn(note, velocity) {
    callNative("noteOnFn", [note, velocity]);
    noteListeners.forEach((fn) => fn(note, velocity));
    const k = keyElByNote[note];
    if (k) {
      k.classList.add("held");
      k.setAttribute("aria-pressed", "true");
    }
  }
  function noteOff(note) {
    callNative("noteOffFn", [note]);
    noteEndListeners.forEach((fn) => fn(note));
    const k = keyElByNote[note];
    if (k) {
      k.classList.remove("held");
      k.setAttribute("aria-pressed", "false");
    }
  }
  function buildKeyboard() {
    const kb = $("keyboard");
    kb.innerHTML = "";
    let whites = 0;
    for (let n = LOW; n <= HIGH; n++) {
      const k = document.createElement("div");
      k.dataset.note = String(n);
      if (isBlack(n)) {
        k.className = "bkey";
        k.style.left = `calc(${whites * 100 / 33}% - 1.2%)`;
      } else {
        k.className = "wkey";
        whites++;
      }
      k.setAttribute("role", "button");
      k.setAttribute("aria-label", noteName(n));
      k.setAttribute("aria-pressed", "false");
      keyElByNote[n] = k;
      kb.appendChild(k);
    }
    bindKeyboardKeys(kb);
    let current = null;
    let pid = null;
    const velocityAt = (k, e) => {
      const r = k.getBoundingClientRect();
      return clamp((e.clientY - r.top) / r.height, 0.3, 1);
    };
    const keyAt = (e) => {
      const el = document.elementFromPoint(e.clientX, e.clientY);
      return el && el.dataset && el.dataset.note && kb.contains(el) ? el : null;
    };
    kb.addEventListener("pointerdown", (e) => {
      const k = e.target.closest("[data-note]");
      if (!k) return;
      e.preventDefault();
      pid = e.pointerId;
      try {
        kb.setPointerCapture(e.pointerId);
      } catch (err) {
      }
      current = Number(k.dataset.note);
      noteOn(current, velocityAt(k, e));
    });
    kb.addEventListener("pointermove", (e) => {
      if (pid !== e.pointerId || current === null) return;
      const k = keyAt(e);
      if (!k) return;
      const n = Number(k.dataset.note);
      if (n === current) return;
      noteOff(current);
      current = n;
      noteOn(n, velocityAt(k, e));
    });
    const end = (e) => {
      if (pid !== e.pointerId) return;
      pid = null;
      if (current !== null) noteOff(current);
      current = null;
    };
    kb.addEventListener("pointerup", end);
    kb.addEventListener("pointercancel", end);
    kb.addEventListener("pointerleave", end);
  }
  var KEY_VELOCITY = 0.9;
  function bindKeyboardKeys(kb) {
    kb.setAttribute("role", "group");
    kb.setAttribute("aria-label", "Keyboard");
    const keys = Object.keys(keyElByNote).map((n) => keyElByNote[n]);
    setRovingStop(keys, keyElByNote[60]);
    let playing = null;
    const stop = () => {
      if (playing === null) return;
      noteOff(playing);
      playing = null;
    };
    const moves = { ArrowLeft: -1, ArrowRight: 1, ArrowDown: -12, ArrowUp: 12, Home: -Infinity, End: Infinity };
    kb.addEventListener("keydown", (e) => {
      if (e.ctrlKey || e.altKey || e.metaKey || !e.target.dataset || !e.target.dataset.note) return;
      const n = Number(e.target.dataset.note);
      if (e.key in moves) {
        e.preventDefault();
        stop();
        const to = keyElByNote[clamp(n + moves[e.key], LOW, HIGH)];
        setRovingStop(keys, to);
        to.focus();
      } else if (e.key === " " || e.key === "Enter") {
        e.preventDefault();
        if (e.repeat || playing !== null) return;
        playing = n;
        noteOn(n, KEY_VELOCITY);
      }
    });
    kb.addEventListener("keyup", (e) => {
      if (e.key === " " || e.key === "Enter") stop();
    });
    kb.addEventListener("focusout", stop);
    kb.addEventListener("focusin", (e) => {
      if (e.target.dataset && e.target.dataset.note) setRovingStop(keys, e.target);
    });
  }
  var textField = (a) => !!a && (a.tagName === "INPUT" || a.tagName === "TEXTAREA" || a.isContentEditable);
  var typingTarget = (a) => textField(a) || !!a && a.tagName === "SELECT";
  function bindComputerKeyboard(shortcuts = {}) {
    window.addEventListener("keydown", (e) => {
      const key = String(e.key || "").toLowerCase();
      if (e.ctrlKey || e.altKey || e.metaKey) {
        if (!(e.ctrlKey || e.metaKey) || e.altKey || textField(document.activeElement)) return;
        const action = key === "z" ? e.shiftKey ? shortcuts.redo : shortcuts.undo : key === "y" && !e.shiftKey ? shortcuts.redo : null;
        if (!action) return;
        e.preventDefault();
        action();
        return;
      }
      if (!(key in KEY_MAP)) return;
      if (typingTarget(document.activeElement)) return;
      e.preventDefault();
      if (e.repeat) return;
      const n = KEY_MAP[key];
      if (heldByKeys.has(n)) return;
      heldByKeys.add(n);
      noteOn(n, 0.9);
    });
    window.addEventListener(
      "keyup",
      (e) => {
        const key = String(e.key || "").toLowerCase();
        if (!(key in KEY_MAP)) return;
        const n = KEY_MAP[key];
        if (!heldByKeys.has(n)) return;
        e.preventDefault();
        heldByKeys.delete(n);
        noteOff(n);
      },
      true
    );
    const releaseAll = () => {
      heldByKeys.forEach((n) => noteOff(n));
      heldByKeys.clear();
    };
    window.addEventListener("blur", releaseAll);
    document.addEventListener("visibilitychange", () => {
      if (document.hidden) releaseAll();
    });
  }
  function installHostFocusRelease() {
    if (!bridgeFn("giveFocusToHostFn")) return;
    const release = () => {
      const a = document.activeElement;
      if (a && (a.tagName === "INPUT" || a.tagName === "SELECT" || a.tagName === "TEXTAREA")) return;
      callNative("giveFocusToHostFn");
    };
    window.addEventListener("pointerup", release);
    window.addEventListener("pointercancel", release);
    window.addEventListener("focus", release);
  }

  // WebUI/src/presets/factory.js
  var CATEGORY_ORDER = ["Basis", "Bass", "Lead", "Pad", "Keys", "Pluck", "Arp", "FX"];
  var SECTIONS = ["subNoiseOn", "eqOn", "distOn", "chorusOn", "flangerOn", "delayOn", "reverbOn"];
  function preset(name, category, values) {
    const data = Object.assign({}, STARTING_PARAMS);
    SECTIONS.forEach((s) => {
      data[s] = false;
    });
    Object.assign(
      data,
      {
        masterVolume: -3,
        voiceMode: "poly",
        mixOsc1: 7,
        filterCutoff: 2e4,
        filterResonance: 0,
        envAttack: 0,
        envDecay: 7.49,
        envRelease: 6.5
      },
      values,
      { xyPadOn: false }
    );
    return { name, category, data };
  }
  var fx = {
    rev: (mix = 0.2, size = 5, decay = 2.2) => ({ reverbOn: true, reverbMix: mix, reverbSize: size, reverbDecay: decay }),
    del: (mix = 0.18, fb = 0.3, div = "1/8") => ({ delayOn: true, delaySync: true, delayDivision: div, delayMix: mix, delayFeedback: fb }),
    cho: (mix = 0.35, depth = 0.5) => ({ chorusOn: true, chorusMix: mix, chorusDepth: depth }),
    fla: (mix = 0.4, fb = 0.6, rate = 0.2) => ({ flangerOn: true, flangerMix: mix, flangerFeedback: fb, flangerRate: rate }),
    dist: (type = "soft", drive = 4, mix = 0.5) => ({ distOn: true, distType: type, distDrive: drive, distMix: mix }),
    sub: (mix = 5) => ({ subNoiseOn: true, mixSub: mix }),
    arp: (mode = "up", div = "1/16", oct = 1, bpm = 120) => ({
      arpOn: true,
      arpMode: mode,
      arpSync: true,
      arpDivision: div,
      arpOctaves: oct,
      bpm
    }),
    lfo2: (shape, rate, amount) => ({ lfo2Shape: shape, lfo2Rate: rate, lfo2Amount: amount })
  };
  var FACTORY_PRESETS = [
    preset("Init", "Basis", { masterVolume: -8, voiceMode: "poly", osc1Wave: "sawtooth", mixOsc1: 7, mixOsc2: 0, envRelease: 6.5 }),
    preset("Fuzz Bass", "Bass", { masterVolume: -8.5, voiceMode: "mono", osc1Octave: -1, mixOsc1: 8, filterCutoff: 900, filterResonance: 2.5, envDecay: 6, envRelease: 4, ...fx.dist("hard", 6, 0.6), ...fx.sub(4) }),
    preset("Bass Growl", "Bass", { masterVolume: -4, voiceMode: "mono", osc1Octave: -1, osc2Wave: "square", mixOsc2: 5, filterCutoff: 700, filterResonance: 4, envDecay: 6.2, envRelease: 4, ...fx.dist("overdrive", 5, 0.5), ...fx.lfo2("sine", 3, 6) }),
    preset("Sub Drone", "Bass", { masterVolume: -5, voiceMode: "mono", osc1Wave: "sine", osc1Octave: -1, mixOsc1: 8, filterCutoff: 600, envAttack: 4, envDecay: 8, envRelease: 7, ...fx.sub(6), ...fx.rev(0.2, 7, 4) }),
    preset("Analog Fuzz Bass", "Bass", { masterVolume: -4, voiceMode: "mono", osc1Octave: -1, osc2Wave: "square", osc2Detune: 7, mixOsc2: 5, filterCutoff: 1200, filterResonance: 2, envDecay: 6, envRelease: 4, ...fx.dist("fold", 4, 0.4) }),
    preset("Deep Sub", "Bass", { masterVolume: -4, voiceMode: "mono", osc1Wave: "sine", osc1Octave: -2, mixOsc1: 8, filterCutoff: 400, envDecay: 7, envRelease: 4, ...fx.sub(7) }),
    preset("Dirty Sub", "Bass", { masterVolume: -5, voiceMode: "mono", osc1Wave: "triangle", osc1Octave: -1, filterCutoff: 800, envDecay: 6.5, envRelease: 4, ...fx.sub(6), ...fx.dist("tube", 5, 0.5) }),
    preset("Acid Bassline", "Bass", { masterVolume: -5, voiceMode: "mono", glide: 3, osc1Wave: "square", filterCutoff: 500, filterResonance: 7, filterEnvDecay: 5, envDecay: 5.5, envRelease: 3.5, ...fx.dist("soft", 3, 0.4), ...fx.del(0.15, 0.35, "1/8t") }),
    preset("Wobble Bass", "Bass", { masterVolume: -5, voiceMode: "mono", osc1Octave: -1, mixOsc2: 6, osc2Detune: 9, filterCutoff: 700, filterResonance: 5, envDecay: 7, envRelease: 4, ...fx.lfo2("sine", 2.5, 12), ...fx.dist("soft", 4, 0.4) }),
    preset("Distorted Growl", "Bass", { masterVolume: -14, voiceMode: "mono", osc1Octave: -1, osc2Wave: "square", mixOsc2: 6, filterCutoff: 1e3, filterResonance: 5, envDecay: 6.5, envRelease: 4, ...fx.dist("hard", 8, 0.7) }),
    preset("Purpose", "Lead", {
      masterVolume: -2.5,
      voiceMode: "mono",
      glide: 3.4,
      osc1Wave: "sawtooth",
      osc1Detune: -8,
      osc1Voices: 3,
      osc1Spread: 22,
      mixOsc1: 7,
      osc2Wave: "sawtooth",
      osc2Detune: 11,
      osc2Octave: 0,
      osc2Tune: 0,
      mixOsc2: 5.5,
      filterMode: "lowpass",
      filterCutoff: 1900,
      filterResonance: 3.2,
      filterEnvAttack: 0,
      filterEnvDecay: 5.6,
      filterEnvSustain: 4.5,
      filterEnvRelease: 5.8,
      envAttack: 1.2,
      envDecay: 7,
      envSustain: 7.5,
      envRelease: 6,
      distOn: true,
      distType: "soft",
      distDrive: 2.5,
      distTone: 7.5,
      distMix: 0.3,
      delayOn: true,
      delaySync: true,
      delayDivision: "1/8",
      delayFeedback: 0.28,
      delayMix: 0.18,
      reverbOn: true,
      reverbSize: 5,
      reverbDecay: 1.6,
      reverbMix: 0.16
    }),
    preset("Jet Flanger Lead", "Lead", { masterVolume: -4, voiceMode: "mono", glide: 2, mixOsc2: 5, osc2Detune: 9, filterCutoff: 3e3, filterResonance: 3, envRelease: 5.5, ...fx.fla(0.5, 0.8, 0.15), ...fx.rev(0.15) }),
    preset("Overdrive Riff", "Lead", { masterVolume: -9.5, voiceMode: "mono", osc1Wave: "square", mixOsc2: 4, filterCutoff: 2500, filterResonance: 2, envRelease: 5, ...fx.dist("overdrive", 6, 0.7), ...fx.del(0.12) }),
    preset("Lead Sync", "Lead", { masterVolume: -4, voiceMode: "mono", osc2Sync: true, osc2Tune: 7, mixOsc2: 7, mixOsc1: 3, filterCutoff: 4e3, envRelease: 5.5, ...fx.del(0.2, 0.3) }),
    preset("Velvet Fuzz", "Lead", { masterVolume: -5, voiceMode: "mono", osc1Voices: 3, osc1Spread: 20, filterCutoff: 2200, envAttack: 1, envRelease: 6, ...fx.dist("tube", 4, 0.5), ...fx.cho(0.3) }),
    preset("Grunge Stab", "Lead", { masterVolume: -12.5, voiceMode: "poly", osc1Wave: "square", mixOsc2: 5, osc2Detune: -12, filterCutoff: 1800, filterResonance: 3, envDecay: 5.5, envSustain: 2, envRelease: 4.5, ...fx.dist("hard", 6, 0.6) }),
    preset("Resonant Jet", "Lead", { masterVolume: -5, voiceMode: "mono", filterCutoff: 1500, filterResonance: 7, envRelease: 5.5, ...fx.fla(0.45, 0.75, 0.3), ...fx.del(0.15) }),
    preset("Screamer Lead", "Lead", { masterVolume: -16, voiceMode: "mono", glide: 2.5, osc2Wave: "square", mixOsc2: 5, filterCutoff: 3500, filterResonance: 4, envRelease: 5.5, ...fx.dist("overdrive", 7, 0.7), ...fx.rev(0.18) }),
    preset("Fuzzed Lead", "Lead", { masterVolume: -5, voiceMode: "mono", filterCutoff: 2800, envRelease: 5.5, ...fx.dist("fold", 5, 0.55), ...fx.del(0.16) }),
    preset("Thick Unison Fuzz", "Lead", { masterVolume: -15, voiceMode: "unison", osc1Voices: 5, osc1Spread: 30, mixOsc2: 5, osc2Voices: 5, filterCutoff: 2600, envRelease: 5.5, ...fx.dist("soft", 5, 0.5) }),
    preset("Chorus Dream", "Pad", { masterVolume: -6, osc1Wave: "sine", mixOsc2: 5, osc2Detune: 8, filterCutoff: 5e3, envAttack: 5, envDecay: 8, envSustain: 8, envRelease: 7.5, ...fx.cho(0.5, 0.7), ...fx.rev(0.3, 7, 3.5) }),
    preset("Pad Drift", "Pad", { masterVolume: -8.5, osc1Voices: 4, osc1Spread: 30, filterCutoff: 3e3, envAttack: 6, envDecay: 8, envSustain: 8, envRelease: 7.5, ...fx.lfo2("triangle", 0.3, 4), ...fx.rev(0.3, 7, 4) }),
    preset("Unison Stack", "Pad", { masterVolume: -9.5, voiceMode: "unison", osc1Voices: 7, osc1Spread: 40, mixOsc2: 5, osc2Voices: 7, filterCutoff: 4500, envAttack: 3, envSustain: 8, envRelease: 7, ...fx.rev(0.22) }),
    preset("Ambient Wash", "Pad", { masterVolume: -9, osc1Wave: "triangle", filterCutoff: 2500, envAttack: 7, envDecay: 9, envSustain: 8, envRelease: 8.5, ...fx.sub(3), ...fx.del(0.25, 0.5, "1/4"), ...fx.rev(0.45, 9, 6) }),
    preset("Swirling Chorus Pad", "Pad", { masterVolume: -5, osc1Voices: 3, mixOsc2: 5, filterCutoff: 3500, envAttack: 5, envSustain: 8, envRelease: 7, ...fx.cho(0.55, 0.9), ...fx.fla(0.2, 0.4, 0.1), ...fx.rev(0.25) }),
    preset("Warm Strings", "Pad", { masterVolume: -6, osc1Wave: "sine", osc1Voices: 5, osc1Spread: 25, filterCutoff: 4e3, envAttack: 5, envSustain: 8, envRelease: 7, ...fx.cho(0.35), ...fx.rev(0.3, 6, 3) }),
    preset("Analog Brass", "Pad", { masterVolume: -10, mixOsc2: 6, osc2Detune: 6, filterCutoff: 2500, filterResonance: 1.5, filterEnvAttack: 3, filterEnvDecay: 6, envAttack: 2.5, envSustain: 7.5, envRelease: 5.5, ...fx.rev(0.15) }),
    preset("Airy Pad", "Pad", { masterVolume: -6, osc1Wave: "triangle", mixNoise: 2, filterCutoff: 6e3, envAttack: 6, envSustain: 8, envRelease: 8, ...fx.sub(0), noiseColor: "white", ...fx.cho(0.4), ...fx.rev(0.4, 8, 5) }),
    preset("Big Room Pad", "Pad", { masterVolume: -13, voiceMode: "unison", osc1Voices: 6, osc1Spread: 35, filterCutoff: 5e3, envAttack: 4, envSustain: 8, envRelease: 8, ...fx.rev(0.45, 10, 7), ...fx.del(0.18, 0.4, "1/4") }),
    preset("Pluck Bell", "Keys", { masterVolume: -5, osc1Wave: "sine", osc2Wave: "triangle", osc2Octave: 1, mixOsc2: 4, fmAmount: 3, filterCutoff: 8e3, envDecay: 6, envSustain: 0, envRelease: 6, ...fx.rev(0.25) }),
    preset("Crunchy Keys", "Keys", { masterVolume: -5.5, osc1Wave: "square", filterCutoff: 3e3, envDecay: 6.5, envSustain: 4, envRelease: 5, ...fx.dist("bitcrush", 4, 0.35), ...fx.cho(0.25) }),
    preset("Glass Keys", "Keys", { masterVolume: -5, osc1Wave: "sine", osc2Wave: "sine", osc2Octave: 2, mixOsc2: 3, filterCutoff: 9e3, envDecay: 7, envSustain: 2, envRelease: 6.5, ...fx.del(0.15), ...fx.rev(0.25) }),
    preset("Metallic Bell", "Keys", { masterVolume: -6, osc1Wave: "sine", ringModMix: 5, osc2Tune: 7, mixOsc2: 3, fmAmount: 5, filterCutoff: 1e4, envDecay: 7.5, envSustain: 0, envRelease: 7, ...fx.rev(0.3) }),
    preset("Vintage EP", "Keys", { masterVolume: -5.5, osc1Wave: "sine", osc2Wave: "triangle", mixOsc2: 3, filterCutoff: 4e3, envDecay: 7, envSustain: 3, envRelease: 5.5, ...fx.cho(0.3, 0.4), ...fx.lfo2("sine", 5, 2) }),
    preset("Percussive Pluck", "Pluck", { masterVolume: -6, filterCutoff: 2e3, filterResonance: 3, filterEnvDecay: 4.5, filterEnvSustain: 0, envDecay: 5, envSustain: 0, envRelease: 4.5, ...fx.del(0.15) }),
    preset("Crystal Pluck", "Pluck", { masterVolume: -5, osc1Wave: "triangle", osc2Octave: 1, mixOsc2: 4, filterCutoff: 6e3, envDecay: 5.5, envSustain: 0, envRelease: 5, ...fx.rev(0.3), ...fx.del(0.2) }),
    preset("Arp Pulse", "Arp", {
      masterVolume: -3.1,
      voiceMode: "mono",
      osc1Wave: "sawtooth",
      mixOsc1: 8,
      filterCutoff: 4e3,
      filterResonance: 3,
      envAttack: 0,
      envDecay: 6.65,
      envSustain: 3,
      envRelease: 5,
      arpOn: true,
      arpMode: "up",
      arpSync: true,
      arpDivision: "1/16",
      arpOctaves: 1,
      bpm: 128,
      delayOn: true,
      delayMix: 0.15,
      delayTime: 0.2,
      delayFeedback: 0.25
    }),
    preset("Trance Gate Arp", "Arp", { masterVolume: -5, voiceMode: "mono", osc1Voices: 3, filterCutoff: 3e3, envDecay: 5.5, envSustain: 2, envRelease: 4, ...fx.arp("up", "1/16", 2, 138), ...fx.del(0.2), ...fx.rev(0.15) }),
    preset("Slow Arpeggio", "Arp", { masterVolume: -5, voiceMode: "mono", osc1Wave: "triangle", filterCutoff: 4e3, envDecay: 7, envRelease: 6, ...fx.arp("updown", "1/8t", 2, 90), ...fx.rev(0.3) }),
    preset("Techno Stab Arp", "Arp", { masterVolume: -5, voiceMode: "mono", osc1Wave: "square", filterCutoff: 1500, filterResonance: 5, envDecay: 5, envSustain: 0, envRelease: 4, ...fx.arp("up", "1/16", 1, 130), ...fx.dist("soft", 3, 0.3) }),
    preset("Retro Arp Bass", "Arp", { masterVolume: -4, voiceMode: "mono", osc1Octave: -1, filterCutoff: 1200, filterResonance: 3, envDecay: 5.5, envSustain: 2, envRelease: 4, ...fx.arp("up", "1/8", 1, 118), ...fx.sub(4) }),
    preset("Dreamy Arp Pad", "Arp", { masterVolume: -6, voiceMode: "mono", osc1Wave: "sine", filterCutoff: 5e3, envAttack: 2, envRelease: 7, ...fx.arp("updown", "1/8t", 3, 100), ...fx.cho(0.4), ...fx.rev(0.35, 8, 4) }),
    preset("Acid Arp Squelch", "Arp", { masterVolume: -5.5, voiceMode: "mono", osc1Wave: "square", filterCutoff: 600, filterResonance: 8, filterEnvDecay: 4.5, envDecay: 5, envRelease: 4, ...fx.arp("random", "1/16", 2, 126), ...fx.dist("overdrive", 4, 0.4) }),
    preset("Chiptune Arp", "Arp", { masterVolume: -6, voiceMode: "mono", osc1Wave: "square", filterCutoff: 12e3, envDecay: 5, envSustain: 5, envRelease: 3, ...fx.arp("up", "1/16", 3, 140), ...fx.dist("bitcrush", 5, 0.5) }),
    preset("Ambient Arp Wash", "Arp", { masterVolume: -6, voiceMode: "mono", osc1Wave: "triangle", filterCutoff: 3500, envAttack: 0.5, envRelease: 7, ...fx.arp("updown", "1/8t", 3, 96), ...fx.del(0.3, 0.55, "1/4"), ...fx.rev(0.45, 9, 6) }),
    preset("Deep House Arp", "Arp", { masterVolume: -5, voiceMode: "mono", osc1Wave: "sine", mixOsc2: 4, filterCutoff: 2200, envDecay: 5.5, envSustain: 2, envRelease: 4.5, ...fx.arp("up", "1/8", 1, 122), ...fx.cho(0.3), ...fx.rev(0.2) }),
    preset("Arp Bells", "Arp", { masterVolume: -6, voiceMode: "mono", osc1Wave: "sine", fmAmount: 2.5, filterCutoff: 9e3, envDecay: 6, envSustain: 0, envRelease: 6, ...fx.arp("updown", "1/16", 2, 110), ...fx.rev(0.3) }),
    preset("Driving Arp Sequence", "Arp", { masterVolume: -5, voiceMode: "mono", osc1Voices: 2, filterCutoff: 2500, filterResonance: 3, envDecay: 5.5, envRelease: 4, ...fx.arp("up", "1/16", 2, 132), ...fx.del(0.18, 0.3, "1/8t") }),
    preset("Arp Flutter", "Arp", { masterVolume: -6, voiceMode: "mono", osc1Wave: "triangle", filterCutoff: 6e3, envDecay: 4.5, envSustain: 0, envRelease: 4, ...fx.arp("random", "1/16", 3, 150), ...fx.fla(0.3, 0.5, 0.5) }),
    preset("Dark Arp Pulse", "Arp", { masterVolume: -5, voiceMode: "mono", osc1Wave: "square", osc1Octave: -1, filterCutoff: 900, filterResonance: 4, envDecay: 5, envRelease: 4, ...fx.arp("down", "1/16", 1, 124), ...fx.rev(0.2) }),
    preset("Arp Sparkle", "Arp", { masterVolume: -6, voiceMode: "mono", osc1Wave: "triangle", osc1Octave: 1, filterCutoff: 12e3, envDecay: 4.5, envSustain: 0, envRelease: 4.5, ...fx.arp("up", "1/16", 3, 128), ...fx.del(0.25, 0.4), ...fx.rev(0.3) }),
    preset("Cinematic Arp Rise", "Arp", { masterVolume: -6.5, voiceMode: "mono", osc1Voices: 4, osc1Spread: 25, filterCutoff: 3e3, envAttack: 0.3, envRelease: 6.5, ...fx.arp("up", "1/8t", 3, 100), ...fx.rev(0.4, 9, 5) }),
    preset("Funky Arp Pluck", "Arp", { masterVolume: -5, voiceMode: "mono", osc1Wave: "square", filterCutoff: 1800, filterResonance: 4, filterEnvDecay: 4.5, envDecay: 4.5, envSustain: 0, envRelease: 3.5, ...fx.arp("updown", "1/16", 1, 112), arpSwing: 30 }),
    preset("Arp Growl Bass", "Arp", { masterVolume: -8, voiceMode: "mono", osc1Octave: -1, filterCutoff: 800, filterResonance: 4, envDecay: 5.5, envRelease: 4, ...fx.arp("up", "1/16", 1, 126), ...fx.dist("hard", 5, 0.5), ...fx.sub(4) }),
    preset("Retro Arp", "Arp", { masterVolume: -5, voiceMode: "mono", osc1Wave: "square", filterCutoff: 3500, envDecay: 5, envSustain: 3, envRelease: 4, ...fx.arp("up", "1/8", 2, 120), ...fx.cho(0.3) }),
    preset("Space Arp Sequence", "Arp", { masterVolume: -6, voiceMode: "mono", osc1Wave: "triangle", filterCutoff: 5e3, envDecay: 5.5, envRelease: 5.5, ...fx.arp("random", "1/16", 2, 116), ...fx.fla(0.3, 0.6, 0.1), ...fx.del(0.25, 0.45), ...fx.rev(0.35) }),
    preset("Classic Analog Arp", "Arp", { masterVolume: -5, voiceMode: "mono", osc1Wave: "sawtooth", filterCutoff: 2800, filterResonance: 3, envDecay: 5.5, envSustain: 2, envRelease: 4.5, ...fx.arp("up", "1/16", 2, 120), ...fx.del(0.15) }),
    preset("Folded Metal", "FX", { masterVolume: -13, osc1Wave: "triangle", ringModMix: 5, filterCutoff: 8e3, envRelease: 6, ...fx.dist("fold", 7, 0.8) }),
    preset("Space Flange", "FX", { masterVolume: -11, osc1Voices: 4, mixNoise: 2, filterCutoff: 6e3, envAttack: 3, envRelease: 7, ...fx.sub(0), ...fx.fla(0.6, 0.85, 0.08), ...fx.rev(0.35) }),
    preset("Noise Riser", "FX", { masterVolume: -10.5, mixOsc1: 0, mixNoise: 8, noiseColor: "white", filterCutoff: 1200, filterResonance: 5, envAttack: 8, envRelease: 6, ...fx.sub(0), ...fx.lfo2("triangle", 0.1, 12), ...fx.rev(0.3) }),
    preset("Metallic Fold", "FX", { masterVolume: -10.5, osc1Wave: "sine", fmAmount: 6, filterCutoff: 9e3, envRelease: 5.5, ...fx.dist("fold", 6, 0.7) }),
    preset("Flange Sweep", "FX", { masterVolume: -9.5, mixOsc2: 5, osc2Detune: 15, filterCutoff: 5e3, envAttack: 2, envRelease: 6, ...fx.fla(0.6, 0.8, 0.05) }),
    preset("Broken Radio", "FX", { masterVolume: -7, osc1Wave: "square", mixNoise: 3, noiseColor: "white", filterMode: "bandpass", filterCutoff: 1500, filterResonance: 4, envRelease: 5, ...fx.sub(0), ...fx.dist("bitcrush", 7, 0.7) }),
    preset("Warped Tape", "FX", { masterVolume: -6, osc1Wave: "triangle", filterCutoff: 2500, envRelease: 6, ...fx.lfo2("random", 6, 3), ...fx.cho(0.5, 1), ...fx.del(0.3, 0.5, "1/4") }),
    preset("Screech FX", "FX", { masterVolume: -15.5, osc2Sync: true, osc2Tune: 12, mixOsc2: 8, filterCutoff: 7e3, filterResonance: 7, envRelease: 5, ...fx.dist("hard", 7, 0.6) }),
    preset("Dark Drone", "FX", { masterVolume: -17, osc1Wave: "sine", osc1Octave: -2, mixOsc2: 5, osc2Detune: 20, filterCutoff: 500, envAttack: 7, envSustain: 9, envRelease: 8, ...fx.sub(5), ...fx.rev(0.5, 10, 8) }),
    preset("Telephone Voice", "FX", { masterVolume: -5, osc1Wave: "square", filterMode: "bandpass", filterCutoff: 1400, filterResonance: 3, envRelease: 5, eqOn: true, eqLowType: "highpass", eqLowFreq: 400, eqHighType: "lowpass", eqHighFreq: 3200 }),
    preset("Wind Noise", "FX", { masterVolume: -8, mixOsc1: 0, mixNoise: 8, noiseColor: "pink", filterMode: "bandpass", filterCutoff: 900, filterResonance: 5, envAttack: 6, envRelease: 7, ...fx.sub(0), ...fx.lfo2("sine", 0.2, 10), ...fx.rev(0.4, 9, 5) }),
    preset("Laser FX", "FX", { masterVolume: -8, osc1Wave: "sine", pitchEnvOn: true, pitchEnvDecay: 4, pitchEnvSustain: 0, filterCutoff: 9e3, envDecay: 5, envSustain: 0, envRelease: 4, ...fx.del(0.25, 0.4, "1/8") }),
    preset("Sci-Fi Sweep", "FX", { masterVolume: -7.5, osc1Wave: "sine", ringModMix: 4, filterCutoff: 2e3, filterResonance: 6, envAttack: 3, envRelease: 6, ...fx.lfo2("triangle", 0.15, 14), ...fx.fla(0.4, 0.7, 0.1), ...fx.rev(0.3) })
  ];

  // WebUI/src/presets/order.js
  function sortByCategory(presets, categoryOrder) {
    const rank = (p) => {
      const i = categoryOrder.indexOf(p.category);
      return i < 0 ? categoryOrder.length : i;
    };
    return presets.map((p, i) => [p, i]).sort((a, b) => rank(a[0]) - rank(b[0]) || a[1] - b[1]).map((x) => x[0]);
  }
  var isUserPreset = (p) => !p.category;
  function compareNames(a, b) {
    return a.localeCompare(b, void 0, { sensitivity: "base" }) || (a < b ? -1 : a > b ? 1 : 0);
  }
  function placeUserPreset(list, preset2) {
    const old = list.findIndex((p) => isUserPreset(p) && p.name === preset2.name);
    if (old >= 0) list.splice(old, 1);
    let at = list.length;
    while (at > 0 && isUserPreset(list[at - 1]) && compareNames(list[at - 1].name, preset2.name) > 0) at--;
    list.splice(at, 0, preset2);
    return at;
  }
  function isUsablePreset(p) {
    return !!p && typeof p.name === "string" && p.name.trim() !== "" && !!p.data && typeof p.data === "object" && !Array.isArray(p.data);
  }

  // WebUI/src/topbar.js
  var APP_VERSION = "v0.1.29";
  var updateState = { checkEnabled: true, available: "" };
  var updateAnnounced = false;
  var menuOverlay = null;
  var toastEl = null;
  var previewOn = false;
  var previewListeners = [];
  var onPreviewChange = (fn) => previewListeners.push(fn);
  function setPreview(on) {
    previewOn = on;
    const b = $("btnPower");
    if (b) {
      b.classList.toggle("on", on);
      b.setAttribute("aria-pressed", on ? "true" : "false");
    }
    previewListeners.forEach((fn) => fn(on));
  }
  function initPowerButton() {
    $("btnPower").setAttribute("aria-pressed", "false");
    $("btnPower").addEventListener("click", () => setPreview(!previewOn));
  }
  var previewRunning = () => previewOn;
  function renderMenuUpdateSection() {
    if (!menuOverlay) return;
    const cb = menuOverlay.querySelector("#menuUpdateCheck");
    const notice = menuOverlay.querySelector("#menuUpdateNotice");
    if (cb) cb.checked = !!updateState.checkEnabled;
    if (!notice) return;
    notice.textContent = updateState.available ? "Myrtone " + updateState.available + " is beschikbaar." : "";
    notice.classList.toggle("visible", !!updateState.available);
  }
  function toggleUpdateCheck(on) {
    updateState.checkEnabled = !!on;
    callNative("setUpdateCheckFn", !!on);
  }
  function toggleMenuOverlay() {
    if (menuOverlay) {
      const hadFocus = menuOverlay.contains(document.activeElement) || document.activeElement === document.body;
      menuOverlay.remove();
      menuOverlay = null;
      const gear = $("btnMenu");
      if (hadFocus && gear) gear.focus();
      return;
    }
    const ov = document.createElement("div");
    ov.className = "overlay";
    ov.innerHTML = '<div class="dialog" role="dialog" aria-modal="true" aria-labelledby="menuHeading"><h3 id="menuHeading">Menu</h3><div class="menu-section first"><label class="menu-row"><input type="checkbox" id="menuUpdateCheck">Waarschuw me als er een nieuwe versie beschikbaar is</label><div class="menu-update" id="menuUpdateNotice"></div></div><div class="dialog-actions"><span class="hint" id="menuVersion"></span><button type="button" class="action" id="closeMenuOverlay">Sluiten</button></div></div>';
    ov.querySelector("#menuVersion").textContent = "Myrtone " + APP_VERSION;
    ov.addEventListener("click", (e) => {
      if (e.target === ov) toggleMenuOverlay();
    });
    ov.querySelector("#closeMenuOverlay").addEventListener("click", toggleMenuOverlay);
    ov.querySelector("#menuUpdateCheck").addEventListener("change", (e) => toggleUpdateCheck(e.target.checked));
    ov.addEventListener("keydown", (e) => {
      if (e.key === "Escape") {
        e.preventDefault();
        e.stopPropagation();
        toggleMenuOverlay();
        return;
      }
      if (e.key !== "Tab") return;
      const stops = Array.from(ov.querySelectorAll("input, button, select, [tabindex]")).filter((el) => el.tabIndex >= 0);
      if (!stops.length) return;
      const at = stops.indexOf(document.activeElement);
      const to = e.shiftKey ? at <= 0 ? stops.length - 1 : at - 1 : at < 0 || at === stops.length - 1 ? 0 : at + 1;
      e.preventDefault();
      stops[to].focus();
    });
    document.body.appendChild(ov);
    menuOverlay = ov;
    renderMenuUpdateSection();
    ov.querySelector("#menuUpdateCheck").focus();
  }
  function renderVersionCorner() {
    const v = $("version");
    if (v) v.textContent = APP_VERSION;
  }
  function adoptPluginVersion() {
    if (!RUNNING_IN_PLUGIN) return;
    whenNative("getViewStateFn", [], (st) => {
      if (!st || !st.version) return;
      APP_VERSION = "v" + st.version;
      renderVersionCorner();
      const mv = menuOverlay && menuOverlay.querySelector("#menuVersion");
      if (mv) mv.textContent = "Myrtone " + APP_VERSION;
    });
  }
  var DOWNLOAD_URL = "https://myrtone.example.org/download";
  function openDownloadPage() {
    if (RUNNING_IN_PLUGIN) callNative("openDownloadPageFn");
    else window.open(DOWNLOAD_URL, "_blank", "noopener");
  }
  function announceUpdateIfAny() {
    if (updateAnnounced || !RUNNING_IN_PLUGIN || !bridgeFn("getViewStateFn")) return;
    whenNative("getViewStateFn", [], (st) => {
      if (!st) return;
      updateState.checkEnabled = !!st.updateCheck;
      updateState.available = st.update ? String(st.update) : "";
      renderMenuUpdateSection();
      if (!updateState.available || updateAnnounced) return;
      updateAnnounced = true;
      showToast(
        "Myrtone " + updateState.available + " is beschikbaar",
        "Je gebruikt nu " + (st.version || "deze versie") + ". Download de nieuwe versie via ",
        { holdMs: 0, dismissable: true, link: { text: "de downloadpagina", onClick: openDownloadPage } }
      );
    });
  }
  function showToast(title, body, options) {
    const o = Object.assign({ holdMs: 5e3, dismissable: false, link: null }, options || {});
    if (toastEl) {
      toastEl.remove();
      toastEl = null;
    }
    const panel2 = document.createElement("div");
    panel2.id = "cheer-panel";
    const t = document.createElement("div");
    t.className = "cheer-title";
    t.textContent = title;
    const b = document.createElement("div");
    b.className = "cheer-body";
    b.textContent = body;
    if (o.link) {
      const a = document.createElement("button");
      a.type = "button";
      a.className = "site-link";
      a.textContent = o.link.text;
      a.addEventListener("click", (e) => {
        e.stopPropagation();
        if (o.link.onClick) o.link.onClick();
      });
      b.appendChild(a);
    }
    panel2.append(t, b);
    const close = () => {
      panel2.classList.remove("visible");
      setTimeout(() => {
        panel2.remove();
        if (toastEl === panel2) toastEl = null;
      }, 400);
    };
    panel2.setAttribute("role", "status");
    if (o.dismissable) {
      panel2.tabIndex = 0;
      panel2.addEventListener("keydown", (e) => {
        if (e.target !== panel2 || !["Enter", " ", "Escape"].includes(e.key)) return;
        e.preventDefault();
        close();
      });
      panel2.classList.add("clickable");
      const d = document.createElement("div");
      d.className = "cheer-dismiss";
      d.textContent = "click to dismiss";
      panel2.appendChild(d);
      panel2.addEventListener("click", close);
    }
    $("synth").appendChild(panel2);
    toastEl = panel2;
    requestAnimationFrame(() => panel2.classList.add("visible"));
    if (o.holdMs > 0) setTimeout(close, o.holdMs);
  }
  function initZoomControl() {
    const sel = $("zoomSelect");
    const levels = Array.from(sel.options).map((o) => Number(o.value));
    const synth = $("synth");
    const syncHeight = () => document.documentElement.style.setProperty("--synth-height", synth.offsetHeight + "px");
    if (window.ResizeObserver) new ResizeObserver(syncHeight).observe(synth);
    const apply = (lvl, write) => {
      document.documentElement.style.setProperty("--ui-zoom", String(lvl / 100));
      syncHeight();
      sel.value = String(lvl);
      if (!write) return;
      try {
        localStorage.setItem("myrZoomChoice", String(lvl));
      } catch (e) {
      }
    };
    let start = 100;
    try {
      const n = parseInt(localStorage.getItem("myrZoomChoice"), 10);
      if (n && levels.includes(n)) start = n;
    } catch (e) {
    }
    apply(start, false);
    const fit = () => {
      let lvl = levels.includes(Number(sel.value)) ? Number(sel.value) : 100;
      const de = document.documentElement;
      while (levels.indexOf(lvl) > 0 && (de.scrollWidth > window.innerWidth || de.scrollHeight > window.innerHeight)) {
        lvl = levels[levels.indexOf(lvl) - 1];
        apply(lvl, false);
      }
    };
    sel.addEventListener("change", () => apply(Number(sel.value), true));
    window.addEventListener("resize", fit);
    fit();
    requestAnimationFrame(fit);
    setTimeout(fit, 300);
  }
  function initPanicButton() {
    if (!RUNNING_IN_PLUGIN || !bridgeFn("panicFn")) return;
    const hc = $("header-controls");
    const btn = document.createElement("button");
    btn.id = "myrPanicButton";
    btn.type = "button";
    btn.textContent = "Panic";
    btn.title = "Stop alle hangende noten";
    btn.className = "action warn";
    btn.addEventListener("click", () => callNative("panicFn"));
    const power = $("btnPower");
    const group = power ? power.parentElement : null;
    if (group && group.parentElement === hc) hc.insertBefore(btn, group);
    else hc.appendChild(btn);
  }

  // WebUI/src/presets/presets.js
  var STORAGE_KEY = "myrtone_presets";
  var PRESETS = sortByCategory(FACTORY_PRESETS, CATEGORY_ORDER);
  var presetIdx = 0;
  var store = null;
  var requestUndo = () => {
  };
  var currentPreset = () => presetIdx;
  function showPreset(i) {
    presetIdx = i;
    const d = $("presetName");
    if (d) d.textContent = PRESETS[i] ? PRESETS[i].name : "";
  }
  function applyPreset(i) {
    const n = PRESETS.length;
    showPreset((i % n + n) % n);
    clearAllPatches();
    store.apply(PRESETS[presetIdx].data);
    requestUndo();
  }
  function putUserPreset(name, data) {
    const current = PRESETS[presetIdx];
    const at = placeUserPreset(PRESETS, { name, data: Object.assign({}, STARTING_PARAMS, data) });
    presetIdx = PRESETS.indexOf(current);
    return at;
  }
  function storeUserPresets() {
    try {
      localStorage.setItem(STORAGE_KEY, JSON.stringify(PRESETS.filter(isUserPreset).map((p) => ({ name: p.name, data: p.data }))));
    } catch (e) {
    }
  }
  function adoptUserPresets(list) {
    if (!Array.isArray(list)) return;
    list.filter(isUsablePreset).forEach((p) => {
      if (!PRESETS.some((q) => isUserPreset(q) && q.name === p.name)) putUserPreset(p.name, p.data);
    });
  }
  function loadUserPresets() {
    if (!RUNNING_IN_PLUGIN) {
      try {
        adoptUserPresets(JSON.parse(localStorage.getItem(STORAGE_KEY) || "[]"));
      } catch (e) {
      }
      return;
    }
    whenNative("listUserPresetsFn", [], (answer) => {
      if (!answer) return;
      (Array.isArray(answer.skipped) ? answer.skipped : []).forEach((f) => console.warn("Myrtone: preset file " + f + " skipped"));
      adoptUserPresets(answer.presets);
    });
  }
  function reportFailure(what, name) {
    return (answer) => {
      if (!answer || answer.ok !== false) return;
      console.warn("Myrtone: preset " + name + " not " + what + " - " + answer.error);
      showToast(
        "Preset niet " + (what === "saved" ? "bewaard" : "verwijderd"),
        "“" + name + "”: " + (answer.error || "onbekende fout")
      );
    };
  }
  function deleteUserPreset(i) {
    const p = PRESETS[i];
    if (!p || !isUserPreset(p)) return;
    const current = PRESETS[presetIdx];
    PRESETS.splice(i, 1);
    presetIdx = current === p ? Math.min(i, PRESETS.length - 1) : PRESETS.indexOf(current);
    storeUserPresets();
    whenNative("deleteUserPresetFn", [p.name], reportFailure("deleted", p.name));
  }
  function commitSave() {
    const bar = $("presetBar");
    if (!bar.classList.contains("saving")) return;
    bar.classList.remove("saving");
    const name = $("presetInput").value.trim();
    if (!name) return;
    const data = deepCopy(store.params);
    showPreset(putUserPreset(name, data));
    storeUserPresets();
    whenNative("saveUserPresetFn", [name, data], reportFailure("saved", name));
  }
  var presetListOpen = null;
  function closePresetList(refocus = false) {
    if (!presetListOpen) return;
    presetListOpen.remove();
    document.removeEventListener("pointerdown", onOutsidePresetList, true);
    presetListOpen = null;
    const name = $("presetName");
    if (!name) return;
    name.setAttribute("aria-expanded", "false");
    if (refocus) name.focus();
  }
  function onOutsidePresetList(e) {
    if (presetListOpen && !presetListOpen.contains(e.target) && e.target !== $("presetName")) closePresetList();
  }
  function button(cls, text) {
    const b = document.createElement("span");
    b.className = "action " + cls;
    b.textContent = text;
    b.setAttribute("aria-hidden", "true");
    return b;
  }
  function deleteControl(row, i, rerender) {
    const del = button("preset-delete", "×");
    del.title = "Preset verwijderen";
    del.addEventListener("click", (e) => {
      e.stopPropagation();
      const ask = document.createElement("span");
      ask.className = "preset-confirm";
      ask.textContent = "Verwijderen?";
      const yes = button("preset-confirm-yes", "Ja");
      const no = button("preset-confirm-no", "Nee");
      ask.append(yes, no);
      yes.addEventListener("click", (ev) => {
        ev.stopPropagation();
        deleteUserPreset(i);
        rerender();
      });
      no.addEventListener("click", (ev) => {
        ev.stopPropagation();
        rerender();
      });
      row.classList.add("confirming");
      del.replaceWith(ask);
    });
    return del;
  }
  function togglePresetList() {
    if (presetListOpen) {
      closePresetList();
      return;
    }
    const r = $("presetName").getBoundingClientRect();
    const ov = document.createElement("div");
    ov.id = "presetListOverlay";
    ov.style.left = r.left + "px";
    ov.style.top = r.bottom + 6 + "px";
    ov.style.width = Math.max(220, r.width) + "px";
    const search = document.createElement("input");
    search.className = "preset-search field";
    search.placeholder = "Zoek op naam of soort";
    search.spellcheck = false;
    search.setAttribute("role", "combobox");
    search.setAttribute("aria-label", "Zoek preset");
    search.setAttribute("aria-autocomplete", "list");
    search.setAttribute("aria-expanded", "true");
    search.setAttribute("aria-controls", "presetListItems");
    const items = document.createElement("div");
    items.className = "preset-list-items";
    items.id = "presetListItems";
    items.setAttribute("role", "listbox");
    items.setAttribute("aria-label", "Presets");
    const status = document.createElement("div");
    status.className = "sr-only";
    status.setAttribute("role", "status");
    ov.append(search, items, status);
    const shown = [];
    const rows = [];
    let active = -1;
    const setActive = (at) => {
      active = at;
      rows.forEach((r2, k) => {
        r2.classList.toggle("active", k === at);
        r2.setAttribute("aria-selected", k === at ? "true" : "false");
      });
      if (at >= 0 && rows[at]) {
        search.setAttribute("aria-activedescendant", rows[at].id);
        rows[at].scrollIntoView({ block: "nearest" });
      } else search.removeAttribute("aria-activedescendant");
    };
    const render = () => {
      items.innerHTML = "";
      shown.length = 0;
      rows.length = 0;
      const q = search.value.trim().toLowerCase();
      let lastCat = null;
      PRESETS.forEach((p, i) => {
        const cat = p.category || "Overig";
        if (q && !p.name.toLowerCase().includes(q) && !cat.toLowerCase().includes(q)) return;
        if (cat !== lastCat) {
          const dv = document.createElement("div");
          dv.className = "preset-divider";
          dv.setAttribute("role", "presentation");
          dv.setAttribute("aria-hidden", "true");
          dv.textContent = cat;
          items.appendChild(dv);
          lastCat = cat;
        }
        const row = document.createElement("div");
        row.className = "preset-item" + (i === presetIdx ? " current" : "");
        row.id = "presetOption" + i;
        row.setAttribute("role", "option");
        row.setAttribute("aria-selected", "false");
        const label = document.createElement("span");
        label.className = "preset-item-name";
        label.textContent = p.name;
        row.appendChild(label);
        if (isUserPreset(p)) {
          row.appendChild(deleteControl(row, i, render));
        }
        row.addEventListener("click", () => {
          applyPreset(i);
          closePresetList();
        });
        items.appendChild(row);
        shown.push(i);
        rows.push(row);
      });
      if (!shown.length) {
        const e = document.createElement("div");
        e.className = "preset-empty hint";
        e.setAttribute("role", "presentation");
        e.textContent = "Niets gevonden";
        items.appendChild(e);
      }
      setActive(-1);
    };
    search.addEventListener("input", render);
    let asking = null;
    const ask = () => {
      const i = shown[active];
      const row = rows[active];
      const del = row && row.querySelector(".preset-delete");
      if (!del || !isUserPreset(PRESETS[i])) return false;
      del.click();
      asking = row;
      status.textContent = PRESETS[i].name + " verwijderen? Enter: ja, Escape: nee";
      return true;
    };
    search.addEventListener("keydown", (e) => {
      e.stopPropagation();
      if (asking) {
        const row = asking;
        asking = null;
        const name = row.querySelector(".preset-item-name").textContent;
        if (e.key === "Enter" || e.key === "Escape") e.preventDefault();
        row.querySelector(e.key === "Enter" ? ".preset-confirm-yes" : ".preset-confirm-no").click();
        status.textContent = e.key === "Enter" ? name + " verwijderd" : "";
        if (e.key === "Enter" || e.key === "Escape") return;
      }
      if (e.key === "Delete" && active >= 0) {
        if (ask()) e.preventDefault();
      } else if (e.key === "Enter") {
        e.preventDefault();
        if (shown.length) applyPreset(shown[Math.max(0, active)]);
        closePresetList(true);
      } else if (e.key === "Escape") {
        e.preventDefault();
        closePresetList(true);
      } else if (e.key === "Tab") closePresetList(true);
      else if ((e.key === "ArrowDown" || e.key === "ArrowUp") && shown.length) {
        e.preventDefault();
        const cur = shown.indexOf(presetIdx);
        if (active < 0) setActive(cur >= 0 ? cur : e.key === "ArrowDown" ? 0 : shown.length - 1);
        else setActive(Math.min(shown.length - 1, Math.max(0, active + (e.key === "ArrowDown" ? 1 : -1))));
      } else if ((e.key === "PageDown" || e.key === "PageUp") && shown.length) {
        e.preventDefault();
        setActive(Math.min(shown.length - 1, Math.max(0, Math.max(0, active) + (e.key === "PageDown" ? 10 : -10))));
      }
    });
    search.addEventListener("keyup", (e) => e.stopPropagation());
    render();
    document.body.appendChild(ov);
    presetListOpen = ov;
    $("presetName").setAttribute("aria-expanded", "true");
    search.focus();
    setTimeout(() => document.addEventListener("pointerdown", onOutsidePresetList, true), 0);
  }
  function initPresetBar(theStore, undoRequest) {
    store = theStore;
    requestUndo = undoRequest;
    $("presetPrev").addEventListener("click", () => applyPreset(presetIdx - 1));
    $("presetNext").addEventListener("click", () => applyPreset(presetIdx + 1));
    const name = $("presetName");
    name.addEventListener("click", (e) => {
      e.stopPropagation();
      togglePresetList();
    });
    name.setAttribute("role", "button");
    name.setAttribute("tabindex", "0");
    name.setAttribute("aria-haspopup", "listbox");
    name.setAttribute("aria-expanded", "false");
    name.setAttribute("aria-description", "Presets");
    name.setAttribute("aria-live", "polite");
    name.addEventListener("keydown", (e) => {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      if (e.key !== "Enter" && e.key !== " " && e.key !== "ArrowDown") return;
      e.preventDefault();
      if (!presetListOpen) togglePresetList();
    });
    const input = $("presetInput");
    const bar = $("presetBar");
    $("btnSave").addEventListener("pointerdown", (e) => {
      if (bar.classList.contains("saving")) e.preventDefault();
    });
    $("btnSave").addEventListener("click", () => {
      if (bar.classList.contains("saving")) {
        commitSave();
        return;
      }
      input.value = PRESETS[presetIdx] ? PRESETS[presetIdx].name : "";
      bar.classList.add("saving");
      input.focus();
      input.select();
    });
    input.addEventListener("keydown", (e) => {
      e.stopPropagation();
      if (e.key === "Enter") {
        e.preventDefault();
        commitSave();
        $("btnSave").focus();
      } else if (e.key === "Escape") {
        e.preventDefault();
        bar.classList.remove("saving");
        $("btnSave").focus();
      }
    });
    input.addEventListener("keyup", (e) => e.stopPropagation());
    input.addEventListener("blur", commitSave);
  }

  // WebUI/src/history.js
  function createHistory(first, max) {
    const entries = [deepCopy(first)];
    let index = 0;
    return {
      get length() {
        return entries.length;
      },
      get index() {
        return index;
      },
      canUndo: () => index > 0,
      canRedo: () => index < entries.length - 1,
      // A new entry after the current one; whatever could be redone is dropped, and the oldest beyond `max`.
      record(state) {
        entries.splice(index + 1);
        entries.push(deepCopy(state));
        index = entries.length - 1;
        if (entries.length > max) {
          entries.shift();
          index--;
        }
      },
      // Values the page did not choose (the native side's): written into every entry, so no undo or redo
      // puts an older value back over them.
      adopt(values) {
        entries.forEach((e) => Object.assign(e, deepCopy(values)));
      },
      // The entry to apply after moving back (or forward), or null at the end.
      undo: () => index > 0 ? entries[--index] : null,
      redo: () => index < entries.length - 1 ? entries[++index] : null
    };
  }

  // WebUI/src/undo.js
  var UNDO_DEBOUNCE_MS = 150;
  var HISTORY_MAX = 60;
  function createUndo(store3) {
    const history = createHistory(store3.params, HISTORY_MAX);
    let timer = null;
    const drawButtons = () => {
      const u = $("btnUndo");
      const r = $("btnRedo");
      if (u) {
        u.classList.toggle("dimmed", !history.canUndo());
        u.setAttribute("aria-disabled", String(!history.canUndo()));
      }
      if (r) {
        r.classList.toggle("dimmed", !history.canRedo());
        r.setAttribute("aria-disabled", String(!history.canRedo()));
      }
    };
    const requestUndo3 = () => {
      if (timer) clearTimeout(timer);
      timer = setTimeout(() => {
        timer = null;
        history.record(store3.params);
        drawButtons();
      }, UNDO_DEBOUNCE_MS);
    };
    store3.subscribe("*", (ids, change) => {
      if (change.undo) requestUndo3();
      if (change.kind === "host") {
        const values = {};
        ids.forEach((id) => values[id] = store3.get(id));
        history.adopt(values);
      }
    });
    const step = (entry) => {
      if (entry) store3.apply(entry);
      drawButtons();
    };
    const undo2 = () => step(history.undo());
    const redo = () => step(history.redo());
    return {
      history,
      requestUndo: requestUndo3,
      undo: undo2,
      redo,
      initButtons() {
        $("btnUndo").addEventListener("click", undo2);
        $("btnRedo").addEventListener("click", redo);
        drawButtons();
      }
    };
  }

  // WebUI/src/follow.js
  var QUIET_MS = 300;
  var RETRY_MS = 100;
  var NO_FRAME_MS = 250;
  var CABLE_POLL_MS = 1e3;
  function followNative(store3) {
    const b = bridge();
    if (!b || typeof b.onParamChange !== "function") return;
    const pushedAt = /* @__PURE__ */ new Map();
    store3.subscribe("*", (ids, change) => {
      if (change.kind === "host") return;
      const t = performance.now();
      (change.kind === "apply" ? Object.keys(store3.params) : ids).forEach((id) => pushedAt.set(id, t));
    });
    const marked = /* @__PURE__ */ new Set();
    let frame = null;
    let late = null;
    let retry = null;
    const schedule = () => {
      if (frame !== null) return;
      frame = requestAnimationFrame(flush);
      late = setTimeout(flush, NO_FRAME_MS);
    };
    function flush() {
      cancelAnimationFrame(frame);
      clearTimeout(late);
      frame = null;
      const t = performance.now();
      const changed = {};
      let waiting = false;
      marked.forEach((id) => {
        if (store3.isHeld(id) || t - (pushedAt.get(id) ?? -Infinity) < QUIET_MS) {
          waiting = true;
          return;
        }
        marked.delete(id);
        if (b.nativeMatches(id, store3.get(id))) return;
        const v = b.readParam(id);
        if (v !== void 0) changed[id] = v;
      });
      store3.adopt(changed);
      if (waiting && retry === null)
        retry = setTimeout(() => {
          retry = null;
          schedule();
        }, RETRY_MS);
    }
    b.onParamChange((id) => {
      if (!(id in store3.params)) return;
      marked.add(id);
      schedule();
    });
    if (typeof b.getPatchConnectionsFn !== "function") return;
    let asking = false;
    setInterval(() => {
      if (asking || document.hidden) return;
      const before = cableChangeCount();
      const p = callNative("getPatchConnectionsFn");
      if (!p || typeof p.then !== "function") return;
      asking = true;
      p.then((list) => {
        if (cableChangeCount() === before) adoptNativeCables(list);
      }).catch(() => {
      }).finally(() => asking = false);
    }, CABLE_POLL_MS);
  }

  // WebUI/src/ab.js
  var abSlots = [null, null];
  var abSlot = 0;
  function drawAbButtons() {
    ["abSlotA", "abSlotB"].forEach((id, i) => {
      const b = $(id);
      if (!b) return;
      const letter = i === 0 ? "A" : "B";
      b.classList.toggle("on", i === abSlot);
      b.setAttribute("aria-pressed", i === abSlot ? "true" : "false");
      b.setAttribute("aria-label", "Slot " + letter);
      b.title = i === abSlot ? "Je zit in " + letter : "Naar " + letter;
    });
    document.documentElement.classList.toggle("slot-b", abSlot === 1);
  }
  function selectAbSlot(store3, i, requestUndo3) {
    if (i === abSlot) return;
    const capture = () => ({ params: deepCopy(store3.params), presetIdx: currentPreset(), cables: cables() });
    abSlots[abSlot] = capture();
    if (!abSlots[i]) abSlots[i] = capture();
    abSlot = i;
    const s = abSlots[i];
    clearAllPatches();
    store3.apply(s.params);
    showPreset(s.presetIdx);
    s.cables.forEach(([a, b]) => connectPatch(a, b));
    refreshJackVisuals();
    drawAbButtons();
    redrawCables();
    requestUndo3();
  }
  function initAbSlots(store3, requestUndo3) {
    $("abSlotA").addEventListener("click", () => selectAbSlot(store3, 0, requestUndo3));
    $("abSlotB").addEventListener("click", () => selectAbSlot(store3, 1, requestUndo3));
    drawAbButtons();
  }

  // WebUI/src/graphs/response.js
  var FS = 44100;
  var EQ_BUTTERWORTH_Q = {
    1: [0.70711],
    2: [0.5412, 1.30656],
    3: [0.51764, 0.70711, 1.93185],
    4: [0.5098, 0.60134, 0.89998, 2.56292]
  };
  var EQ_BANDS = [
    { label: "L", passLabel: "HP", f: "eqLowFreq", g: "eqLowGain", q: "eqLowQ", type: "eqLowType", pass: "highpass", slope: "eqLowSlope" },
    { label: "LM", f: "eqLowMidFreq", g: "eqLowMidGain", q: "eqLowMidQ" },
    { label: "HM", f: "eqHiMidFreq", g: "eqHiMidGain", q: "eqHiMidQ" },
    { label: "H", passLabel: "LP", f: "eqHighFreq", g: "eqHighGain", q: "eqHighQ", type: "eqHighType", pass: "lowpass", slope: "eqHighSlope" }
  ];
  var EQ_PARAMS = EQ_BANDS.flatMap((b) => [b.f, b.g, b.q, b.type, b.slope].filter(Boolean));
  function biquad(type, f0, Q, gain) {
    const w0 = 2 * Math.PI * f0 / FS;
    const cw = Math.cos(w0);
    const alpha = Math.sin(w0) / (2 * Q);
    const A = Math.pow(10, gain / 40);
    const sA = 2 * Math.sqrt(A) * alpha;
    switch (type) {
      case "lowpass":
        return [(1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha];
      case "highpass":
        return [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha];
      case "bandpass":
        return [alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha];
      case "peak":
        return [1 + alpha * A, -2 * cw, 1 - alpha * A, 1 + alpha / A, -2 * cw, 1 - alpha / A];
      case "lowshelf":
        return [
          A * (A + 1 - (A - 1) * cw + sA),
          2 * A * (A - 1 - (A + 1) * cw),
          A * (A + 1 - (A - 1) * cw - sA),
          A + 1 + (A - 1) * cw + sA,
          -2 * (A - 1 + (A + 1) * cw),
          A + 1 + (A - 1) * cw - sA
        ];
      default:
        return [
          A * (A + 1 + (A - 1) * cw + sA),
          -2 * A * (A - 1 + (A + 1) * cw),
          A * (A + 1 + (A - 1) * cw - sA),
          A + 1 - (A - 1) * cw + sA,
          2 * (A - 1 - (A + 1) * cw),
          A + 1 - (A - 1) * cw - sA
        ];
    }
  }
  function magDb(c, f) {
    const w = 2 * Math.PI * f / FS;
    const c1 = Math.cos(w), s1 = Math.sin(w), c2 = Math.cos(2 * w), s2 = Math.sin(2 * w);
    const br = c[0] + c[1] * c1 + c[2] * c2, bi = -(c[1] * s1 + c[2] * s2);
    const ar = c[3] + c[4] * c1 + c[5] * c2, ai = -(c[4] * s1 + c[5] * s2);
    const den = Math.max(Math.hypot(ar, ai), 1e-9);
    return 20 * Math.log10(Math.max(Math.hypot(br, bi) / den, 1e-12));
  }
  var gx = (f) => Math.log2(f / 20) / Math.log2(1e3) * 1e3;
  var gy = (db) => 130 - db / 24 * 130;
  var isPass = (params, band) => !!band.type && params[band.type] === band.pass;
  function eqSections(params) {
    const secs = [];
    EQ_BANDS.forEach((b, i) => {
      if (!b.type) {
        secs.push(biquad("peak", params[b.f], params[b.q], params[b.g]));
      } else if (isPass(params, b)) {
        const n = clamp(Math.round(params[b.slope] / 12), 1, 4);
        EQ_BUTTERWORTH_Q[n].forEach((q, k) => {
          const qq = k === n - 1 ? q * (params[b.q] / 0.70711) : q;
          secs.push(biquad(b.pass, params[b.f], clamp(qq, 0.05, 40), 0));
        });
      } else {
        secs.push(biquad(i === 0 ? "lowshelf" : "highshelf", params[b.f], params[b.q], params[b.g]));
      }
    });
    return secs;
  }
  var eqResponse = (sections, f) => sections.reduce((db, c) => db + magDb(c, f), 0);
  var distQ = (res) => 0.5 + clamp(res, 0, 10) / 10 * 9.5;
  var fmtFreq = (f) => f >= 1e3 ? (f / 1e3).toFixed(1) + "k" : String(Math.round(f));

  // WebUI/src/graphs/graphs.js
  function buildGraphSvg(host, verticals) {
    host.innerHTML = "";
    const svg = svgEl("svg", { class: "eq-svg", viewBox: "0 0 1000 260", preserveAspectRatio: "none" });
    const grid = svgEl("g", { class: "eq-grid" });
    [-24, -12, 0, 12, 24].forEach(
      (db) => grid.appendChild(svgEl("line", { x1: 0, x2: 1e3, y1: gy(db), y2: gy(db), class: db === 0 ? "zero" : "" }))
    );
    verticals.forEach((f) => grid.appendChild(svgEl("line", { x1: gx(f), x2: gx(f), y1: 0, y2: 260 })));
    const fill = svgEl("path", { class: "eq-fill" });
    const curve = svgEl("path", { class: "eq-curve" });
    svg.append(grid, fill, curve);
    host.appendChild(svg);
    return { svg, fill, curve };
  }
  function drawCurve(g, count, response) {
    const pts = [];
    for (let i = 0; i <= count; i++) {
      const f = 20 * Math.pow(1e3, i / count);
      pts.push([gx(f), gy(clamp(response(f), -24, 24))]);
    }
    const line = pts.map(([x, y], i) => (i ? "L" : "M") + x.toFixed(1) + " " + y.toFixed(1)).join(" ");
    g.curve.setAttribute("d", line);
    g.fill.setAttribute("d", line + ` L ${pts[pts.length - 1][0].toFixed(1)} ${gy(0)} L ${pts[0][0].toFixed(1)} ${gy(0)} Z`);
  }
  function makeNode(svg, cls, label, name) {
    const g = svgEl("g", {
      class: "eq-node " + cls,
      tabindex: 0,
      role: "slider",
      "aria-label": name,
      "aria-valuemin": 20,
      "aria-valuemax": 2e4
    });
    g.appendChild(svgEl("circle", { class: "hit", r: 20 }));
    g.appendChild(svgEl("circle", { class: "dot", r: 8 }));
    const t = svgEl("text", { y: 3 });
    t.textContent = label;
    g.appendChild(t);
    svg.appendChild(g);
    return g;
  }
  function placeNode(g, svg, x, y) {
    const r = svg.getBoundingClientRect();
    const sx = r.width ? r.width / 1e3 : 1;
    const sy = r.height ? r.height / 260 : 1;
    g.setAttribute("transform", `translate(${x.toFixed(2)} ${y.toFixed(2)}) scale(${(1 / sx).toFixed(4)} ${(1 / sy).toFixed(4)})`);
  }
  function bindNode(node, svg, readout, gestures, end, store3) {
    const hold = store3.hold;
    const show2 = () => {
      if (readout) readout.textContent = gestures.readout();
    };
    const busy = () => node.classList.contains("dragging") || node.matches(":focus-visible");
    node.addEventListener("pointerenter", show2);
    node.addEventListener("pointerleave", () => {
      if (readout && !busy()) readout.textContent = "";
    });
    const burst = keyBurst(store3, end);
    node.addEventListener("focus", show2);
    node.addEventListener("blur", () => {
      burst.finish();
      if (readout && !node.classList.contains("dragging")) readout.textContent = "";
    });
    node.addEventListener("keydown", (e) => {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      if (e.key === "Delete" || e.key === "Backspace") {
        e.preventDefault();
        burst.finish();
        gestures.reset();
      } else {
        const params = gestures.params();
        const before = params.map((id) => store3.get(id));
        if (!gestures.key(e.key, e.shiftKey)) return;
        e.preventDefault();
        if (params.some((id, i) => store3.get(id) !== before[i])) burst.touch(params);
      }
      show2();
    });
    let st = null;
    node.addEventListener("pointerdown", (e) => {
      e.preventDefault();
      e.stopPropagation();
      try {
        node.setPointerCapture(e.pointerId);
      } catch (err) {
      }
      if (st) st.release();
      st = { id: e.pointerId, x: e.clientX, y: e.clientY, s: gestures.start(), release: hold(gestures.params()) };
      node.classList.add("dragging");
    });
    node.addEventListener("pointermove", (e) => {
      if (!st || st.id !== e.pointerId) return;
      const r = svg.getBoundingClientRect();
      const k = e.shiftKey ? 4 : 1;
      gestures.move(st.s, (e.clientX - st.x) * 1e3 / (r.width || 1) / k, (e.clientY - st.y) * 260 / (r.height || 1) / k);
      show2();
    });
    const release = (e) => {
      if (!st || st.id !== e.pointerId) return;
      st.release();
      st = null;
      node.classList.remove("dragging");
      end();
    };
    node.addEventListener("pointerup", release);
    node.addEventListener("pointercancel", release);
    node.addEventListener(
      "wheel",
      (e) => {
        e.preventDefault();
        gestures.wheel(e.deltaY > 0 ? -1 : 1, e.shiftKey);
        show2();
      },
      { passive: false }
    );
    node.addEventListener("dblclick", (e) => {
      e.preventDefault();
      gestures.reset();
    });
  }
  var dragFreq = (f0, dx) => clamp(f0 * Math.pow(2, dx / 1e3 * Math.log2(1e3)), 20, 2e4);
  var keyFreq = (f, dir, fine) => clamp(f * Math.pow(2, dir / (fine ? 48 : 12)), 20, 2e4);
  var keyQ = (q, dir, fine, max) => clamp(q * (1 + (fine ? 0.02 : 0.1) * dir), 0.2, max);
  function buildEQGraph(store3, requestUndo3) {
    const params = store3.params;
    const host = $("eqGraph");
    const g = buildGraphSvg(host, [50, 100, 200, 500, 1e3, 2e3, 5e3, 1e4]);
    const readout = $("eqReadout");
    const nodeReadouts = [];
    const nodes = EQ_BANDS.map((b, i) => {
      const node = makeNode(g.svg, "band-" + i, b.label, NODE_NAMES[b.f]);
      bindNode(
        node,
        g.svg,
        readout,
        {
          readout: nodeReadouts[i] = () => {
            const pass = isPass(params, b);
            const parts = [pass ? b.passLabel : b.label, fmtFreq(params[b.f]) + "Hz"];
            if (!pass) parts.push((params[b.g] >= 0 ? "+" : "") + params[b.g].toFixed(1) + "dB");
            parts.push("Q " + Number(params[b.q]).toFixed(2));
            return parts.join("  ");
          },
          start: () => ({ f: params[b.f], v: isPass(params, b) ? params[b.q] : params[b.g] }),
          params: () => [b.f, b.q, b.g],
          move: (s, dx, dy) => {
            store3.set(b.f, dragFreq(s.f, dx));
            if (isPass(params, b)) store3.set(b.q, clamp(s.v - dy / 130 * 6, 0.2, 12));
            else store3.set(b.g, clamp(s.v - dy / 130 * 24, -24, 24));
          },
          wheel: (dir, fine) => store3.set(b.q, keyQ(params[b.q], dir, fine, 24), { undo: true }),
          reset: () => isPass(params, b) ? store3.set(b.q, 0.707, { undo: true }) : store3.set(b.g, 0, { undo: true }),
          // Left/Right the frequency, Up/Down the gain (the Q in pass mode, as a drag), Page Up/Down the Q
          key: (key, fine) => {
            const dir = arrowDir(key);
            if (key === "ArrowLeft" || key === "ArrowRight") store3.set(b.f, keyFreq(params[b.f], dir, fine));
            else if (dir && isPass(params, b)) store3.set(b.q, keyQ(params[b.q], dir, fine, 12));
            else if (dir) store3.set(b.g, clamp(params[b.g] + dir * (fine ? 0.1 : 0.5), -24, 24));
            else if (key === "PageUp" || key === "PageDown") store3.set(b.q, keyQ(params[b.q], key === "PageUp" ? 1 : -1, fine, 24));
            else return false;
            return true;
          }
        },
        requestUndo3,
        store3
      );
      return node;
    });
    const redraw = () => {
      const secs = eqSections(params);
      drawCurve(g, 150, (f) => eqResponse(secs, f));
      EQ_BANDS.forEach((b, i) => {
        const pass = isPass(params, b);
        nodes[i].classList.toggle("pass", pass);
        nodes[i].querySelector("text").textContent = pass ? b.passLabel : b.label;
        placeNode(nodes[i], g.svg, gx(clamp(params[b.f], 20, 2e4)), pass ? gy(0) : gy(clamp(params[b.g], -24, 24)));
        nodes[i].setAttribute("aria-valuenow", String(Math.round(params[b.f])));
        nodes[i].setAttribute("aria-valuetext", nodeReadouts[i]());
      });
      const lc = $("eqLowSlopeCombo");
      const hc = $("eqHighSlopeCombo");
      if (lc) lc.classList.toggle("dimmed", params.eqLowType !== "highpass");
      if (hc) hc.classList.toggle("dimmed", params.eqHighType !== "lowpass");
    };
    store3.subscribe(EQ_PARAMS, redraw);
    redraw();
    if (window.ResizeObserver) new ResizeObserver(redraw).observe(host);
  }
  var DIST_PARAMS = ["distFilterFreq", "distFilterRes", "distFilterType", "distFilterOn"];
  function buildDistFilterGraph(store3, requestUndo3) {
    const params = store3.params;
    const host = $("distFilterGraph");
    const g = buildGraphSvg(host, [100, 500, 1e3, 5e3, 1e4]);
    const label = () => ({ lowpass: "LP", bandpass: "BP", highpass: "HP" })[params.distFilterType] || "LP";
    const node = makeNode(g.svg, "dist-filter-node", "LP", NODE_NAMES.distFilterFreq);
    const readoutText = () => [label(), fmtFreq(params.distFilterFreq) + "Hz", "Q " + distQ(params.distFilterRes).toFixed(2)].join("  ");
    bindNode(
      node,
      g.svg,
      $("distFilterReadout"),
      {
        readout: readoutText,
        start: () => ({ f: params.distFilterFreq, r: params.distFilterRes }),
        params: () => ["distFilterFreq", "distFilterRes"],
        move: (s, dx, dy) => {
          store3.set("distFilterFreq", dragFreq(s.f, dx));
          store3.set("distFilterRes", clamp(s.r - dy / 130 * 10, 0, 10));
        },
        wheel: (dir, fine) => store3.set("distFilterRes", clamp(params.distFilterRes + (fine ? 0.05 : 0.3) * dir, 0, 10), { undo: true }),
        reset: () => store3.set("distFilterRes", 0, { undo: true }),
        // Left/Right the frequency; Up/Down the resonance (as a drag), Page Up/Down in larger steps
        key: (key, fine) => {
          const dir = arrowDir(key);
          const res = (d) => store3.set("distFilterRes", clamp(params.distFilterRes + d, 0, 10));
          if (key === "ArrowLeft" || key === "ArrowRight") store3.set("distFilterFreq", keyFreq(params.distFilterFreq, dir, fine));
          else if (dir) res(dir * (fine ? 0.05 : 0.3));
          else if (key === "PageUp" || key === "PageDown") res((key === "PageUp" ? 1 : -1) * (fine ? 0.3 : 1));
          else return false;
          return true;
        }
      },
      requestUndo3,
      store3
    );
    const redraw = () => {
      const c = biquad(params.distFilterType, params.distFilterFreq, distQ(params.distFilterRes), 0);
      drawCurve(g, 100, (f2) => magDb(c, f2));
      node.querySelector("text").textContent = label();
      const f = clamp(params.distFilterFreq, 20, 2e4);
      placeNode(node, g.svg, gx(f), gy(clamp(magDb(c, f), -24, 24)));
      g.svg.classList.toggle("off", !params.distFilterOn);
      node.setAttribute("aria-valuenow", String(Math.round(params.distFilterFreq)));
      node.setAttribute("aria-valuetext", readoutText());
    };
    store3.subscribe(DIST_PARAMS, redraw);
    redraw();
    if (window.ResizeObserver) new ResizeObserver(redraw).observe(host);
  }

  // WebUI/src/preview/preview.js
  var WORKLET_URL = "preview/worklet.js";
  var WASM_URL = "preview/myrtone.wasm";
  function missingFeature() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.compile !== "function") return "no WebAssembly";
    if (typeof AudioContext !== "function") return "no Web Audio";
    if (typeof AudioWorkletNode !== "function") return "no AudioWorklet (it needs a secure context: https or localhost)";
    return "";
  }
  async function compileModule(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status}`);
    if (WebAssembly.compileStreaming && (response.headers.get("Content-Type") || "").startsWith("application/wasm")) {
      return WebAssembly.compileStreaming(response);
    }
    return WebAssembly.compile(await response.arrayBuffer());
  }
  function createPreview(store3, cables2) {
    const missing = missingFeature();
    if (missing) console.log("Myrtone: the browser preview stays silent - " + missing);
    let context = null;
    let node = null;
    let failed = false;
    const backlog = [];
    function post(msg) {
      if (node) node.port.postMessage(msg);
      else if (context && !failed && (msg.type === "noteOn" || msg.type === "noteOff")) backlog.push(msg);
    }
    async function load() {
      try {
        const [module] = await Promise.all([compileModule(WASM_URL), context.audioWorklet.addModule(WORKLET_URL)]);
        const engineNode = new AudioWorkletNode(context, "myrtone-engine", {
          numberOfInputs: 0,
          numberOfOutputs: 1,
          outputChannelCount: [2],
          processorOptions: { module }
        });
        await new Promise((resolve, reject) => {
          engineNode.port.onmessage = (e) => {
            if (e.data && e.data.type === "ready") resolve();
            else if (e.data && e.data.type === "error") reject(new Error(e.data.message));
          };
        });
        engineNode.port.onmessage = null;
        node = engineNode;
        post({ type: "params", values: Object.assign({}, store3.params) });
        post({ type: "clearPatches" });
        cables2().forEach(([source, target]) => post({ type: "connect", source, target }));
        backlog.splice(0).forEach(post);
        node.connect(context.destination);
      } catch (e) {
        failed = true;
        backlog.length = 0;
        console.error("Myrtone: the browser preview failed -", e);
      }
    }
    store3.subscribe("*", (ids, change) => {
      if (!node) return;
      const values = {};
      (change.kind === "apply" ? Object.keys(store3.params) : ids).forEach((id) => values[id] = store3.get(id));
      post({ type: "params", values });
    });
    return {
      // The power button's state: on starts (the first time) or resumes the audio, off suspends it.
      setRunning(on) {
        if (missing || failed) return;
        if (on && !context) {
          context = new AudioContext({ latencyHint: "interactive" });
          load();
        } else if (context) {
          (on ? context.resume() : context.suspend()).catch(() => {
          });
        }
      },
      noteOn: (note, velocity) => post({ type: "noteOn", note, velocity }),
      noteOff: (note) => post({ type: "noteOff", note }),
      connect: (source, target) => post({ type: "connect", source, target }),
      disconnect: (source, target) => post({ type: "disconnect", source, target }),
      // for tests and debugging
      get context() {
        return context;
      },
      get ready() {
        return !!node;
      }
    };
  }

  // WebUI/src/main.js
  var store2 = createStore(STARTING_PARAMS);
  var undo = createUndo(store2);
  var requestUndo2 = undo.requestUndo;
  pushChangesToNative(store2);
  onNoteStart(() => {
    if (!previewRunning()) setPreview(true);
  });
  var preview = RUNNING_IN_PLUGIN ? null : createPreview(store2, cables);
  if (preview) {
    onPreviewChange((on) => preview.setRunning(on));
    onNoteStart((note, velocity) => preview.noteOn(note, velocity));
    onNoteEnd((note) => preview.noteOff(note));
    onCableChange((connected, source, target) => connected ? preview.connect(source, target) : preview.disconnect(source, target));
  }
  function initTopBar() {
    initPresetBar(store2, requestUndo2);
    undo.initButtons();
    initAbSlots(store2, requestUndo2);
    initPowerButton();
    $("btnMenu").addEventListener("click", toggleMenuOverlay);
  }
  function runStep(name, fn) {
    try {
      fn();
    } catch (e) {
      console.error("Myrtone: " + name + " failed -", e);
    }
  }
  function init() {
    [
      ["initZoomControl", initZoomControl],
      ["initPanicButton", initPanicButton],
      ["initKnobsAndSliders", () => initKnobsAndSliders(store2, requestUndo2)],
      ["initButtonGroups", () => initButtonGroups(store2)],
      ["initToggleButtons", () => initToggleButtons(store2)],
      ["initDivisionSelects", () => initDivisionSelects(store2)],
      [
        "nameControls",
        () => {
          labelPanels();
          nameControls();
        }
      ],
      ["initXYPad", () => initXYPad(store2, requestUndo2)],
      ["initBpmDisplay", () => initBpmDisplay(store2, requestUndo2)],
      ["initPatchBay", initPatchBay],
      ["buildKeyboard", buildKeyboard],
      ["initTopBar", initTopBar],
      ["buildEQGraph", () => buildEQGraph(store2, requestUndo2)],
      ["buildDistFilterGraph", () => buildDistFilterGraph(store2, requestUndo2)],
      ["renderVersionCorner", renderVersionCorner],
      ["adoptPluginVersion", adoptPluginVersion],
      ["loadUserPresets", loadUserPresets]
    ].forEach(([name, fn]) => runStep(name, fn));
    setTimeout(announceUpdateIfAny, 2500);
    setTimeout(announceUpdateIfAny, 9e3);
    const shortcuts = { undo: undo.undo, redo: undo.redo };
    if (!RUNNING_IN_PLUGIN) {
      bindComputerKeyboard(shortcuts);
      return;
    }
    if (!bridge()) return;
    whenNative("isStandaloneFn", [], (standalone) => {
      if (standalone === true) bindComputerKeyboard(shortcuts);
      else installHostFocusRelease();
    });
    whenNative("getAllParamsFn", [], (set) => {
      store2.apply(set);
      undo.history.adopt(set);
    });
    whenNative("getPatchConnectionsFn", [], restorePatchesFromNative);
    followNative(store2);
  }
  window.myrtone = Object.freeze({
    RUNNING_IN_PLUGIN,
    params: store2.params,
    KNOB_DISPLAY,
    PRESETS,
    formatKnobValue,
    parseTypedKnobValue,
    valueToPos,
    posToValue,
    arcPath,
    setParam: (id, value, recordUndo) => store2.set(id, value, { undo: !!recordUndo }),
    applySnapshot: (set) => store2.apply(set),
    applyPreset,
    get patchConnections() {
      return cables();
    },
    get historyLength() {
      return undo.history.length;
    },
    get historyIdx() {
      return undo.history.index;
    },
    preview
  });
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", init);
  else init();
})();
