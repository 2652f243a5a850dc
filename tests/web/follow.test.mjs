// The page follows the native side while it is open: values a host sets reach every kind of control, drawn
// once a frame, without going back, into undo or under a dragged control; cables a loaded state brings.
// The mock native side answers every value the page sends, as the framework's relays do, 40 ms later.
import { test } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "./helpers.mjs";

let page;
usePage(
  async (p) => {
    page = p;
    await page.waitForFunction(() => window.__mock.calls.some((c) => c.name === "getPatchConnections"));
    await page.waitForTimeout(400);
  },
  { plugin: true, echo: 40, standalone: true, nativeParams: {} },
);

const P = (id) => page.evaluate((i) => window.myrtone.params[i], id);
// two display frames: the one that stores what came, and one after it
const frames = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
const hostSet = (values) => page.evaluate((v) => Object.entries(v).forEach(([k, x]) => window.__mock.hostSet(k, x)), values);
const sentValues = () =>
  page.evaluate(() => window.__mock.sent.filter((m) => m.payload && m.payload.eventType === "valueChanged").map((m) => m.eventId));
const clearSent = () => page.evaluate(() => (window.__mock.sent.length = 0));

test("a host's values reach every kind of control, and nothing goes back or into undo", async () => {
  const look = (sel, fn) => page.evaluate(([s, f]) => new Function("e", "return " + f)(document.querySelector(s)), [sel, fn]);
  // each: parameter, the value as the native side sends it, the page value, what shows it and how it should read
  const cases = [
    ["filterCutoff", 1000, 1000, '.knob[data-param="filterCutoff"] + .knob-readout-wrap .knob-readout', "e.textContent", "1.00 kHz"],
    ["mixOsc2", 5, 5, '.vslider[data-param="mixOsc2"]', "e.style.getPropertyValue('--pos')", "50.000%"],
    ["modWheel", 0.25, 0.25, "#modWheel", "e.style.getPropertyValue('--pos')", "25.000%"],
    ["osc2On", false, false, "#osc2Module", "e.classList.contains('bypassed')", true],
    ["modSync", true, true, '.rate-div-swap[data-sync-toggle="modSync"]', "e.classList.contains('is-synced')", true],
    ["voiceMode", 0, "poly", '[data-group="voiceMode"] .active', "e.dataset.value", "poly"],
    ["osc1Octave", -2, -2, '[data-group="osc1Octave"] .active', "e.dataset.value", "-2"],
    ["eqHighSlope", 3, 48, '[data-group="eqHighSlope"] .active', "e.dataset.value", "48"],
    ["pitchBendRange", 12, 12, 'select[data-select-param="pitchBendRange"]', "e.value", "12"],
    ["lfo1Division", 4, "1/16", 'select[data-select-param="lfo1Division"]', "e.value", "1/16"],
    ["bpm", 128, 128, "#bpmDisplay", "e.value", "128"],
    ["distFilterOn", true, true, "#distFilterGraph svg", "e.classList.contains('off')", false],
  ];
  await clearSent();
  const h0 = await page.evaluate(() => window.myrtone.historyLength);
  const curves = await page.evaluate(() =>
    ["#eqGraph .eq-curve", "#distFilterGraph .eq-curve"].map((s) => document.querySelector(s).getAttribute("d")),
  );
  const dot0 = await look("#modFxXY .xy-pad-dot", "e.style.left");
  await hostSet(Object.fromEntries(cases.map((c) => [c[0], c[1]])));
  // the graphs and the XY pad's dot (X drives chorusDepth) follow their parameters too
  await hostSet({ eqLowMidGain: 12, distFilterFreq: 500, chorusDepth: 0.9 });
  await frames();
  for (const [id, , value, sel, fn, shows] of cases) {
    assert.equal(await P(id), value, id);
    assert.equal(await look(sel, fn), shows, `${id} shows it`);
  }
  const curvesAfter = await page.evaluate(() =>
    ["#eqGraph .eq-curve", "#distFilterGraph .eq-curve"].map((s) => document.querySelector(s).getAttribute("d")),
  );
  assert.notEqual(curvesAfter[0], curves[0], "the EQ curve follows");
  assert.notEqual(curvesAfter[1], curves[1], "the distortion filter curve follows");
  assert.equal(await look("#modFxXY .xy-pad-dot", "e.style.left"), "90%");
  assert.notEqual(dot0, "90%");
  await page.waitForTimeout(250);
  assert.deepEqual(await sentValues(), [], "no value goes back to the native side");
  assert.equal(await page.evaluate(() => window.myrtone.historyLength), h0, "no undo step");
});

test("twenty values from the host in one go are drawn in one frame", async () => {
  const bands = ["eqLowFreq", "eqLowGain", "eqLowQ", "eqLowMidFreq", "eqLowMidGain", "eqLowMidQ", "eqHiMidFreq", "eqHiMidGain"];
  const others = ["envAttack", "envDecay", "envSustain", "envRelease", "mixOsc1", "mixSub", "mixNoise", "ringModMix"];
  const knobs = ["glide", "osc1Detune", "osc2Detune", "fmAmount"];
  const counts = await page.evaluate(
    async ([b, o, k]) => {
      let curveWrites = 0;
      new MutationObserver((m) => (curveWrites += m.length)).observe(document.querySelector("#eqGraph .eq-curve"), {
        attributeFilter: ["d"],
      });
      // twenty events, in the order and number a host moving twenty parameters sends them
      b.forEach((id, i) => window.__mock.hostSet(id, id.endsWith("Freq") ? 200 + 100 * i : id.endsWith("Q") ? 2 : 6));
      o.forEach((id) => window.__mock.hostSet(id, 3));
      k.forEach((id) => window.__mock.hostSet(id, 1));
      const before = window.myrtone.params.eqLowFreq;
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      return { before, after: curveWrites, values: [...b, ...o, ...k].map((id) => window.myrtone.params[id]) };
    },
    [bands, others, knobs],
  );
  assert.notEqual(counts.before, 200, "the values wait for the next frame");
  assert.equal(counts.after, 1, "the EQ curve is drawn once for its eight parameters");
  assert.deepEqual(counts.values.slice(8), Array(8).fill(3).concat(Array(4).fill(1)));
});

