#!/usr/bin/env node
// Plays every factory preset through the instrument and checks what comes out.
//
//   node tools/check-presets.mjs [--renderer PATH] [--out DIR] [--only NAME]
//
// Each preset's page values become native values exactly as the editor's bridge sends them
// (WebUI/juce-bridge.js with WebUI/param-values.js: a number clamped to the parameter's range, a choice by its index in the
// bridge's list and not sent when it is not in it, a switch as on/off; xyPadOn is the page's own).
// myrtone-render (--renderer, else $MYRTONE_RENDER, else build/release/myrtone-render) plays a C major
// chord (48, 60, 64, 67 at velocity 0.8, held 0.8 s) and its release. Required: no NaN or infinity;
// not silent (RMS of the first second above -45 dBFS); peak at -1 dBFS at most (headroom below
// clipping, as noise-driven presets vary from run to run); at least four note onsets
// with the arpeggiator on; a Bass preset's spectral centroid at most 2 kHz; a Pad still sounding at
// 0.5-0.8 s (not a click). A random-order arpeggio counts its best of three takes. Writes build/presets/: presets.tsv (one line per preset), a spectrogram PNG
// per preset and index.html showing them; exits 1 when a preset fails.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { execFileSync } from "node:child_process";
import { fileURLToPath, pathToFileURL } from "node:url";
import { FACTORY_PRESETS, CATEGORY_ORDER } from "../WebUI/src/presets/factory.js";
import { sortByCategory } from "../WebUI/src/presets/order.js";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 && process.argv[i + 1] ? process.argv[i + 1] : fallback;
};
const renderer = path.resolve(arg("--renderer", process.env.MYRTONE_RENDER || path.join(root, "build", "release", "myrtone-render")));
const outDir = path.resolve(arg("--out", path.join(root, "build", "presets")));
const only = arg("--only", null);

const RATE = 48000;
const SECONDS = 3;
const HOLD = 0.8;
const CHORD = [48, 60, 64, 67];
const db = (x) => (x > 0 ? 20 * Math.log10(x) : -Infinity);

// ---------------------------------------------------------------- the bridge's mapping
// The bridge's lists live in WebUI/param-values.js, which the bridge imports: they are the mapping.
async function loadBridgeLists() {
  return import(pathToFileURL(path.join(root, "WebUI", "param-values.js")).href);
}
function nativeTable() {
  const table = new Map();
  for (const line of execFileSync(renderer, ["--list-params"], { encoding: "utf8" }).trim().split("\n")) {
    const [, id, , kind, min, max] = line.split("\t");
    table.set(id, { kind, min: Number(min), max: Number(max) });
  }
  return table;
}
// --set arguments for a preset, and the page values the bridge would not send.
export function nativeSettings(data, bridgeLists, table) {
  const { sliderParamNames, comboParamChoices, toggleParamNames } = bridgeLists;
  const sets = [];
  const unsent = [];
  for (const [id, value] of Object.entries(data)) {
    const t = table.get(id);
    if (sliderParamNames.includes(id) && t) {
      sets.push(`${id}=${Math.min(t.max, Math.max(t.min, Number(value)))}`);
    } else if (comboParamChoices[id] && t) {
      const index = comboParamChoices[id].findIndex((c) => c === value);
      if (index >= 0) sets.push(`${id}=${index}`);
      else unsent.push(`${id}=${value}`);
    } else if (toggleParamNames.includes(id) && t) {
      sets.push(`${id}=${value ? "on" : "off"}`);
    } else if (id !== "xyPadOn") {
      unsent.push(`${id}=${value}`);
    }
  }
  return { sets, unsent };
}

