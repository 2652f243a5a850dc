#!/usr/bin/env node
// Writes the page's parameter facts (WebUI/param-facts.js, from the renderer's parameter table: tools/page-facts.mjs)
// and bundles the page's modules (WebUI/src/, entry main.js) into WebUI/synth.js, the one classic strict-mode
// script the page loads. Both are committed, so building the plug-in needs no node. The facts need the renderer
// (build/release/myrtone-render, or MYRTONE_RENDER).
//   node tools/build-page.mjs          writes WebUI/param-facts.js and WebUI/synth.js
//   node tools/build-page.mjs --check  makes both again aside and fails when either committed file differs
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "esbuild";
import { FACTS_FILE, factsModule, readTable, rendererPath } from "./page-facts.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const entry = path.join(root, "WebUI", "src", "main.js");
const target = path.join(root, "WebUI", "synth.js");
const factsTarget = path.join(root, FACTS_FILE);
const readText = (file) => (fs.existsSync(file) ? fs.readFileSync(file, "utf8") : "");

let facts;
try {
  facts = factsModule(readTable(rendererPath(root)));
} catch (e) {
  console.error(`build-page: ${e.message}`);
  process.exit(1);
}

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
  if (facts !== readText(factsTarget)) {
    console.error(`${FACTS_FILE} is not made from the parameter table: run \`npm run build\` and commit it`);
    process.exitCode = 1;
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "myrtone-page-"));
  try {
    const fresh = path.join(dir, "synth.js");
    await bundle(fresh);
    if (fs.readFileSync(fresh, "utf8") !== readText(target)) {
      console.error("WebUI/synth.js is not the bundle of WebUI/src/: run `npm run build` and commit it");
      process.exitCode = 1;
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
} else {
  fs.writeFileSync(factsTarget, facts);
  await bundle(target);
}
