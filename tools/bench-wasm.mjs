#!/usr/bin/env node
// The WebAssembly engine's speed next to the native one, in the same run: the 8-note Poly chord
// 48, 55, 60, 64, 67, 72, 76, 79 on the default patch at 48 kHz in 512-frame blocks (the case of
// `myrtone-render --bench`), timed by CPU time, median of five runs. The wasm engine is also timed in the
// audio worklet's 128-frame blocks.
//   node tools/bench-wasm.mjs [SECONDS] [--wasm FILE] [--renderer PATH]
import fs from "node:fs";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { Engine } from "../WebUI/src/preview/engine.js";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 && process.argv[i + 1] ? path.resolve(process.argv[i + 1]) : fallback;
};
const seconds = Number(process.argv.slice(2).find((a) => /^[\d.]+$/.test(a)) || 4);
const wasm = arg("--wasm", process.env.MYRTONE_WASM || path.join(root, "build", "web", "preview", "myrtone.wasm"));
const renderer = arg("--renderer", process.env.MYRTONE_RENDER || path.join(root, "build", "release", "myrtone-render"));

const RATE = 48000;
const CHORD = [48, 55, 60, 64, 67, 72, 76, 79];
const RUNS = 5;
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Real-time factor of the wasm engine (seconds of audio per second of CPU) for one run.
function wasmRun(module, block) {
  const engine = new Engine(module, RATE, block);
  engine.setParameter(engine.indexById.get("voiceMode"), 0);
  CHORD.forEach((n) => engine.noteOn(n, 100 / 127));
  const blocks = Math.floor((seconds * RATE) / block);
  const start = process.cpuUsage();
  for (let b = 0; b < blocks; b++) engine.process(block);
  const used = process.cpuUsage(start);
  engine.destroy();
  return (blocks * block) / RATE / ((used.user + used.system) / 1e6);
}

// The native figure: the same case in `myrtone-render --bench`.
function nativeFactor() {
  const out = execFileSync(renderer, ["--bench", String(seconds)], { encoding: "utf8" });
  const line = out.split("\n").find((l) => l.startsWith("8-note Poly chord"));
  if (!line) throw new Error("myrtone-render --bench printed no Poly chord line");
  return Number(line.slice(50).trim().split(/\s+/)[0]);
}

const module = new WebAssembly.Module(fs.readFileSync(wasm));
wasmRun(module, 512); // warm the compiler up
const wasm512 = median(Array.from({ length: RUNS }, () => wasmRun(module, 512)));
const wasm128 = median(Array.from({ length: RUNS }, () => wasmRun(module, 128)));
const native = nativeFactor();
console.log(`8-note Poly chord, default patch, 48 kHz, ${seconds} s per run, median of ${RUNS}, x real time (CPU time):`);
console.log(`  native (myrtone-render --bench), 512-frame blocks  ${native.toFixed(1)}`);
console.log(
  `  WebAssembly in node, 512-frame blocks             ${wasm512.toFixed(1)}  (${((100 * wasm512) / native).toFixed(0)} % of native)`,
);
console.log(
  `  WebAssembly in node, 128-frame blocks (worklet)   ${wasm128.toFixed(1)}  (${((100 * wasm128) / native).toFixed(0)} % of native)`,
);
console.log(`  .wasm size ${fs.statSync(wasm).size} bytes`);
