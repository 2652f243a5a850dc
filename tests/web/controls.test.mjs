// Controls and parameter binding in browser-preview mode.
import { test } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "./helpers.mjs";

let page;
usePage((p) => {
  page = p;
});

const P = (id) => page.evaluate((i) => window.myrtone.params[i], id);
const set = (id, v) => page.evaluate(([i, x]) => window.myrtone.setParam(i, x, false), [id, v]);
const readout = (id) =>
  page.evaluate(
    (i) => document.querySelector(`.knob[data-param="${i}"]`).nextElementSibling.querySelector(".knob-readout").textContent,
    id,
  );

async function typeInto(id, text) {
  const ro = page.locator(`.knob[data-param="${id}"] + .knob-readout-wrap .knob-readout`);
  await ro.click();
  const input = page.locator(`.knob[data-param="${id}"] + .knob-readout-wrap .knob-input`);
  await input.fill(text);
  await input.press("Enter");
}

test("typed entry: 2k, 2,5, −5, 200 ms, 450 in ms", async () => {
  await typeInto("filterCutoff", "2k");
  assert.equal(await P("filterCutoff"), 2000);
  assert.equal(await readout("filterCutoff"), "2.00 kHz");
  await typeInto("filterResonance", "2,5");
  assert.equal(await P("filterResonance"), await page.evaluate(() => window.myrtone.KNOB_DISPLAY.filterResonance.from(2.5)));
  await typeInto("reverbSize", "−5");
  assert.equal(await P("reverbSize"), 0);
  await typeInto("reverbSize", "-5");
  assert.equal(await P("reverbSize"), 0);
  await set("delayTime", 0.3);
  await typeInto("delayTime", "200 ms");
  assert.equal(await P("delayTime"), 0.3);
  assert.equal(await readout("delayTime"), "300 ms");
  await typeInto("delayTime", "450");
  assert.equal(await P("delayTime"), 0.45);
  const parse = await page.evaluate(() => {
    const k = document.querySelector('.knob[data-param="mixOsc1"]') || document.querySelector('[data-param="mixOsc1"]');
    const f = (t) => window.myrtone.parseTypedKnobValue(k, t);
    return [f(".5"), f("5."), f(""), f("1 2"), f(" 3 "), f("12")];
  });
  assert.deepEqual(parse, [0.5, undefined, undefined, undefined, 3, 10]);
});

test("readouts: glide 5, resonance 0 and 10, tone 7, decay 1.72, chorus depth 0.3", async () => {
  const cases = [
    ["glide", 5, "375 ms"],
    ["filterResonance", 0, "0.71 Q"],
    ["filterResonance", 10, "28 Q"],
    ["distTone", 7, "8.52 kHz"],
    ["reverbDecay", 1.72, "1.72 s"],
    ["chorusDepth", 0.3, "1.5 ms"],
    ["masterVolume", -3.1, "-3.1 dB"],
    ["osc1Voices", 3, "3"],
    ["filterCutoff", 12000, "12.0 kHz"],
    ["fmAmount", 1, "200 Hz"],
    ["reverbWidth", 0.5, "50%"],
  ];
  for (const [id, v, text] of cases) {
    await set(id, v);
    assert.equal(await readout(id), text, `${id} at ${v}`);
  }
});

test("one wheel notch: VOICES by one voice, TUNE by one semitone, the pitch wheel ignores it", async () => {
  await set("osc1Voices", 1);
  await page.locator('.knob[data-param="osc1Voices"]').hover();
  await page.mouse.wheel(0, -100);
  await page.waitForTimeout(50);
  assert.equal(await P("osc1Voices"), 2);
  await page.mouse.wheel(0, 100);
  await page.waitForTimeout(50);
  assert.equal(await P("osc1Voices"), 1);
  await set("osc2Tune", 0);
  await page.locator('.knob[data-param="osc2Tune"]').hover();
  await page.mouse.wheel(0, -100);
  await page.waitForTimeout(50);
  assert.equal(await P("osc2Tune"), 1);
  await page.locator("#pitchWheel").hover();
  await page.mouse.wheel(0, -100);
  await page.waitForTimeout(50);
  assert.equal(await P("pitchWheel"), 0);
});

test("dial: bipolar arc from the centre, none at 0; indicator rotation", async () => {
  const r = await page.evaluate(() => {
    const k = document.querySelector('.knob[data-param="osc1Detune"]');
    window.myrtone.setParam("osc1Detune", 0, false);
    const at0 = k.querySelector(".knob-value").getAttribute("d");
    window.myrtone.setParam("osc1Detune", -50, false);
    const atMin = k.querySelector(".knob-value").getAttribute("d");
    const rot = k.style.getPropertyValue("--rot");
    window.myrtone.setParam("osc1Detune", 0, false);
    return { at0, atMin, rot, expect: window.myrtone.arcPath(32, 32, 29, 225, 360) };
  });
  assert.equal(r.at0, "");
  assert.equal(r.atMin, r.expect);
  assert.equal(r.atMin, "M 11.49 52.51 A 29 29 0 0 1 32.00 3.00");
  assert.equal(r.rot, "-135.00deg");
});

