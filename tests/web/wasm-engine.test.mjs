// The browser preview's engine (build/web/preview/myrtone.wasm, `make web`) loaded in node without a
// browser: its parameter table against the native one, its C interface, and what it plays against
// myrtone-render playing the same notes. Set MYRTONE_WASM or MYRTONE_RENDER to use other builds.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { Engine } from "../../WebUI/src/preview/engine.js";

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const wasmFile = process.env.MYRTONE_WASM || path.join(repoRoot, "build/web/preview/myrtone.wasm");
const render = process.env.MYRTONE_RENDER || path.join(repoRoot, "build/release/myrtone-render");
assert.ok(fs.existsSync(wasmFile), `${wasmFile} is missing: build it first (make web) or set MYRTONE_WASM`);
assert.ok(fs.existsSync(render), `${render} is missing: build it first (make build) or set MYRTONE_RENDER`);

const module = new WebAssembly.Module(fs.readFileSync(wasmFile));
const RATE = 48000;
const BLOCK = 128;

function readWavStereo(file) {
  const b = fs.readFileSync(file);
  for (let at = 12; at + 8 <= b.length;) {
    const id = b.toString("ascii", at, at + 4);
    const size = b.readUInt32LE(at + 4);
    if (id === "data") {
      const n = size / 8;
      const left = new Float32Array(n);
      const right = new Float32Array(n);
      for (let i = 0; i < n; i++) {
        left[i] = b.readFloatLE(at + 8 + i * 8);
        right[i] = b.readFloatLE(at + 12 + i * 8);
      }
      return [left, right];
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(`${file}: no data chunk`);
}

// myrtone-render's output for raw parameter values and notes held from 0 to the end, in the worklet's blocks.
function renderNative(settings, notes, seconds, patches = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "myrtone-wasm-"));
  const out = path.join(dir, "native.wav");
  const args = ["--out", out, "--rate", String(RATE), "--block", String(BLOCK), "--seconds", String(seconds)];
  for (const [id, value] of Object.entries(settings)) args.push("--set", `${id}=${value}`);
  for (const [note, velocity] of notes) args.push("--note", `${note}:${velocity}:0:${seconds}`);
  for (const [source, target] of patches) args.push("--patch", `${source}:${target}`);
  try {
    execFileSync(render, args, { stdio: ["ignore", "ignore", "inherit"] });
    return readWavStereo(out);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function renderWasm(settings, notes, seconds, patches = []) {
  const engine = new Engine(module, RATE, BLOCK);
  for (const [id, value] of Object.entries(settings)) engine.setParameter(engine.indexById.get(id), value);
  for (const [source, target] of patches) engine.connect(engine.sourceIndex(source), engine.targetIndex(target));
  for (const [note, velocity] of notes) engine.noteOn(note, velocity);
  const total = Math.round(seconds * RATE);
  const left = new Float32Array(total);
  const right = new Float32Array(total);
  for (let pos = 0; pos < total;) {
    const n = engine.process(Math.min(BLOCK, total - pos));
    left.set(engine.left.subarray(0, n), pos);
    right.set(engine.right.subarray(0, n), pos);
    pos += n;
  }
  engine.destroy();
  return [left, right];
}

const rms = (x) => Math.sqrt(x.reduce((s, v) => s + v * v, 0) / x.length);

// The strongest period between 2 and 20 ms (autocorrelation over 100 ms from 0.5 s), as a frequency.
function pitch(x) {
  const from = RATE / 2;
  const len = RATE / 10;
  let best = -Infinity;
  let bestLag = 0;
  for (let lag = RATE / 500; lag <= RATE / 50; lag++) {
    let s = 0;
    for (let i = from; i < from + len; i++) s += x[i] * x[i + lag];
    if (s > best) [best, bestLag] = [s, lag];
  }
  return RATE / bestLag;
}

// Both builds take the instrument's own sine and exponentials and fuse no multiply-add, so the samples agree bit
// for bit, through every feedback path (the chord case runs the whole chain, the reverb included).
// prettier-ignore
const CASES = [
  { name: "default patch, A4", settings: {}, notes: [[69, 0.8]] },
  { name: "filter envelope, unison and reverb, A4",
    settings: { voiceMode: 1, osc1Voices: 5, osc1Spread: 40, filterCutoff: 400, filterResonance: 4, filterEnvAttack: 1,
      filterEnvDecay: 5, filterEnvSustain: 2, reverbMix: 0.35, reverbSize: 7 },
    notes: [[69, 0.8]] },
  {
    name: "a chord through FM, distortion, delay, chorus, flanger and EQ, the LFO on the filter",
    settings: { voiceMode: 0, osc2Wave: 1, mixOsc2: 6, fmAmount: 2, distDrive: 6, distMix: 0.5, delayMix: 0.3, chorusMix: 0.4,
      flangerMix: 0.3, eqLowGain: 6, eqHiMidGain: -4, filterCutoff: 2000, lfo1Amount: 10, reverbMix: 0.3 },
    notes: [[57, 0.9], [64, 0.7], [69, 0.8]],
    patches: [["LFO1_OUT", "LPF_IN"]],
  },
];

for (const c of CASES) {
  test(`${c.name}: the same samples as myrtone-render, bit for bit over 1 s`, (t) => {
    const native = renderNative(c.settings, c.notes, 1, c.patches);
    const wasm = renderWasm(c.settings, c.notes, 1, c.patches);
    for (const ch of [0, 1]) {
      const [a, b] = [native[ch], wasm[ch]];
      assert.equal(b.length, a.length);
      let first = -1;
      let largest = 0;
      for (let i = 0; i < a.length; i++) {
        if (a[i] !== b[i] && first < 0) first = i;
        largest = Math.max(largest, Math.abs(a[i] - b[i]));
      }
      assert.ok(rms(a) > 0.01, "the native render sounds");
      assert.equal(first, -1, `channel ${ch}: first difference at sample ${first}, largest ${largest}`);
    }
    if (c.notes.length === 1) assert.ok(Math.abs(pitch(wasm[0]) - 440) < 440 * 0.01, `A4 plays at ${pitch(wasm[0])} Hz`);
  });
}

test("the module's parameter table is the native one, entry by entry", () => {
  const native = JSON.parse(execFileSync(render, ["--list-params", "--json"], { encoding: "utf8" }));
  const engine = new Engine(module, RATE, BLOCK);
  const f = Math.fround;
  assert.deepEqual(
    engine.params.map((p) => [p.id, p.start, p.end, p.interval, p.skew, p.defaultValue]),
    native.map((p) => [p.id, f(p.min), f(p.max), f(p.step), f(p.skew), f(p.default)]),
  );
  engine.destroy();
});

test("C interface: values kept in range, patch names with aliases, cables by index, bad arguments ignored", () => {
  const engine = new Engine(module, RATE, BLOCK);
  const cutoff = engine.indexById.get("filterCutoff");
  engine.setParameter(cutoff, 1e9);
  assert.equal(engine.getParameter(cutoff), 20000);
  engine.setParameter(cutoff, NaN);
  engine.setParameter(-1, 5);
  engine.setParameter(engine.params.length, 5);
  assert.equal(engine.getParameter(cutoff), 20000);

  // prettier-ignore
  const names = [["LFO1_OUT", "source", 0], ["KYBD", "source", 11], ["lfo1_out", "source", -1], ["PITCH1", "target", 0],
    ["LPF_IN", "target", 2], ["HPF_IN", "target", 2], ["VCA_IN", "target", 3], ["MIX_IN", "target", 4], ["MOD9", "target", -1]];
  for (const [name, kind, index] of names) {
    assert.equal(kind === "source" ? engine.sourceIndex(name) : engine.targetIndex(name), index, name);
  }
  engine.connect(0, 2);
  engine.connect(11, 4);
  engine.connect(12, 0);
  engine.disconnect(11, 4);
  assert.deepEqual([engine.isConnected(0, 2), engine.isConnected(11, 4), engine.isConnected(12, 0)], [true, false, false]);
  engine.clearPatches();
  assert.equal(engine.isConnected(0, 2), false);

  engine.noteOn(200, 1); // out of range: nothing
  assert.equal(engine.process(BLOCK * 4), BLOCK, "a block is at most the size the engine was made for");
  assert.ok(engine.left.every((v) => v === 0));
  engine.destroy();
  assert.throws(() => new Engine(module, 1000, BLOCK), /cannot run/);
  assert.throws(() => new Engine(module, RATE, 0), /cannot run/);
});

test("panic silences the held notes at the next block", () => {
  const engine = new Engine(module, RATE, BLOCK);
  engine.noteOn(60, 1);
  for (let i = 0; i < 20; i++) engine.process(BLOCK);
  assert.ok(rms(engine.left) > 0.01);
  engine.panic();
  engine.process(BLOCK);
  engine.process(BLOCK);
  assert.ok(rms(engine.left) < 1e-4, `after panic: ${rms(engine.left)}`);
  engine.destroy();
});
