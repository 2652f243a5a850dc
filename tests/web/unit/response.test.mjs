// The graphs' response curves: cookbook biquads measured at known frequencies.
import { test } from "node:test";
import assert from "node:assert/strict";
import { biquad, magDb, eqSections, eqResponse, distQ } from "../../../WebUI/src/graphs/response.js";
import { STARTING_PARAMS } from "../../../WebUI/src/core/params.js";

const near = (a, b, tol, what) => assert.ok(Math.abs(a - b) < tol, `${what}: ${a.toFixed(3)} dB, expected ${b}`);

test("single sections: gain at the corner, in the pass band and at the peak", () => {
  near(magDb(biquad("lowpass", 1000, 0.70711, 0), 1000), -3.01, 0.02, "low-pass at its cutoff");
  near(magDb(biquad("lowpass", 1000, 0.70711, 0), 50), 0, 0.01, "low-pass far below");
  near(magDb(biquad("highpass", 1000, 0.70711, 0), 1000), -3.01, 0.02, "high-pass at its cutoff");
  near(magDb(biquad("peak", 2500, 0.9, 6), 2500), 6, 0.01, "peak at its centre");
  near(magDb(biquad("lowshelf", 120, 0.707, 9), 20), 9, 0.3, "low shelf below its corner");
  near(magDb(biquad("highshelf", 8000, 0.707, -6), 20000), -6, 0.5, "high shelf above its corner");
  near(magDb(biquad("bandpass", 2000, distQ(0), 0), 2000), 0, 0.01, "band-pass at its centre");
});

test("the EQ: flat at its starting set; a 48 dB high-pass is four Butterworth sections, -3 dB at the corner", () => {
  const flat = eqSections(STARTING_PARAMS);
  assert.equal(flat.length, 4);
  for (const f of [20, 400, 5000, 20000]) near(eqResponse(flat, f), 0, 1e-6, `flat at ${f} Hz`);
  const hp = { ...STARTING_PARAMS, eqLowType: "highpass", eqLowSlope: 48, eqLowFreq: 200, eqLowQ: 0.70711 };
  const secs = eqSections(hp);
  assert.equal(secs.length, 7);
  near(eqResponse(secs, 200), -3.01, 0.05, "at the corner");
  near(eqResponse(secs, 100), -48, 1.5, "an octave below");
});