test("drag: 220 px for a knob's travel, pitch wheel springs back with one undo step, double click resets", async () => {
  await set("masterVolume", -24);
  const b = await page.locator('.knob[data-param="masterVolume"]').boundingBox();
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2);
  await page.mouse.down();
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2 - 110, { steps: 4 });
  assert.ok(Math.abs((await P("masterVolume")) - -9) < 1e-6, "half of 220 px is half of the travel");
  await page.mouse.up();
  await page.waitForTimeout(200);
  const h0 = await page.evaluate(() => window.myrtone.historyLength);
  const w = await page.locator("#pitchWheel").boundingBox();
  await page.mouse.move(w.x + w.width / 2, w.y + w.height / 2);
  await page.mouse.down();
  await page.mouse.move(w.x + w.width / 2, w.y + w.height / 2 - 35, { steps: 3 });
  assert.equal(await P("pitchWheel"), 0.5, "35 of 140 px is a quarter of the travel");
  await page.mouse.up();
  assert.equal(await P("pitchWheel"), 0);
  await page.waitForTimeout(250);
  assert.equal(await page.evaluate(() => window.myrtone.historyLength), h0 + 1);
  await page.locator('.knob[data-param="masterVolume"]').dblclick();
  assert.equal(await P("masterVolume"), 0);
  const pos = await page.evaluate(() => document.querySelector('[data-param="mixOsc1"]').style.getPropertyValue("--pos"));
  assert.equal(pos, "70.000%");
});

test("BPM field: 3 px threshold, drag, 300 → 240, letters ignored", async () => {
  const f = page.locator("#bpmDisplay");
  const b = await f.boundingBox();
  const x = b.x + b.width / 2;
  const y = b.y + b.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x, y - 2);
  await page.mouse.up();
  assert.equal(await P("bpm"), 120);
  assert.equal(await page.evaluate(() => document.activeElement.id), "bpmDisplay");
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x, y - 20, { steps: 5 });
  await page.mouse.up();
  assert.equal(await P("bpm"), 130);
  assert.equal(await f.inputValue(), "130");
  await f.click();
  await f.fill("300");
  await f.press("Enter");
  assert.equal(await P("bpm"), 240);
  assert.equal(await f.inputValue(), "240");
  await f.click();
  await f.fill("abc");
  await f.press("Enter");
  assert.equal(await P("bpm"), 240);
  assert.equal(await f.inputValue(), "240");
});

test("XY pad: gated by xyPadOn, axis mapping (log for cutoff), Y wins on one parameter", async () => {
  const pad = page.locator("#modFxXY");
  const b = await pad.boundingBox();
  await page.selectOption("#xyTargetX", "filterCutoff");
  await page.selectOption("#xyTargetY", "reverbMix");
  await page.mouse.click(b.x + b.width / 2, b.y + b.height * 0.75);
  assert.ok(Math.abs((await P("filterCutoff")) - Math.sqrt(20 * 20000)) < 1, "middle of a log axis is the geometric mean");
  assert.ok(Math.abs((await P("reverbMix")) - 0.25) < 0.02);
  await page.locator('[data-toggle="xyPadOn"]').click();
  assert.equal(await P("xyPadOn"), false);
  assert.ok(await page.evaluate(() => document.querySelector(".module-xypad").classList.contains("bypassed")));
  await page.mouse.click(b.x + 5, b.y + 5);
  assert.ok(Math.abs((await P("reverbMix")) - 0.25) < 0.02, "bypassed pad changes nothing");
  await page.locator('[data-toggle="xyPadOn"]').click();
  await page.selectOption("#xyTargetX", "reverbMix");
  await page.mouse.click(b.x + b.width * 0.9, b.y + b.height * 0.5);
  assert.ok(Math.abs((await P("reverbMix")) - 0.5) < 0.02, "Y wins");
});

