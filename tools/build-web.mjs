#!/usr/bin/env node
// Writes build/web/: the page as a folder any static server can serve (or publish as a web demo), with the
// browser preview's engine. `make web` runs it after building the engine for WebAssembly (build/wasm/).
//   index.html, style.css, synth.js, juce-bridge.js, param-values.js, img/, fonts/   the page, as compiled into the editor
//   juce/index.js, juce/check_native_interop.js                                     the framework's library the bridge imports
//   preview/worklet.js   the audio worklet (WebUI/src/preview/worklet.js bundled with the engine wrapper)
//   preview/myrtone.wasm the engine
// Usage: node tools/build-web.mjs [--wasm FILE] [--out DIR]
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "esbuild";
import { juceJsRoot } from "./devserver.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 && process.argv[i + 1] ? path.resolve(process.argv[i + 1]) : fallback;
};
const wasm = arg("--wasm", path.join(root, "build", "wasm", "myrtone.wasm"));
const out = arg("--out", path.join(root, "build", "web"));
const webUi = path.join(root, "WebUI");

if (!fs.existsSync(wasm)) {
  console.error(`build-web: ${wasm} is missing: build the engine first (make wasm)`);
  process.exit(1);
}

// The page files the editor compiles in (CMakeLists.txt: WebUI's top level, img/ and fonts/, by type).
const PAGE_TYPES = new Set(["html", "htm", "css", "js", "png", "jpg", "jpeg", "svg", "ttf", "woff", "woff2", "mp4", "json"]);
function pageFiles(folder) {
  const dir = path.join(webUi, folder);
  if (!fs.existsSync(dir)) return [];
  return fs
    .readdirSync(dir, { withFileTypes: true })
    .filter((e) => e.isFile() && PAGE_TYPES.has(path.extname(e.name).slice(1).toLowerCase()))
    .filter((e) => folder !== "" || !/^package(-lock)?\.json$/.test(e.name))
    .map((e) => path.join(folder, e.name));
}

fs.rmSync(out, { recursive: true, force: true });
for (const file of ["", "img", "fonts"].flatMap(pageFiles)) {
  fs.mkdirSync(path.join(out, path.dirname(file)), { recursive: true });
  fs.copyFileSync(path.join(webUi, file), path.join(out, file));
}
fs.mkdirSync(path.join(out, "juce"), { recursive: true });
for (const file of ["index.js", "check_native_interop.js"]) fs.copyFileSync(path.join(juceJsRoot(), file), path.join(out, "juce", file));

fs.mkdirSync(path.join(out, "preview"), { recursive: true });
await build({
  entryPoints: [path.join(webUi, "src", "preview", "worklet.js")],
  outfile: path.join(out, "preview", "worklet.js"),
  bundle: true,
  format: "esm",
  target: "es2022",
  charset: "utf8",
  legalComments: "none",
  logLevel: "warning",
  banner: { js: "/* Myrtone — the browser preview's audio worklet, bundled from WebUI/src/preview/ by tools/build-web.mjs. */" },
});
fs.copyFileSync(wasm, path.join(out, "preview", "myrtone.wasm"));
console.log(`build-web: ${path.relative(root, out)}/ written (engine ${fs.statSync(wasm).size} bytes)`);
