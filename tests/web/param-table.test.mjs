// The page's parameter lists (WebUI/juce-bridge.js) against the native parameter table, entry by entry:
// `myrtone-render --list-params --json` prints the table the plug-in's layout and relays are built from.
// No browser: the bridge module is loaded in node with a stub for the framework library.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const render = process.env.MYRTONE_RENDER || path.join(repoRoot, "build/release/myrtone-render");

function runRender(...args) {
  assert.ok(fs.existsSync(render), `${render} is missing: build it first (make build) or set MYRTONE_RENDER`);
  return execFileSync(render, args, { encoding: "utf8" });
}

const table = JSON.parse(runRender("--list-params", "--json"));

// The native relay list of one kind, in the editor's order.
function nativeList(editorList) {
  return table.filter((p) => p.editorList === editorList).sort((a, b) => a.editorIndex - b.editorIndex);
}

// juce-bridge.js imports the framework library from ./juce/index.js and looks for window.__JUCE__; in a copy
// beside an empty stand-in library, without window.__JUCE__, it only defines its lists.
async function loadBridge() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "myrtone-bridge-"));
  fs.copyFileSync(path.join(repoRoot, "WebUI/juce-bridge.js"), path.join(dir, "juce-bridge.mjs"));
  for (const file of ["param-values.js", "param-facts.js"]) fs.copyFileSync(path.join(repoRoot, "WebUI", file), path.join(dir, file));
  fs.writeFileSync(path.join(dir, "package.json"), '{ "type": "module" }\n');
  fs.mkdirSync(path.join(dir, "juce"));
  fs.writeFileSync(path.join(dir, "juce/index.js"), "export {};\n");
  globalThis.window ??= {};
  try {
    return await import(pathToFileURL(path.join(dir, "juce-bridge.mjs")).href);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const bridge = await loadBridge();

test("the table has the 122 parameters, each once", () => {
  assert.equal(table.length, 122);
  assert.equal(new Set(table.map((p) => p.id)).size, 122);
});

test("sliderParamNames: the native slider list, except that masterTune and pitchWheel follow glide", () => {
  const native = nativeList("slider").map((p) => p.id);
  const moved = ["masterTune", "pitchWheel"];
  const expected = native.filter((id) => !moved.includes(id));
  expected.splice(expected.indexOf("glide") + 1, 0, ...moved);
  assert.deepEqual(bridge.sliderParamNames, expected);
});

test("toggleParamNames: the native toggle list in order", () => {
  assert.deepEqual(
    bridge.toggleParamNames,
    nativeList("toggle").map((p) => p.id),
  );
});

test("comboParamChoices: the native combo list in order, each choice mapped to its native name", () => {
  assert.deepEqual(
    Object.keys(bridge.comboParamChoices),
    nativeList("combo").map((p) => p.id),
  );
  // The page's words are the native names in lower case without spaces or hyphens ("Up-Down" -> "updown",
  // "High Pass" -> "highpass"), numbers as numbers; the one other word is "sawtooth" for "Saw".
  const pageWord = (name) => ({ saw: "sawtooth" })[name.toLowerCase()] ?? name.toLowerCase().replace(/[\s-]/g, "");
  for (const p of nativeList("combo")) {
    const page = bridge.comboParamChoices[p.id];
    assert.equal(page.length, p.choices.length, `${p.id}: number of choices`);
    p.choices.forEach((name, index) => {
      const word = page[index];
      const expected = /^\d+$/.test(name) ? Number(name) : pageWord(name);
      assert.equal(word, expected, `${p.id}[${index}] is "${word}" on the page, "${name}" natively`);
    });
  }
});

test("every page list names a parameter of its own kind", () => {
  const kinds = Object.fromEntries(table.map((p) => [p.id, p.kind]));
  for (const id of bridge.sliderParamNames) assert.equal(kinds[id], "float", id);
  for (const id of Object.keys(bridge.comboParamChoices)) assert.equal(kinds[id], "choice", id);
  for (const id of bridge.toggleParamNames) assert.equal(kinds[id], "bool", id);
});

test("the page's fallback version and package.json carry the build's version", () => {
  const version = runRender("--version").trim();
  const synth = fs.readFileSync(path.join(repoRoot, "WebUI/synth.js"), "utf8");
  assert.match(synth, new RegExp(`APP_VERSION = "v${version.replace(/\./g, "\\.")}"`));
  const pkg = JSON.parse(fs.readFileSync(path.join(repoRoot, "package.json"), "utf8"));
  assert.equal(pkg.version, version);
});

test("index.html names parameters of the table, its choice buttons only their choices or values in range", () => {
  const html = fs.readFileSync(path.join(repoRoot, "WebUI/index.html"), "utf8");
  const byId = Object.fromEntries(table.map((p) => [p.id, p]));
  for (const [, id] of html.matchAll(/data-(?:param|select-param)="(\w+)"/g)) assert.ok(byId[id], id);
  for (const [, id, buttons] of html.matchAll(/data-group="(\w+)"(.*?)<\/div>/g)) {
    const p = byId[id];
    const words = p.kind === "choice" ? bridge.comboParamChoices[id].map(String) : null;
    for (const [, value] of buttons.matchAll(/data-value="([^"]*)"/g)) {
      if (words) assert.ok(words.includes(value), `${id}: "${value}" is none of ${words}`);
      else assert.ok(Number(value) >= p.min && Number(value) <= p.max, `${id}: ${value} outside ${p.min}..${p.max}`);
    }
  }
});
