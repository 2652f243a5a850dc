// The patch bay: the page's cable list, jack marks, cable drawing and the native patch table.
import { $, svgEl } from "./core/dom.js";
import { callNative } from "./core/bridge.js";
import { jackName } from "./access/names.js";
import { setRovingStop } from "./access/keys.js";

const IDLE_HINT = "Klik een jack, klik dan een tweede om te patchen";
let patchConnections = [];
let selectedJack = null;
// Cable colours by list position, read once from the style sheet.
let CABLE_COLOURS = ["#b5432f", "#d1a53a", "#7a8c4f", "#4a7a93"];
try {
  const cs = getComputedStyle(document.documentElement);
  const read = ["--data-4", "--data-3", "--data-2", "--data-1"].map((n) => cs.getPropertyValue(n).trim());
  if (read.every(Boolean)) CABLE_COLOURS = read;
} catch (e) {
  /* keep the defaults */
}

export const cables = () => patchConnections.map((c) => c.slice());
const jackEl = (name) => document.querySelector(`.jack[data-jack="${name}"]`);
function setHint(t) {
  const h = $("patchbayHint");
  if (h) h.textContent = t;
}
// A jack's far ends, for its description ("connected to Pitch 1 in").
function farEnds(name) {
  return patchConnections.filter(([s, t]) => s === name || t === name).map(([s, t]) => (s === name ? t : s));
}
export function refreshJackVisuals() {
  document.querySelectorAll(".jack").forEach((j) => {
    const n = j.dataset.jack;
    const ends = farEnds(n);
    j.classList.toggle("connected", ends.length > 0);
    j.classList.toggle("selected", j === selectedJack);
    j.setAttribute("aria-pressed", j === selectedJack ? "true" : "false");
    const far = ends.map((e) => {
      const el = jackEl(e);
      return jackName(e, el ? el.dataset.kind : "", true);
    });
    if (far.length) j.setAttribute("aria-description", "connected to " + far.join(", "));
    else j.removeAttribute("aria-description");
  });
}
export function redrawCables() {
  const layer = $("cableLayer");
  if (!layer) return;
  const panel = layer.closest(".module") || layer.parentElement;
  const pr = panel.getBoundingClientRect();
  const scale = panel.offsetWidth ? pr.width / panel.offsetWidth : 1;
  layer.setAttribute("viewBox", `0 0 ${panel.offsetWidth} ${panel.offsetHeight}`);
  while (layer.firstChild) layer.removeChild(layer.firstChild);
  const centre = (el) => {
    const r = el.getBoundingClientRect();
    return [(r.left + r.width / 2 - pr.left) / scale, (r.top + r.height / 2 - pr.top) / scale];
  };
  patchConnections.forEach(([s, t], i) => {
    const a = jackEl(s);
    const b = jackEl(t);
    if (!a || !b) return;
    const [x1, y1] = centre(a).map((v) => v.toFixed(1));
    const [x2, y2] = centre(b).map((v) => v.toFixed(1));
    const m = ((Number(y1) + Number(y2)) / 2 - 40 - (i % 3) * 10).toFixed(1);
    layer.appendChild(
      svgEl("path", {
        d: `M ${x1} ${y1} C ${x1} ${m} ${x2} ${m} ${x2} ${y2}`,
        stroke: CABLE_COLOURS[i % 4],
        "stroke-width": 3,
        fill: "none",
        opacity: 0.85,
        "stroke-linecap": "round",
      }),
    );
  });
}
const cableListeners = [];
// `fn (connected, source, target)` hears every cable the page connects (true) or removes (false).
export const onCableChange = (fn) => cableListeners.push(fn);

// Counts the page's own cable changes, so an answer about the native cables that was asked for before
// the latest one is known to be out of date.
let cableChanges = 0;
export const cableChangeCount = () => cableChanges;