test("a control being dragged is not pulled by the host; the host's value shows after the release", async () => {
  const knob = page.locator('.knob[data-param="masterVolume"]');
  await page.evaluate(() => window.myrtone.setParam("masterVolume", -24, false));
  await page.waitForTimeout(400);
  const b = await knob.boundingBox();
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2);
  await page.mouse.down();
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2 - 110, { steps: 5 });
  // the host moves it once the native side has taken the drag's last value
  await page.waitForTimeout(100);
  await hostSet({ masterVolume: -12 });
  // longer than the native side takes to answer the drag's values
  await page.waitForTimeout(500);
  assert.ok(Math.abs((await P("masterVolume")) - -9) < 1e-6, "the knob stays under the pointer");
  await page.mouse.up();
  await page.waitForFunction(() => window.myrtone.params.masterVolume === -12, null, { timeout: 2000 });
  const ro = await page.locator('.knob[data-param="masterVolume"] + .knob-readout-wrap .knob-readout').textContent();
  assert.equal(ro, "-12 dB");

  // the native side's answers to a drag's own values never move the knob back
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2);
  await page.mouse.down();
  for (let i = 1; i <= 10; i++) await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2 - 11 * i);
  await page.mouse.up();
  const end = await P("masterVolume");
  await page.waitForTimeout(600);
  assert.equal(await P("masterVolume"), end);
});

test("the native side's late answers to a wheel burst never step the knob back", async () => {
  await page.evaluate(() => window.myrtone.setParam("masterVolume", -20, false));
  await page.waitForTimeout(400);
  await page.evaluate(() => {
    window.__seen = [];
    const look = () => {
      window.__seen.push(window.myrtone.params.masterVolume);
      if (window.__seen.length < 90) requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  // eight notches 15 ms apart, faster than the native side answers
  await page.evaluate(async () => {
    const knob = document.querySelector('.knob[data-param="masterVolume"]');
    for (let i = 0; i < 8; i++) {
      knob.dispatchEvent(new WheelEvent("wheel", { deltaY: -100, bubbles: true, cancelable: true }));
      await new Promise((r) => setTimeout(r, 15));
    }
  });
  await page.waitForFunction(() => window.__seen.length >= 90);
  const seen = await page.evaluate(() => window.__seen);
  assert.ok(
    seen.every((v, i) => i === 0 || v >= seen[i - 1]),
    "never back: " + seen.join(" "),
  );
  assert.ok(Math.abs(seen[seen.length - 1] - -17.6) < 1e-6, "all eight notches count");
});

test("undo and redo leave the host's values alone", async () => {
  await page.waitForTimeout(400);
  await page.locator('[data-group="filterMode"] button[data-value="highpass"]').click();
  await page.waitForTimeout(250);
  await hostSet({ filterResonance: 4 });
  await frames();
  await clearSent();
  await page.locator("#btnUndo").click();
  assert.equal(await P("filterMode"), "lowpass");
  assert.equal(await P("filterResonance"), 4);
  await page.locator("#btnRedo").click();
  assert.equal(await P("filterMode"), "highpass");
  assert.equal(await P("filterResonance"), 4);
  const sent = await page.evaluate(() =>
    window.__mock.sent
      .filter((m) => m.eventId === "__juce__sliderfilterResonance" && m.payload.eventType === "valueChanged")
      .map((m) => m.payload.value),
  );
  assert.ok(
    sent.every((v) => v === 4),
    "only the host's resonance is sent again",
  );
});

test("cables a host's state brings reach the page within the poll; the page's own cable is not undone", async () => {
  await page.locator('.jack[data-jack="OSC1"]').click();
  await page.locator('.jack[data-jack="LPF_IN"]').click();
  assert.deepEqual(await page.evaluate(() => window.__mock.cables), [["OSC1", "MOD3"]]);
  await page.waitForTimeout(1300);
  assert.deepEqual(await page.evaluate(() => window.myrtone.patchConnections), [["OSC1", "LPF_IN"]], "the page keeps its own name");
  // a state load replaces the native cables
  await page.evaluate(() => window.__mock.cables.splice(0, 1, ["LFO2_OUT", "PITCH1"], ["VEL", "MOD4"]));
  await page.evaluate(() => (window.__mock.calls.length = 0));
  await page.waitForFunction(() => window.myrtone.patchConnections.length === 2, null, { timeout: 2500 });
  assert.deepEqual(await page.evaluate(() => window.myrtone.patchConnections), [
    ["LFO2_OUT", "PITCH1"],
    ["VEL", "MOD4"],
  ]);
  const jacks = await page.evaluate(() => [...document.querySelectorAll(".jack.connected")].map((j) => j.dataset.jack).sort());
  assert.deepEqual(jacks, ["LFO2_OUT", "MOD4", "PITCH1", "VEL"]);
  assert.equal(await page.locator("#cableLayer path").count(), 2);
  const back = (await page.evaluate(() => window.__mock.calls)).filter((c) => c.name.startsWith("patch"));
  assert.deepEqual(back, [], "nothing is sent back");
});