// ---------------------------------------------------------------- reading and measuring
export function readWav(file) {
  const b = fs.readFileSync(file);
  let at = 12;
  let channels = 2;
  while (at + 8 <= b.length) {
    const id = b.toString("ascii", at, at + 4);
    const size = b.readUInt32LE(at + 4);
    if (id === "fmt ") channels = b.readUInt16LE(at + 10);
    if (id === "data") {
      const n = Math.floor(size / 4 / channels);
      const mono = new Float64Array(n);
      let peak = 0;
      let finite = true;
      for (let i = 0; i < n; i++) {
        let sum = 0;
        for (let c = 0; c < channels; c++) {
          const v = b.readFloatLE(at + 8 + (i * channels + c) * 4);
          if (!Number.isFinite(v)) finite = false;
          else peak = Math.max(peak, Math.abs(v));
          sum += v;
        }
        mono[i] = sum / channels;
      }
      return { mono, peak, finite };
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(`${file}: no data chunk`);
}
function rms(x, from, to) {
  let s = 0;
  const a = Math.floor(from * RATE);
  const e = Math.min(x.length, Math.floor(to * RATE));
  for (let i = a; i < e; i++) s += x[i] * x[i];
  return Math.sqrt(s / Math.max(1, e - a));
}
// Magnitude spectra of Hann-windowed frames (size N, hop H).
export function spectra(x, N, H, seconds) {
  const frames = [];
  const win = Float64Array.from({ length: N }, (_, i) => 0.5 - 0.5 * Math.cos((2 * Math.PI * i) / N));
  const end = Math.min(x.length, Math.floor(seconds * RATE));
  for (let s = 0; s + N <= end; s += H) {
    const re = new Float64Array(N);
    const im = new Float64Array(N);
    for (let i = 0; i < N; i++) re[i] = x[s + i] * win[i];
    fft(re, im);
    const mag = new Float64Array(N / 2);
    for (let k = 0; k < N / 2; k++) mag[k] = Math.hypot(re[k], im[k]);
    frames.push(mag);
  }
  return frames;
}
function fft(re, im) {
  const n = re.length;
  for (let i = 1, j = 0; i < n; i++) {
    let bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) {
      [re[i], re[j]] = [re[j], re[i]];
      [im[i], im[j]] = [im[j], im[i]];
    }
  }
  for (let len = 2; len <= n; len <<= 1) {
    const ang = (-2 * Math.PI) / len;
    for (let i = 0; i < n; i += len) {
      for (let k = 0; k < len / 2; k++) {
        const wr = Math.cos(ang * k);
        const wi = Math.sin(ang * k);
        const a = i + k;
        const b = a + len / 2;
        const xr = re[b] * wr - im[b] * wi;
        const xi = re[b] * wi + im[b] * wr;
        re[b] = re[a] - xr;
        im[b] = im[a] - xi;
        re[a] += xr;
        im[a] += xi;
      }
    }
  }
}
// Power-weighted mean frequency over the first second.
function centroid(frames, N) {
  let num = 0;
  let den = 0;
  for (const mag of frames) {
    for (let k = 1; k < mag.length; k++) {
      const p = mag[k] * mag[k];
      num += p * ((k * RATE) / N);
      den += p;
    }
  }
  return den > 0 ? num / den : 0;
}
// Note starts while the chord is held, found as peaks of spectral flux (the rise of the log spectrum,
// 100 Hz … 8 kHz, 2048-sample frames every 256 samples, silence before the start). The chord's own start
// always counts; a later peak counts when it stands out from the rest (40 % of the way from the median
// to the highest later peak) and reaches a tenth of the start's; peaks closer than 60 ms count once.
export function onsets(x) {
  const N = 2048;
  const H = 256;
  const padded = new Float64Array(x.length + N);
  padded.set(x, N);
  const frames = spectra(padded, N, H, HOLD + 0.02 + N / RATE);
  const [k0, k1] = [100, 8000].map((f) => Math.round((f * N) / RATE));
  const flux = frames.map((mag, f) => {
    let s = 0;
    for (let k = k0; f && k < k1; k++) s += Math.max(0, Math.log1p(mag[k] * 1000) - Math.log1p(frames[f - 1][k] * 1000));
    return s;
  });
  const time = (f) => (f * H + N / 2 - N) / RATE;
  const start = Math.max(...flux.filter((v, f) => time(f) <= 0.04));
  const later = flux.filter((v, f) => time(f) > 0.04).sort((a, b) => a - b);
  const median = later[later.length >> 1];
  const threshold = Math.max(median + 0.4 * (later[later.length - 1] - median), 0.1 * start);
  const found = [];
  flux.forEach((v, f) => {
    const t = time(f);
    if (t > 0.04 && (v < threshold || v < flux[f - 1] || v < (flux[f + 1] || 0))) return;
    if (t <= 0.04 && v < start) return;
    if (found.length && t - found[found.length - 1] < 0.06) return;
    found.push(t);
  });
  return found;
}

// ---------------------------------------------------------------- pictures
function png(width, height, rgb) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) rgb.copy(raw, y * (width * 3 + 1) + 1, y * width * 3, (y + 1) * width * 3);
  const chunk = (type, data) => {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(data.length);
    const td = Buffer.concat([Buffer.from(type, "ascii"), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(zlib.crc32(td));
    return Buffer.concat([len, td, crc]);
  };
  const head = Buffer.alloc(13);
  head.writeUInt32BE(width, 0);
  head.writeUInt32BE(height, 4);
  head.writeUInt8(8, 8);
  head.writeUInt8(2, 9);
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk("IHDR", head),
    chunk("IDAT", zlib.deflateSync(raw)),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}
// Spectrogram: time left to right, 20 Hz … 20 kHz bottom to top on a log scale, -90 … 0 dB dark to light.
function spectrogram(frames, N) {
  const W = frames.length;
  const H = 160;
  const rgb = Buffer.alloc(W * H * 3);
  const scale = 2 / (N / 2);
  for (let x = 0; x < W; x++) {
    for (let y = 0; y < H; y++) {
      const f = 20 * Math.pow(1000, 1 - y / (H - 1));
      const k = Math.min(frames[x].length - 1, Math.round((f * N) / RATE));
      const level = Math.min(1, Math.max(0, (db(frames[x][k] * scale) + 90) / 90));
      const o = (y * W + x) * 3;
      rgb[o] = Math.round(255 * Math.min(1, level * 1.6));
      rgb[o + 1] = Math.round(255 * Math.max(0, level * 1.6 - 0.6));
      rgb[o + 2] = Math.round(80 * level + 30 * (1 - level));
    }
  }
  return png(W, H, rgb);
}

// ---------------------------------------------------------------- the run
async function main() {
  if (!fs.existsSync(renderer)) {
    console.error(`check-presets: no renderer at ${renderer} (build it, or pass --renderer PATH)`);
    process.exit(2);
  }
  const bridgeLists = await loadBridgeLists();
  const table = nativeTable();
  fs.mkdirSync(outDir, { recursive: true });
  const presets = sortByCategory(FACTORY_PRESETS, CATEGORY_ORDER).filter((p) => !only || p.name === only);
  const rows = [];
  const failures = [];
  for (const p of presets) {
    const slug = p.name.toLowerCase().replace(/[^a-z0-9]+/g, "-");
    const wav = path.join(outDir, slug + ".wav");
    const { sets, unsent } = nativeSettings(p.data, bridgeLists, table);
    const args = ["--out", wav, "--rate", String(RATE), "--seconds", String(SECONDS)];
    sets.forEach((s) => args.push("--set", s));
    CHORD.forEach((n) => args.push("--note", `${n}:0.8:0:${HOLD}`));
    const render = () => {
      execFileSync(renderer, args, { stdio: ["ignore", "ignore", "inherit"] });
      const take = readWav(wav);
      fs.rmSync(wav);
      return take;
    };
    const { mono, peak, finite } = render();
    // Random order is drawn afresh in every run and may repeat a note: the best of three takes counts.
    let steps = p.data.arpOn ? onsets(mono).length : "";
    for (let take = 1; p.data.arpOn && p.data.arpMode === "random" && take < 3; take++)
      steps = Math.max(steps, onsets(render().mono).length);
    const N = 2048;
    const first = spectra(mono, N, N / 2, 1);
    const row = {
      name: p.name,
      category: p.category,
      peak: db(peak),
      rms: db(rms(mono, 0, 1)),
      late: db(rms(mono, 0.5, HOLD)),
      centroid: centroid(first, N),
      onsets: steps,
      unsent: unsent.join(" "),
      image: slug + ".png",
    };
    fs.writeFileSync(path.join(outDir, row.image), spectrogram(spectra(mono, N, 512, SECONDS), N));
    const fail = [];
    if (!finite) fail.push("NaN or infinity");
    if (!(row.rms > -45)) fail.push(`silent (RMS ${row.rms.toFixed(1)} dBFS)`);
    if (!(row.peak <= -1)) fail.push(`peak ${row.peak.toFixed(2)} dBFS, above -1 dBFS`);
    if (p.data.arpOn && row.onsets < 4) fail.push(`${row.onsets} onsets with the arpeggiator on`);
    if (p.category === "Bass" && row.centroid > 2000) fail.push(`a bass with its centroid at ${Math.round(row.centroid)} Hz`);
    if (p.category === "Pad" && !(row.late > -45)) fail.push(`a pad that is a click (RMS at 0.5-0.8 s ${row.late.toFixed(1)} dBFS)`);
    rows.push(row);
    if (fail.length) failures.push(`${p.name}: ${fail.join("; ")}`);
  }
  const fmt = (v) => (typeof v === "number" ? v.toFixed(1) : v);
  const header = ["name", "category", "peak dBFS", "RMS dBFS", "RMS 0.5-0.8 s", "centroid Hz", "onsets", "not sent", "image"];
  const lines = rows.map((r) =>
    [r.name, r.category, fmt(r.peak), fmt(r.rms), fmt(r.late), Math.round(r.centroid), r.onsets, r.unsent, r.image].join("\t"),
  );
  fs.writeFileSync(path.join(outDir, "presets.tsv"), [header.join("\t"), ...lines].join("\n") + "\n");
  const cells = rows.map(
    (r) =>
      `<figure><img src="${r.image}"><figcaption>${r.name} · ${r.category}<br>peak ${fmt(r.peak)} · RMS ${fmt(r.rms)} dBFS · ${Math.round(r.centroid)} Hz${r.onsets !== "" ? " · " + r.onsets + " onsets" : ""}</figcaption></figure>`,
  );
  fs.writeFileSync(
    path.join(outDir, "index.html"),
    `<!DOCTYPE html><meta charset="utf-8"><title>Factory presets</title><style>body{font:12px sans-serif;background:#222;color:#ddd;display:flex;flex-wrap:wrap;gap:8px}figure{margin:0}img{display:block;width:300px;height:160px}</style>\n${cells.join("\n")}\n`,
  );
  const by = (k) => rows.slice().sort((a, b) => a[k] - b[k]);
  const ext = (k, unit) =>
    `${k}: lowest ${by(k)[0].name} ${fmt(by(k)[0][k])} ${unit}, highest ${by(k).pop().name} ${fmt(by(k).pop()[k])} ${unit}`;
  console.log(`check-presets: ${rows.length} presets through ${renderer}; table in ${path.relative(process.cwd(), outDir)}/presets.tsv`);
  console.log("  " + [ext("peak", "dBFS"), ext("rms", "dBFS"), ext("centroid", "Hz")].join("\n  "));
  if (failures.length) {
    console.error(`check-presets: ${failures.length} failed\n  ` + failures.join("\n  "));
    process.exit(1);
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) await main();
