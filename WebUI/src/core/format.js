// How a control reads: the display table, the reading text, typed entry, and the control's travel.
// A control is anything with the markup's data set, { dataset: { param, log, step, center } }; its range and
// default are its parameter's (param-facts.js).
import { clamp } from "./util.js";
import { PARAMS } from "../../param-facts.js";

const sq = (x) => x * x;
const RES_Q0 = 0.7071;
const RES_Q1 = 28;

// parameter → { unit, decimals, and either scale or the inverse pair to/from }
export const KNOB_DISPLAY = {};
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
  from: (d) => Math.sqrt(Math.max(0, (d - RES_Q0) / (RES_Q1 - RES_Q0))) * 10,
});
display(["lfo1Amount", "lfo2Amount", "distDrive", "reverbSize"], { unit: "%", decimals: 0, scale: 10 });
display(["distTone"], { unit: " Hz", decimals: 0, to: (v) => 400 + (v / 10) * 11600, from: (d) => ((d - 400) / 11600) * 10 });
// prettier-ignore
display(["distMix", "chorusMix", "flangerFeedback", "flangerMix", "delayFeedback", "delayMix", "reverbMix", "reverbWidth", "modWheel",
  "pitchWheel"], { unit: "%", decimals: 0, scale: 100 });
display(["chorusDepth"], { unit: " ms", decimals: 2, scale: 5 });
display(["flangerDepth"], { unit: " ms", decimals: 2, scale: 3 });
display(["delayTime", "reverbDecay"], { unit: " ms", decimals: 0, scale: 1000 });
display(["reverbPreDelay"], { unit: " ms", decimals: 0 });

export function ctlInfo(el) {
  const d = el.dataset;
  const p = PARAMS[d.param];
  return {
    param: d.param,
    min: p.min,
    max: p.max,
    def: p.default,
    log: d.log === "true",
    step: d.step !== undefined ? parseFloat(d.step) : 0,
    center: d.center === "true",
  };
}
export function valueToPos(el, v) {
  const c = ctlInfo(el);
  if (c.log) return (Math.log(v) - Math.log(c.min)) / (Math.log(c.max) - Math.log(c.min));
  return (v - c.min) / (c.max - c.min);
}
export function posToValue(el, p) {
  const c = ctlInfo(el);
  p = clamp(p, 0, 1);
  let v = c.log ? Math.exp(Math.log(c.min) + p * (Math.log(c.max) - Math.log(c.min))) : c.min + p * (c.max - c.min);
  if (c.step > 0) v = parseFloat((Math.round(v / c.step) * c.step).toFixed(10));
  return v;
}
export function shownValue(param, v) {
  const d = KNOB_DISPLAY[param];
  if (!d) return v;
  if (d.to) return d.to(v);
  return v * (d.scale || 1);
}
export function fromShown(param, s) {
  const d = KNOB_DISPLAY[param];
  if (!d) return s;
  if (d.from) return d.from(s);
  return s / (d.scale || 1);
}
export function readingDecimals(el, shown) {
  const d = KNOB_DISPLAY[el.dataset.param];
  if (d && d.decimals !== undefined) return d.decimals;
  const step = el.dataset.step !== undefined ? parseFloat(el.dataset.step) : 0;
  return step >= 1 || Number.isInteger(shown) ? 0 : 2;
}
function fullNumber(x) {
  return String(parseFloat(x.toPrecision(12)));
}
// The reading under a knob; `bare`: without the unit, and in full for kHz and s readings (the typing field).
export function formatKnobValue(el, value, bare) {
  const param = el.dataset.param;
  const d = KNOB_DISPLAY[param];
  const unit = d ? d.unit : "";
  const shown = shownValue(param, value);
  if (unit === " Hz" && Math.abs(shown) >= 1000) {
    if (bare) return fullNumber(shown);
    return (shown / 1000).toFixed(Math.abs(shown) >= 10000 ? 1 : 2) + " kHz";
  }
  if (unit === " ms" && Math.abs(shown) >= 1000) {
    if (bare) return fullNumber(shown);
    return (shown / 1000).toFixed(2) + " s";
  }
  const dec = readingDecimals(el, shown);
  let text = shown.toFixed(dec);
  if (dec > 0) text = text.replace(/0+$/, "").replace(/\.$/, "");
  if (parseFloat(text) === 0) text = text.replace(/^-/, "");
  return bare ? text : text + unit;
}
// A typed reading back to a stored value, clamped to the control's range; undefined when it is no number.
export function parseTypedKnobValue(el, text) {
  const t = String(text == null ? "" : text)
    .trim()
    .toLowerCase()
    .replace(",", ".")
    .replace(/\u2212/g, "-");
  if (!t) return undefined;
  const m = /^([+-]?(?:\d+(?:\.\d+)?|\.\d+))(?:\s*(k))?$/.exec(t);
  if (!m) return undefined;
  let n = parseFloat(m[1]);
  if (m[2]) n *= 1000;
  const c = ctlInfo(el);
  const v = fromShown(c.param, n);
  if (!Number.isFinite(v)) return undefined;
  return clamp(v, c.min, c.max);
}
