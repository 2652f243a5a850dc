// The response curves the graphs draw: audio-EQ-cookbook biquads evaluated at 44100 Hz, the EQ's
// sections from a parameter set, and the graphs' coordinates. No document needed.
import { clamp } from "../core/util.js";

export const FS = 44100;
export const EQ_BUTTERWORTH_Q = {
  1: [0.70711],
  2: [0.5412, 1.30656],
  3: [0.51764, 0.70711, 1.93185],
  4: [0.5098, 0.60134, 0.89998, 2.56292],
};
// prettier-ignore
export const EQ_BANDS = [
  { label: "L", passLabel: "HP", f: "eqLowFreq", g: "eqLowGain", q: "eqLowQ", type: "eqLowType", pass: "highpass", slope: "eqLowSlope" },
  { label: "LM", f: "eqLowMidFreq", g: "eqLowMidGain", q: "eqLowMidQ" },
  { label: "HM", f: "eqHiMidFreq", g: "eqHiMidGain", q: "eqHiMidQ" },
  { label: "H", passLabel: "LP", f: "eqHighFreq", g: "eqHighGain", q: "eqHighQ", type: "eqHighType", pass: "lowpass", slope: "eqHighSlope" },
];
// Every parameter the EQ graph draws.
export const EQ_PARAMS = EQ_BANDS.flatMap((b) => [b.f, b.g, b.q, b.type, b.slope].filter(Boolean));

// [b0, b1, b2, a0, a1, a2] of one section.
export function biquad(type, f0, Q, gain) {
  const w0 = (2 * Math.PI * f0) / FS;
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
        A + 1 + (A - 1) * cw - sA,
      ];
    default: // highshelf
      return [
        A * (A + 1 + (A - 1) * cw + sA),
        -2 * A * (A - 1 + (A + 1) * cw),
        A * (A + 1 + (A - 1) * cw - sA),
        A + 1 - (A - 1) * cw + sA,
        2 * (A - 1 - (A + 1) * cw),
        A + 1 - (A - 1) * cw - sA,
      ];
  }
}
// Magnitude in dB at f (denominator floored at 1e-9).
export function magDb(c, f) {
  const w = (2 * Math.PI * f) / FS;
  const c1 = Math.cos(w),
    s1 = Math.sin(w),
    c2 = Math.cos(2 * w),
    s2 = Math.sin(2 * w);
  const br = c[0] + c[1] * c1 + c[2] * c2,
    bi = -(c[1] * s1 + c[2] * s2);
  const ar = c[3] + c[4] * c1 + c[5] * c2,
    ai = -(c[4] * s1 + c[5] * s2);
  const den = Math.max(Math.hypot(ar, ai), 1e-9);
  return 20 * Math.log10(Math.max(Math.hypot(br, bi) / den, 1e-12));
}
export const gx = (f) => (Math.log2(f / 20) / Math.log2(1000)) * 1000;
export const gy = (db) => 130 - (db / 24) * 130;
export const isPass = (params, band) => !!band.type && params[band.type] === band.pass;

// The EQ's sections for a parameter set: outer bands as shelves or as cascades of pass sections.
export function eqSections(params) {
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
// Total EQ response in dB at f.
export const eqResponse = (sections, f) => sections.reduce((db, c) => db + magDb(c, f), 0);

export const distQ = (res) => 0.5 + (clamp(res, 0, 10) / 10) * 9.5;
// Frequency as the readouts write it: "2.5k" from 1000 Hz up, else whole hertz.
export const fmtFreq = (f) => (f >= 1000 ? (f / 1000).toFixed(1) + "k" : String(Math.round(f)));