test("a bypassed panel ignores the pointer; its switch still works; rate/division swap", async () => {
  assert.equal(await P("arpOn"), false);
  const hit = await page.evaluate(() => {
    const k = document.querySelector('.knob[data-param="arpSwing"]');
    const r = k.getBoundingClientRect();
    const el = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return k.contains(el) || el === k;
  });
  assert.equal(hit, false);
  await page.locator('[data-toggle="arpOn"]').click();
  assert.equal(await P("arpOn"), true);
  await page.locator('.knob[data-param="arpSwing"]').hover();
  await page.mouse.wheel(0, -100);
  await page.waitForTimeout(50);
  assert.ok(Math.abs((await P("arpSwing")) - 0.9) < 1e-9, "one notch is 1 % of the travel");
  await page.locator('[data-toggle="arpSync"]').click();
  assert.ok(
    await page.evaluate(() => document.querySelector('.rate-div-swap[data-sync-toggle="arpSync"]').classList.contains("is-synced")),
  );
  assert.ok(await page.locator('select[data-select-param="arpDivision"]').isVisible());
  await page.selectOption('select[data-select-param="arpDivision"]', "1/16");
  assert.equal(await P("arpDivision"), "1/16");
  await page.selectOption('select[data-select-param="pitchBendRange"]', "12");
  assert.equal(await P("pitchBendRange"), 12);
  await page.locator('[data-group="arpOctaves"] button[data-value="2"]').click();
  assert.equal(await P("arpOctaves"), 2);
  await page.locator('[data-group="voiceMode"] button[data-value="poly"]').click();
  assert.equal(await P("voiceMode"), "poly");
});

test("patch bay: select, same-kind error, cable, removal", async () => {
  const hint = () => page.locator("#patchbayHint").textContent();
  assert.equal(await hint(), "Klik een jack, klik dan een tweede om te patchen");
  await page.locator('.jack[data-jack="OSC1"]').click();
  assert.equal(await hint(), "Verbind OSC1 met een andere jack…");
  await page.locator('.jack[data-jack="OSC2"]').click();
  assert.equal(await hint(), "Verbind een OUT met een IN jack");
  await page.locator('.jack[data-jack="PITCH1"]').click();
  assert.deepEqual(await page.evaluate(() => window.myrtone.patchConnections), [["OSC1", "PITCH1"]]);
  assert.equal(await page.locator("#cableLayer path").count(), 1);
  await page.locator('.jack[data-jack="PITCH1"]').click();
  assert.deepEqual(await page.evaluate(() => window.myrtone.patchConnections), []);
});

test("keyboard: pointer notes and computer keys hold their keys", async () => {
  const k = page.locator('#keyboard [data-note="60"]');
  const b = await k.boundingBox();
  await page.mouse.move(b.x + b.width / 2, b.y + b.height - 4);
  await page.mouse.down();
  assert.ok(await k.evaluate((e) => e.classList.contains("held")));
  await page.mouse.up();
  assert.ok(!(await k.evaluate((e) => e.classList.contains("held"))));
  await page.locator("#version").evaluate(() => document.activeElement && document.activeElement.blur());
  await page.keyboard.down("z");
  assert.ok(await k.evaluate((e) => e.classList.contains("held")));
  await page.keyboard.up("z");
  assert.ok(!(await k.evaluate((e) => e.classList.contains("held"))));
});

test("a computer-key note ends on its key-up whatever took the focus, and when the page loses focus", async () => {
  const held = () => page.evaluate(() => document.querySelector('#keyboard [data-note="60"]').classList.contains("held"));
  // each: what takes the focus while "z" is held, and how to leave it afterwards
  const cases = [
    ["the preset name (its list's search field)", () => page.click("#presetName"), () => page.keyboard.press("Escape")],
    ["Save (the name field)", () => page.click("#btnSave"), () => page.keyboard.press("Escape")],
    ["the BPM field", () => page.click("#bpmDisplay"), () => page.keyboard.press("Enter")],
    [
      "a knob reading",
      () => page.click('.knob[data-param="masterVolume"] + .knob-readout-wrap .knob-readout'),
      () => page.keyboard.press("Escape"),
    ],
  ];
  for (const [what, focus, leave] of cases) {
    await page.evaluate(() => document.activeElement && document.activeElement.blur());
    await page.keyboard.down("z");
    assert.ok(await held(), what);
    await focus();
    await page.keyboard.up("z");
    assert.ok(!(await held()), `released after clicking ${what}`);
    await leave();
  }
  for (const type of ["blur", "visibilitychange"]) {
    await page.evaluate(() => document.activeElement && document.activeElement.blur());
    await page.keyboard.down("z");
    await page.evaluate((t) => {
      if (t === "blur") window.dispatchEvent(new Event(t));
      else {
        Object.defineProperty(document, "hidden", { value: true, configurable: true });
        document.dispatchEvent(new Event(t));
        delete document.hidden;
      }
    }, type);
    assert.ok(!(await held()), `${type} ends the note`);
    await page.keyboard.up("z");
  }
});

test("a graph node's readout shows while the pointer is over it and empties when it leaves, also after a click", async () => {
  const dot = page.locator(".eq-node.band-1 .dot");
  await dot.scrollIntoViewIfNeeded();
  const b = await dot.boundingBox();
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2);
  assert.match(await page.textContent("#eqReadout"), /^LM/);
  await page.mouse.down();
  await page.mouse.up();
  await page.mouse.move(b.x + b.width / 2, b.y - 80);
  assert.equal(await page.textContent("#eqReadout"), "");
});
