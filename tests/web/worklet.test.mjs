// The browser preview's audio worklet (WebUI/src/preview/worklet.js) in node, with stand-ins for the
// worklet scope: page messages are queued and reach the engine only at the start of the next block, page
// values arrive as the bridge's native values, cables by their page names (aliases too).
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const wasmFile = process.env.MYRTONE_WASM || path.join(repoRoot, "build/web/preview/myrtone.wasm");
assert.ok(fs.existsSync(wasmFile), `${wasmFile} is missing: build it first (make web) or set MYRTONE_WASM`);

let Processor = null;
globalThis.sampleRate = 48000;
globalThis.AudioWorkletProcessor = class {
  constructor() {
    this.port = { sent: [], postMessage: (m) => this.port.sent.push(m), onmessage: null };
  }
};
globalThis.registerProcessor = (name, cls) => {
  assert.equal(name, "myrtone-engine");
  Processor = cls;
};
await import("../../WebUI/src/preview/worklet.js");

const module = new WebAssembly.Module(fs.readFileSync(wasmFile));
const block = () => [new Float32Array(128), new Float32Array(128)];
const rms = (x) => Math.sqrt(x.reduce((s, v) => s + v * v, 0) / x.length);

function start() {
  const p = new Processor({ processorOptions: { module } });
  assert.deepEqual(p.port.sent, [{ type: "ready", sampleRate: 48000 }]);
  const send = (data) => p.port.onmessage({ data });
  const value = (id) => p.engine.getParameter(p.engine.indexById.get(id));
  return { p, send, value };
}

test("page values become native values at the start of the next block", () => {
  const { p, send, value } = start();
  send({
    type: "params",
    values: { filterCutoff: 999.6, voiceMode: "poly", arpOctaves: 3, arpOn: true, osc1Wave: "sine", xyPadOn: false },
  });
  assert.equal(value("filterCutoff"), 20000, "nothing changes between blocks");
  assert.equal(p.process([], [block()]), true);
  assert.deepEqual(
    ["filterCutoff", "voiceMode", "arpOctaves", "arpOn", "osc1Wave"].map(value),
    [1000, 0, 2, 1, 0],
    "a choice not in the page's list is not sent",
  );
});

test("cables by page name (aliases too), notes, panic", () => {
  const { p, send } = start();
  send({ type: "connect", source: "LFO1_OUT", target: "HPF_IN" });
  send({ type: "connect", source: "KYBD", target: "VCA_IN" });
  send({ type: "connect", source: "NOPE", target: "MIX_IN" });
  send({ type: "disconnect", source: "KYBD", target: "MOD4" });
  send({ type: "noteOn", note: 69, velocity: 0.8 });
  const out = block();
  for (let i = 0; i < 8; i++) p.process([], [out]);
  assert.deepEqual([p.engine.isConnected(0, 2), p.engine.isConnected(11, 3)], [true, false]);
  assert.ok(rms(out[0]) > 0.01 && rms(out[1]) > 0.01, "both channels sound");
  send({ type: "clearPatches" });
  send({ type: "panic" });
  p.process([], [out]);
  p.process([], [out]);
  assert.equal(p.engine.isConnected(0, 2), false);
  assert.ok(rms(out[0]) < 1e-4, "silent after panic");
});

test("a page note's velocity reaches the engine", () => {
  const level = (velocity) => {
    const { p, send } = start();
    send({ type: "noteOn", note: 60, velocity });
    const out = block();
    for (let i = 0; i < 8; i++) p.process([], [out]);
    return rms(out[0]);
  };
  assert.ok(level(1) > 1.5 * level(0.3), `${level(1)} at velocity 1, ${level(0.3)} at 0.3`);
});

test("a burst larger than the queue keeps the first events and drops the rest", () => {
  const { p, send, value } = start();
  for (let i = 0; i < 5000; i++) send({ type: "params", values: { bpm: 40 + (i % 200) } });
  p.process([], [block()]);
  assert.equal(value("bpm"), 40 + (4094 % 200), "the last event that fitted a queue of 4095");
});
