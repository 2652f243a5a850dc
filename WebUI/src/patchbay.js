// The patch bay: the page's cable list, jack marks, cable drawing and the native patch table.
import { $, svgEl } from "./core/dom.js";
import { callNative } from "./core/bridge.js";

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
export function refreshJackVisuals() {
  document.querySelectorAll(".jack").forEach((j) => {
    const n = j.dataset.jack;
    j.classList.toggle(
      "connected",
      patchConnections.some(([s, t]) => s === n || t === n),
    );
    j.classList.toggle("selected", j === selectedJack);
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

export function connectPatch(source, target) {
  patchConnections.push([source, target]);
  callNative("patchConnectFn", [source, target]);
  cableListeners.forEach((fn) => fn(true, source, target));
}
function disconnectAt(i) {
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
export function initPatchBay() {
  document.querySelectorAll(".jack[data-jack]").forEach((j) => j.addEventListener("click", () => onJackClick(j)));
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
