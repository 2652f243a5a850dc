// Zoom: the menu overlay covers the window at every level, and nothing overflows its panel at 60 %.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { launch, openPage } from "./helpers.mjs";
import { repoRoot, startServer } from "../../tools/devserver.mjs";

const run = promisify(execFile);

let env;
before(async () => {
  env = await launch();
});
after(async () => {
  await env.close();
});

// The overlay's box and its dialog's box in window pixels.
async function menuBoxes(page) {
  await page.click("#btnMenu");
  const r = await page.evaluate(() => {
    const box = (el) => {
      const b = el.getBoundingClientRect();
      return { x: b.left, y: b.top, w: b.width, h: b.height };
    };
    const ov = document.querySelector(".overlay");
    return { inner: { w: innerWidth, h: innerHeight }, ov: box(ov), dlg: box(ov.querySelector(".dialog")) };
  });
  await page.click("#closeMenuOverlay");
  return r;
}

function assertCoversWindow({ inner, ov, dlg }, what, dialogWidth) {
  for (const [k, v] of [
    ["x", 0],
    ["y", 0],
    ["w", inner.w],
    ["h", inner.h],
  ])
    assert.ok(Math.abs(ov[k] - v) < 1.5, `${what}: overlay ${k} is ${ov[k]}, not ${v}`);
  assert.ok(Math.abs(dlg.x + dlg.w / 2 - inner.w / 2) < 1.5 && Math.abs(dlg.y + dlg.h / 2 - inner.h / 2) < 1.5, `${what}: dialog centred`);
  assert.ok(Math.abs(dlg.w - dialogWidth) < 1.5, `${what}: the dialog keeps its size (${dlg.w} against ${dialogWidth})`);
}

test("the menu overlay covers exactly the window and centres its dialog at every zoom and after fit-to-window", async () => {
  const page = await openPage(env);
  const atFull = await menuBoxes(page);
  for (const z of ["60", "80", "100", "120"]) {
    await page.selectOption("#zoomSelect", z);
    assertCoversWindow(await menuBoxes(page), `zoom ${z} %`, atFull.dlg.w);
  }
  await page.close();
  const small = await openPage(env, { viewport: { width: 1000, height: 700 } });
  await small.waitForTimeout(400);
  assert.equal(await small.inputValue("#zoomSelect"), "60", "a small window fits at 60 %");
  assertCoversWindow(await menuBoxes(small), "fit to a 1000 × 700 window", atFull.dlg.w);
  await small.close();
});

// What the page looks like at 60 % in WebKitGTK, the engine of the editor's web view on Linux: the
// elements that leave their panel or are cut, and the open menu's overlay against the window.
const WEBKIT_REPORT = `(() => {
  const out = [];
  document.querySelectorAll("section.module").forEach((m) => {
    const p = m.getBoundingClientRect();
    m.querySelectorAll("h2, button, .ctl-label, .choice-label").forEach((e) => {
      if (!e.getClientRects().length) return;
      const b = e.getBoundingClientRect();
      if (b.right > p.right + 0.5 || b.left < p.left - 0.5 || e.scrollWidth > e.clientWidth + 1) out.push(e.textContent.trim() || e.className);
    });
  });
  document.getElementById("btnMenu").click();
  const o = document.querySelector(".overlay").getBoundingClientRect();
  return JSON.stringify({ out, overlay: [o.left, o.top, o.width, o.height].map(Math.round), window: [innerWidth, innerHeight] });
})()`;

test("in WebKitGTK at 60 %, headings, buttons and legends stay inside their panels and the menu covers the window", async () => {
  const { server, url } = await startServer({ port: 0 });
  const script = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "myrtone-webkit-")), "report.js");
  fs.writeFileSync(script, WEBKIT_REPORT);
  try {
    const { stdout } = await run(
      "xvfb-run",
      ["-a", "/usr/bin/python3", path.join(repoRoot, "tools", "webkit-probe.py"), url, "--zoom", "60", "--eval", script],
      { timeout: 60000 },
    );
    const r = JSON.parse(stdout.trim().split("\n").pop());
    assert.deepEqual(r.out, [], "inside their panels");
    assert.deepEqual(r.overlay, [0, 0, ...r.window]);
  } finally {
    await new Promise((res) => server.close(res));
    fs.rmSync(path.dirname(script), { recursive: true, force: true });
  }
});
