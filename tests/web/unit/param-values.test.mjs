// How a page value becomes the native value (WebUI/param-values.js): the mapping the bridge's relays
// produce, which the browser preview's engine receives directly.
import { test } from "node:test";
import assert from "node:assert/strict";
import { nativeValue, sliderPosition, choiceIndex } from "../../../WebUI/param-values.js";

const CUTOFF = { start: 20, end: 20000, skew: 0.30000001192092896, interval: 1 };
const CHORUS_RATE = { start: 0.05, end: 8, skew: 0.4000000059604645, interval: 0.001 };
const VOLUME = { start: -24, end: 6, skew: 1, interval: 0 };

test("sliders: clamped to the range, through the skewed position and back, snapped to the step", () => {
  // prettier-ignore
  const cases = [
    ["filterCutoff", 20000, CUTOFF, 20000],
    ["filterCutoff", 1e6, CUTOFF, 20000],
    ["filterCutoff", -5, CUTOFF, 20],
    ["filterCutoff", 999.6, CUTOFF, 1000],
    ["filterCutoff", "800", CUTOFF, 800],
    ["filterCutoff", "abc", CUTOFF, 20],
    ["chorusRate", 1.00049, CHORUS_RATE, 1],
    ["masterVolume", -6.25, VOLUME, -6.25],
  ];
  for (const [id, value, range, expected] of cases) {
    assert.ok(Math.abs(nativeValue(id, value, range) - expected) < 1e-9, `${id} ${value} -> ${nativeValue(id, value, range)}`);
  }
  assert.equal(sliderPosition(20000, CUTOFF), 1);
  assert.equal(sliderPosition(20, CUTOFF), 0);
});

test("choices by strict lookup, switches as 1 or 0, page-only names not sent", () => {
  // prettier-ignore
  const cases = [
    ["voiceMode", "mono", 2],
    ["osc1Wave", "triangle", 2],
    ["arpOctaves", 2, 1],
    ["arpOctaves", "2", undefined],
    ["osc1Wave", "sine", undefined],
    ["eqLowSlope", 48, 3],
    ["arpOn", true, 1],
    ["arpOn", 0, 0],
    ["xyPadOn", true, undefined],
  ];
  for (const [id, value, expected] of cases) assert.equal(nativeValue(id, value, null), expected, `${id} ${JSON.stringify(value)}`);
  assert.equal(choiceIndex("nope", "x"), -1);
});
