// The browser preview plays the instrument's own engine (WebAssembly in an AudioWorklet): build/web as
// `make web` writes it, served as it is, in chromium with autoplay allowed. The page's output is tapped
// with an AnalyserNode by an init script. In the editor (plug-in mode) and in a browser without
// AudioWorklet the engine is never fetched.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { launch, openPage, SCREENSHOT_DIR } from "./helpers.mjs";
import { repoRoot } from "../../tools/devserver.mjs";

const webRoot = path.join(repoRoot, "build", "web");
assert.ok(fs.existsSync(path.join(webRoot, "preview", "myrtone.wasm")), "build/web is missing: run make web");

// Runs in the page before its scripts: whatever connects to the output is also connected to an analyser,
// and every AudioContext made is counted.
function tapOutput() {
  window.__contexts = 0;
  const Base = window.AudioContext;
  if (Base) {
    window.AudioContext = class extends Base {
      constructor(...a) {
        super(...a);
        window.__contexts++;
      }
    };
  }
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const tap = this.context.createAnalyser();
      tap.fftSize = 32768;
      connect.call(this, tap);
      window.__tap = tap;
    }
    return connect.call(this, target, ...rest);
  };
}

// The output as the analyser holds it now: its last 32768 samples and their spectrum in dB.
const listen = (page) =>
  page.evaluate(() => {
    const tap = window.__tap;
    const samples = new Float32Array(tap.fftSize);
    tap.getFloatTimeDomainData(samples);
    const spectrum = new Float32Array(tap.frequencyBinCount);
    tap.getFloatFrequencyData(spectrum);
    return { rate: tap.context.sampleRate, samples: Array.from(samples), spectrum: Array.from(spectrum) };
  });
const rms = (xs) => Math.sqrt(xs.reduce((s, v) => s + v * v, 0) / xs.length);

let env;
let page;
const requests = [];
before(async () => {
  env = await launch({ root: webRoot, args: ["--autoplay-policy=no-user-gesture-required"] });
  page = await openPage(env, { init: tapOutput });
  page.on("request", (r) => requests.push(r.url()));
});
after(async () => {
  await env.close();
});

test("a computer key plays C4 through the engine: 261.6 Hz and its partials in the output", async () => {
  await page.keyboard.down("z");
  await page.waitForFunction(() => window.myrtone.preview.ready && window.__tap, null, { timeout: 15000 });
  await page.waitForTimeout(800);
  const { rate, spectrum, samples } = await listen(page);
  const bin = rate / 32768;
  const level = (hz) => Math.max(...[-1, 0, 1].map((d) => spectrum[Math.round(hz / bin) + d]));
  for (const k of [1, 2, 3, 4]) {
    const partial = level(261.63 * k);
    const between = level(261.63 * (k + 0.5));
    assert.ok(partial > -70 && partial > between + 20, `partial ${k}: ${partial.toFixed(1)} dB, ${between.toFixed(1)} dB beside it`);
  }
  assert.ok(rms(samples) > 0.05, `output RMS ${rms(samples)}`);
  assert.equal(await page.evaluate(() => document.getElementById("btnPower").classList.contains("on")), true);
  fs.mkdirSync(SCREENSHOT_DIR, { recursive: true });
  await page.screenshot({ path: path.join(SCREENSHOT_DIR, "preview-playing.png") });
});

test("the power button suspends the engine (silence) and resumes it", async () => {
  await page.click("#btnPower");
  await page.waitForFunction(() => window.myrtone.preview.context.state === "suspended");
  const t0 = await page.evaluate(() => window.myrtone.preview.context.currentTime);
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => window.myrtone.preview.context.currentTime), t0, "no audio runs while off");
  assert.equal(await page.evaluate(() => document.getElementById("btnPower").classList.contains("on")), false);
  await page.click("#btnPower");
  await page.waitForFunction(() => window.myrtone.preview.context.state === "running");
  await page.waitForTimeout(800);
  assert.ok(rms((await listen(page)).samples) > 0.05, "the held key sounds again");
  await page.keyboard.up("z");
});

test("Arp Pulse on a held chord: the engine's arpeggiator steps in sixteenths at 128 BPM", async () => {
  await page.evaluate(() => window.myrtone.applyPreset(window.myrtone.PRESETS.findIndex((p) => p.name === "Arp Pulse")));
  await page.waitForTimeout(1500); // the earlier note's release
  for (const key of ["z", "c", "b"]) await page.keyboard.down(key);
  await page.waitForTimeout(1200);
  const { rate, samples } = await listen(page);
  for (const key of ["z", "c", "b"]) await page.keyboard.up(key);
  // Onsets: 5 ms frames whose level jumps to 1.5 times the quietest of the three before, 60 ms apart at least.
  const frame = Math.round(rate * 0.005);
  const levels = [];
  for (let i = 0; i + frame <= samples.length; i += frame) levels.push(rms(samples.slice(i, i + frame)));
  const onsets = [];
  for (let i = 3; i < levels.length; i++) {
    const before = Math.min(...levels.slice(i - 3, i));
    if (levels[i] > 1.5 * before + 1e-3 && (!onsets.length || i - onsets.at(-1) >= 12)) onsets.push(i);
  }
  const expected = (samples.length / rate) * (128 / 60) * 4;
  assert.ok(
    Math.abs(onsets.length - expected) <= 1.5,
    `${onsets.length} onsets in ${(samples.length / rate).toFixed(2)} s, ${expected.toFixed(1)} expected`,
  );
});

test("the module was fetched once, whatever the notes and power switches since", () => {
  assert.equal(requests.filter((u) => u.endsWith("/preview/myrtone.wasm")).length, 1);
});

test("plug-in mode never loads the engine; a browser without AudioWorklet says why once and stays silent", async () => {
  const cases = [
    { name: "plug-in", options: { plugin: true, standalone: true }, line: null },
    {
      name: "no AudioWorklet",
      options: { init: () => delete window.AudioWorkletNode },
      line: /^Myrtone: the browser preview stays silent - no AudioWorklet/,
    },
  ];
  for (const c of cases) {
    const p = await openPage(env, { ...c.options, init: c.options.init || tapOutput });
    const fetched = [];
    p.on("request", (r) => fetched.push(r.url()));
    await p.keyboard.down("z");
    await p.click("#btnPower");
    await p.click("#btnPower");
    await p.keyboard.up("z");
    await p.waitForTimeout(300);
    const state = await p.evaluate(() => ({
      preview: window.myrtone.preview,
      contexts: window.__contexts,
      lamp: document.getElementById("btnPower").classList.contains("on"),
    }));
    assert.deepEqual(
      fetched.filter((u) => u.includes("/preview/")),
      [],
      `${c.name}: nothing fetched`,
    );
    assert.equal(state.lamp, true, `${c.name}: the lamp still follows the button`);
    const lines = p.logs.filter((l) => l.text.startsWith("Myrtone: "));
    if (c.line) {
      assert.equal(lines.length, 1, `${c.name}: ${JSON.stringify(lines)}`);
      assert.match(lines[0].text, c.line);
    } else {
      assert.equal(state.preview, null, "no preview object in the editor");
      assert.equal(state.contexts, 0, "no AudioContext in the editor");
      assert.deepEqual(lines, []);
    }
    await p.close();
  }
});
