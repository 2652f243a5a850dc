#!/usr/bin/env node
// Bundles the page's modules (WebUI/src/, entry main.js) into WebUI/synth.js, the one classic
// strict-mode script the page loads. The bundle is committed, so building the plug-in needs no node.
//   node tools/build-page.mjs          writes WebUI/synth.js
//   node tools/build-page.mjs --check  rebuilds into a temporary file and fails when WebUI/synth.js differs
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "esbuild";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const entry = path.join(root, "WebUI", "src", "main.js");
const target = path.join(root, "WebUI", "synth.js");

async function bundle(outfile) {
  await build({
    entryPoints: [entry],
    outfile,
    bundle: true,
    format: "iife",
    target: "es2020",
    charset: "utf8",
    legalComments: "none",
    logLevel: "warning",
    banner: {
      js: '/* Myrtone — the page script, bundled from WebUI/src/ by tools/build-page.mjs; edit the sources, not this file. */\n"use strict";',
    },
  });
}

if (process.argv.includes("--check")) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "myrtone-page-"));
  try {
    const fresh = path.join(dir, "synth.js");
    await bundle(fresh);
    const current = fs.existsSync(target) ? fs.readFileSync(target, "utf8") : "";
    if (fs.readFileSync(fresh, "utf8") !== current) {
      console.error("WebUI/synth.js is not the bundle of WebUI/src/: run `npm run build` and commit it");
      process.exitCode = 1;
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
} else {
  await bundle(target);
}
