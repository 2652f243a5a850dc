// Display formatting and typed entry, without a browser: a control is its data set.
import { test } from "node:test";
import assert from "node:assert/strict";
import { KNOB_DISPLAY, formatKnobValue, parseTypedKnobValue, posToValue, valueToPos } from "../../../WebUI/src/core/format.js";

// its range comes from its parameter
const ctl = (param, extra = {}) => ({ dataset: { param, ...extra } });

test("readings: units, decimals, kHz and s, trailing zeros, no minus zero", () => {
  const cases = [
    [ctl("glide"), 5, "375 ms"],
    [ctl("filterResonance"), 0, "0.71 Q"],
    [ctl("filterResonance"), 10, "28 Q"],
    [ctl("distTone"), 7, "8.52 kHz"],
    [ctl("reverbDecay"), 1.72, "1.72 s"],
    [ctl("chorusDepth"), 0.3, "1.5 ms"],
    [ctl("filterCutoff"), 2000, "2.00 kHz"],
    [ctl("filterCutoff"), 12000, "12.0 kHz"],
    [ctl("masterVolume"), -0.01, "0 dB"],
    [ctl("fmAmount"), 1, "200 Hz"],
    [ctl("reverbWidth"), 0.5, "50%"],
    [ctl("mixOsc1"), 2.5, "2.5"],
    [ctl("osc1Voices", { step: "1" }), 3, "3"],
  ];
  for (const [c, v, text] of cases) assert.equal(formatKnobValue(c, v, false), text, `${c.dataset.param} at ${v}`);
  assert.equal(formatKnobValue(ctl("filterCutoff"), 2000, true), "2000", "the bare form is the full number");
});

test("typed entry: k suffix, comma, clamping, text with a unit or two numbers refused", () => {
  const cut = ctl("filterCutoff");
  const mix = ctl("mixOsc1");
  const time = ctl("delayTime");
  const cases = [
    [cut, "2k", 2000],
    [cut, " 2 K ", 2000],
    [mix, "2,5", 2.5],
    [mix, "-5", 0],
    [mix, "\u22125", 0],
    [mix, ".5", 0.5],
    [mix, "12", 10],
    [time, "450", 0.45],
    [time, "200 ms", undefined],
    [mix, "5.", undefined],
    [mix, "1 2", undefined],
    [mix, "", undefined],
    [mix, "abc", undefined],
  ];
  for (const [c, text, want] of cases) assert.equal(parseTypedKnobValue(c, text), want, `${c.dataset.param} "${text}"`);
});

test("every reading's inverse gives the value back, and log travel round-trips", () => {
  for (const [param, d] of Object.entries(KNOB_DISPLAY)) {
    if (!d.to) continue;
    for (const v of [0.5, 2, 7.5]) assert.ok(Math.abs(d.from(d.to(v)) - v) < 1e-9, `${param} at ${v}`);
  }
  const log = ctl("filterCutoff", { log: "true" });
  assert.ok(Math.abs(posToValue(log, 0.5) - Math.sqrt(20 * 20000)) < 1e-9);
  assert.ok(Math.abs(valueToPos(log, posToValue(log, 0.3)) - 0.3) < 1e-12);
  assert.equal(posToValue(ctl("osc1Voices", { step: "1" }), 0.52), 9, "snapped to the step");
});