export function connectPatch(source, target) {
  cableChanges++;
  patchConnections.push([source, target]);
  callNative("patchConnectFn", [source, target]);
  cableListeners.forEach((fn) => fn(true, source, target));
}
function disconnectAt(i) {
  cableChanges++;
  const [s, t] = patchConnections.splice(i, 1)[0];
  callNative("patchDisconnectFn", [s, t]);
  cableListeners.forEach((fn) => fn(false, s, t));
}
export function clearAllPatches() {
  while (patchConnections.length) disconnectAt(0);
  selectedJack = null;
  document.querySelectorAll(".jack").forEach((j) => j.classList.remove("connected", "selected"));
  setHint(IDLE_HINT);
  redrawCables();
}
function onJackClick(j) {
  const name = j.dataset.jack;
  const idx = patchConnections.findIndex(([s, t]) => s === name || t === name);
  if (idx >= 0) {
    disconnectAt(idx);
    selectedJack = null;
    setHint(IDLE_HINT);
    refreshJackVisuals();
    redrawCables();
    return;
  }
  if (!selectedJack) {
    selectedJack = j;
    setHint("Verbind " + name + " met een andere jack…");
  } else if (selectedJack === j) {
    selectedJack = null;
    setHint(IDLE_HINT);
  } else if (selectedJack.dataset.kind === j.dataset.kind) {
    setHint("Verbind een OUT met een IN jack");
  } else {
    const out = selectedJack.dataset.kind === "out" ? selectedJack : j;
    const inn = out === j ? selectedJack : j;
    connectPatch(out.dataset.jack, inn.dataset.jack);
    selectedJack = null;
    setHint(IDLE_HINT);
    redrawCables();
  }
  refreshJackVisuals();
}
// Removes every cable at a jack (Delete on a focused jack) and ends any selection.
function unplugJack(j) {
  const name = j.dataset.jack;
  let removed = false;
  for (let i = patchConnections.length - 1; i >= 0; i--) {
    const [s, t] = patchConnections[i];
    if (s === name || t === name) {
      disconnectAt(i);
      removed = true;
    }
  }
  if (!removed) return;
  selectedJack = null;
  setHint(IDLE_HINT);
  refreshJackVisuals();
  redrawCables();
}
// The jack grid is one Tab stop: arrows move through its rows of four, Enter or Space is a click,
// Delete or Backspace unplugs the jack, Escape gives up a half-made cable.
function bindJackKeys(jacks) {
  const grid = document.querySelector(".jack-grid");
  if (!grid || !jacks.length) return;
  grid.setAttribute("role", "group");
  grid.setAttribute("aria-label", "Patch bay jacks");
  jacks.forEach((j) => {
    j.setAttribute("role", "button");
    j.setAttribute("aria-label", jackName(j.dataset.jack, j.dataset.kind));
  });
  setRovingStop(jacks, jacks[0]);
  const COLS = 4;
  const moves = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -COLS, ArrowDown: COLS, Home: -Infinity, End: Infinity };
  grid.addEventListener("keydown", (e) => {
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    const at = jacks.indexOf(e.target);
    if (at < 0) return;
    if (e.key in moves) {
      e.preventDefault();
      const to = Math.min(jacks.length - 1, Math.max(0, at + moves[e.key]));
      setRovingStop(jacks, jacks[to]);
      jacks[to].focus();
    } else if (e.key === "Enter" || e.key === " ") {
      e.preventDefault();
      if (!e.repeat) onJackClick(jacks[at]);
    } else if (e.key === "Delete" || e.key === "Backspace") {
      e.preventDefault();
      unplugJack(jacks[at]);
    } else if (e.key === "Escape" && selectedJack) {
      // gives up a half-made cable, as a second click on its first jack does
      e.preventDefault();
      onJackClick(selectedJack);
    }
  });
  grid.addEventListener("focusin", (e) => {
    if (jacks.includes(e.target)) setRovingStop(jacks, e.target);
  });
}
export function initPatchBay() {
  const jacks = Array.from(document.querySelectorAll(".jack[data-jack]"));
  jacks.forEach((j) => j.addEventListener("click", () => onJackClick(j)));
  bindJackKeys(jacks);
  const hint = $("patchbayHint");
  if (hint) hint.setAttribute("aria-live", "polite");
  setHint(IDLE_HINT);
  refreshJackVisuals();
  redrawCables();
  window.addEventListener("resize", redrawCables);
  // cables follow the jacks when the panel's layout changes (a zoom scales the drawing with the panel)
  if (window.ResizeObserver) {
    const watch = new ResizeObserver(() => redrawCables());
    watch.observe($("cableLayer").closest(".module"));
    document.querySelectorAll(".jack-grid").forEach((g) => watch.observe(g));
  }
  if (document.fonts && document.fonts.ready) document.fonts.ready.then(redrawCables).catch(() => {});
}
// The native side's cables at start: each pair of an "out" and an "in" jack the page has.
export function restorePatchesFromNative(list) {
  if (!Array.isArray(list)) return;
  list.forEach((pair) => {
    if (!Array.isArray(pair)) return;
    const a = jackEl(pair[0]);
    const b = jackEl(pair[1]);
    if (!a || !b || a.dataset.kind !== "out" || b.dataset.kind !== "in") return;
    connectPatch(pair[0], pair[1]);
  });
  refreshJackVisuals();
  redrawCables();
}

// The native side names each of the five destinations once: the page's three filter inputs are its MOD3,
// its two amplifier inputs its MOD4.
const NATIVE_TARGET = { LPF_IN: "MOD3", HPF_IN: "MOD3", VCA_IN: "MOD4" };
const nativeKey = ([s, t]) => s + ">" + (NATIVE_TARGET[t] || t);
// Takes the native side's cables when they differ from the page's (a host loaded a state): cables the
// native side no longer has go, its new ones are added as at start-up. Nothing is sent back. The page's
// own names are kept for cables the native side still has (its "FILTER" stays "FILTER").
export function adoptNativeCables(list) {
  if (!Array.isArray(list)) return false;
  const pairs = list.filter((pair) => {
    if (!Array.isArray(pair)) return false;
    const a = jackEl(pair[0]);
    const b = jackEl(pair[1]);
    return a && b && a.dataset.kind === "out" && b.dataset.kind === "in";
  });
  const native = new Set(pairs.map(nativeKey));
  const page = new Set(patchConnections.map(nativeKey));
  if (native.size === page.size && [...native].every((k) => page.has(k))) return false;
  const kept = patchConnections.filter((c) => native.has(nativeKey(c)));
  patchConnections.filter((c) => !native.has(nativeKey(c))).forEach(([s, t]) => cableListeners.forEach((fn) => fn(false, s, t)));
  const added = pairs.filter((c) => !page.has(nativeKey(c))).map(([s, t]) => [s, t]);
  patchConnections = kept.concat(added);
  added.forEach(([s, t]) => cableListeners.forEach((fn) => fn(true, s, t)));
  // a half-made cable whose first jack now holds one of the native side's is given up
  const sel = selectedJack && selectedJack.dataset.jack;
  if (sel && patchConnections.some(([s, t]) => s === sel || t === sel)) {
    selectedJack = null;
    setHint(IDLE_HINT);
  }
  refreshJackVisuals();
  redrawCables();
  return true;
}
