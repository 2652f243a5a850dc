// Knobs, vertical sliders and wheels: drawing, drag, mouse wheel, reset and typed entry.
import { clamp } from "../core/util.js";
import { svgEl } from "../core/dom.js";
import {
  ctlInfo,
  valueToPos,
  posToValue,
  shownValue,
  fromShown,
  readingDecimals,
  formatKnobValue,
  parseTypedKnobValue,
} from "../core/format.js";
import { ARC_START, ARC_SWEEP, arcPath, valueArc } from "./dial.js";
import { CONTROL_NAMES } from "../access/names.js";
import { keyBurst, arrowDir } from "../access/keys.js";

const DRAG_PX_KNOB = 220;
const DRAG_PX_SLIDER = 140;
// knob → the function that opens its typed entry
const typedEntry = new WeakMap();

function buildKnob(el) {
  if (el.querySelector(".knob-dial-svg")) return;
  const svg = svgEl("svg", { class: "knob-dial-svg", viewBox: "0 0 64 64", "aria-hidden": "true" });
  svg.appendChild(svgEl("path", { class: "knob-track", d: arcPath(32, 32, 29, ARC_START, ARC_START + ARC_SWEEP) }));
  svg.appendChild(svgEl("path", { class: "knob-value", d: "" }));
  const face = document.createElement("div");
  face.className = "knob-face";
  const ind = document.createElement("div");
  ind.className = "knob-indicator";
  el.append(svg, face, ind);
  let wrap = el.nextElementSibling;
  if (!wrap || !wrap.classList.contains("knob-readout-wrap")) {
    wrap = document.createElement("div");
    wrap.className = "knob-readout-wrap";
    wrap.innerHTML = '<div class="knob-readout"></div><input class="knob-input" type="text" spellcheck="false" autocomplete="off">';
    el.after(wrap);
  }
}

// Role, name and range of a knob, fader or wheel: a slider a screen reader can read and move.
function nameSlider(el, c) {
  el.setAttribute("role", "slider");
  el.setAttribute("tabindex", "0");
  const label = el.parentElement && el.parentElement.querySelector(".ctl-label");
  const name = CONTROL_NAMES[c.param] || (label ? label.textContent : c.param);
  el.setAttribute("aria-label", name);
  if (!el.classList.contains("knob")) el.setAttribute("aria-orientation", "vertical");
  el.setAttribute("aria-valuemin", String(c.min));
  el.setAttribute("aria-valuemax", String(c.max));
  const input = el.nextElementSibling && el.nextElementSibling.querySelector(".knob-input");
  if (input) input.setAttribute("aria-label", name);
}

// A knob's rotation, arc and reading, or a slider's or wheel's fill position.
export function updateControlVisual(el, value) {
  const p = clamp(valueToPos(el, value), 0, 1);
  if (Number.isFinite(value)) el.setAttribute("aria-valuenow", String(parseFloat(value.toPrecision(6))));
  if (!el.classList.contains("knob")) {
    el.setAttribute("aria-valuetext", formatKnobValue(el, value, false));
    el.style.setProperty("--pos", (p * 100).toFixed(3) + "%");
    return;
  }
  el.style.setProperty("--rot", (-135 + ARC_SWEEP * p).toFixed(2) + "deg");
  const c = ctlInfo(el);
  const path = el.querySelector(".knob-value");
  if (path) path.setAttribute("d", valueArc(p, clamp(valueToPos(el, 0), 0, 1), c.min < 0 && c.max > 0));
  const wrap = el.nextElementSibling;
  const ro = wrap && wrap.querySelector(".knob-readout");
  const text = formatKnobValue(el, value, false);
  if (ro) ro.textContent = text;
  el.setAttribute("aria-valuetext", text);
}

// One notch or arrow key: 1 % of the travel (0.2 % fine), or one unit of the reading's last digit when
// that shows no change. Returns the new value.
function stepValue(store, el, dir, fine) {
  const c = ctlInfo(el);
  const cur = store.get(c.param);
  const p0 = clamp(valueToPos(el, cur), 0, 1);
  let nv = posToValue(el, p0 + dir * (fine ? 0.002 : 0.01));
  if (formatKnobValue(el, nv, true) === formatKnobValue(el, cur, true)) {
    const shown = shownValue(c.param, cur);
    const dec = readingDecimals(el, shown);
    const f = Math.pow(10, dec);
    const reading = Math.round(shown * f) / f;
    nv = clamp(fromShown(c.param, reading + dir / f), c.min, c.max);
    if (c.step > 0) nv = parseFloat(nv.toFixed(10));
  }
  return nv;
}
function wheelStep(store, el, dir, fine) {
  const c = ctlInfo(el);
  const nv = stepValue(store, el, dir, fine);
  if (nv !== store.get(c.param) && Number.isFinite(nv)) store.set(c.param, nv, { undo: true });
}

// Keys on a knob, fader or wheel: arrows one step (Shift fine), Page Up/Down a tenth of the travel,
// Home/End the ends, Delete/Backspace the default; Enter or F2 opens a knob's typed entry. A burst of
// keys is one undo step; the pitch wheel springs back to the centre when its key is released.
function bindKeys(store, el, c, requestUndo) {
  const burst = keyBurst(store, requestUndo);
  let springKey = null;
  el.addEventListener("keydown", (e) => {
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    const cur = store.get(c.param);
    const p = clamp(valueToPos(el, cur), 0, 1);
    const dir = arrowDir(e.key);
    let nv;
    if (dir) nv = stepValue(store, el, dir, e.shiftKey);
    else if (e.key === "PageUp" || e.key === "PageDown") nv = posToValue(el, p + (e.key === "PageUp" ? 0.1 : -0.1));
    else if (e.key === "Home") nv = c.min;
    else if (e.key === "End") nv = c.max;
    else if (e.key === "Delete" || e.key === "Backspace") {
      e.preventDefault();
      burst.finish();
      store.set(c.param, c.def, { undo: true });
      return;
    } else if ((e.key === "Enter" || e.key === "F2") && typedEntry.has(el)) {
      e.preventDefault();
      burst.finish();
      typedEntry.get(el)();
      return;
    } else return;
    e.preventDefault();
    if (c.center) springKey = e.key;
    if (!Number.isFinite(nv) || nv === cur) return;
    burst.touch([c.param]);
    store.set(c.param, nv);
  });
  el.addEventListener("keyup", (e) => {
    if (!c.center || e.key !== springKey) return;
    springKey = null;
    burst.finish();
    store.set(c.param, 0, { undo: true });
  });
  el.addEventListener("blur", () => {
    burst.finish();
    if (c.center && springKey) {
      springKey = null;
      store.set(c.param, 0, { undo: true });
    }
  });
}

function bindTypedEntry(store, el) {
  const wrap = el.nextElementSibling;
  if (!wrap) return;
  const ro = wrap.querySelector(".knob-readout");
  const input = wrap.querySelector(".knob-input");
  if (!ro || !input) return;
  const param = el.dataset.param;
  let open = false;
  const stop = (e) => e.stopPropagation();
  ["pointerdown", "mousedown", "dblclick"].forEach((t) => {
    ro.addEventListener(t, stop);
    input.addEventListener(t, stop);
  });
  const openEntry = () => {
    open = true;
    el.classList.add("editing");
    input.value = formatKnobValue(el, store.get(param), true);
    input.focus();
    input.select();
  };
  typedEntry.set(el, openEntry);
  ro.addEventListener("click", (e) => {
    e.stopPropagation();
    openEntry();
  });
  const finish = (commit) => {
    if (!open) return;
    open = false;
    el.classList.remove("editing");
    if (!commit) return;
    const v = parseTypedKnobValue(el, input.value);
    if (v !== undefined) store.set(param, v, { undo: true });
    else updateControlVisual(el, store.get(param));
  };
  input.addEventListener("keydown", (e) => {
    e.stopPropagation();
    // Enter and Escape give the focus back to the knob; Tab commits and moves on
    if (e.key === "Enter") {
      e.preventDefault();
      finish(true);
      el.focus();
    } else if (e.key === "Escape") {
      e.preventDefault();
      finish(false);
      el.focus();
    } else if (e.key === "Tab") finish(true);
  });
  input.addEventListener("keyup", stop);
  input.addEventListener("blur", () => finish(true));
}

function bindPointer(store, el, c, span, requestUndo) {
  let drag = null;
  el.addEventListener("pointerdown", (e) => {
    if (e.button !== undefined && e.button !== 0) return;
    if (e.target.closest && e.target.closest(".knob-readout-wrap")) return;
    e.preventDefault();
    try {
      el.setPointerCapture(e.pointerId);
    } catch (err) {
      /* the drag works without capture */
    }
    if (drag) drag.release();
    drag = { id: e.pointerId, y: e.clientY, p0: clamp(valueToPos(el, store.get(c.param)), 0, 1), release: store.hold([c.param]) };
  });
  el.addEventListener("pointermove", (e) => {
    if (!drag || e.pointerId !== drag.id) return;
    store.set(c.param, posToValue(el, clamp(drag.p0 + (drag.y - e.clientY) / span, 0, 1)));
  });
  const end = (e) => {
    if (!drag || e.pointerId !== drag.id) return;
    drag.release();
    drag = null;
    try {
      el.releasePointerCapture(e.pointerId);
    } catch (err) {
      /* already released */
    }
    if (c.center) store.set(c.param, 0, { undo: true });
    else requestUndo();
  };
  el.addEventListener("pointerup", end);
  el.addEventListener("pointercancel", end);
  el.addEventListener("lostpointercapture", end);
  el.addEventListener("dblclick", (e) => {
    e.preventDefault();
    store.set(c.param, c.def, { undo: true });
  });
  if (!c.center) {
    el.addEventListener(
      "wheel",
      (e) => {
        e.preventDefault();
        wheelStep(store, el, e.deltaY > 0 ? -1 : 1, e.shiftKey);
      },
      { passive: false },
    );
  }
}

// Binds every knob, slider and wheel; each follows its parameter in the store.
export function initKnobsAndSliders(store, requestUndo) {
  const byParam = new Map();
  document.querySelectorAll(".knob[data-param], .vslider[data-param], .wheel[data-param]").forEach((el) => {
    const c = ctlInfo(el);
    const isKnob = el.classList.contains("knob");
    if (isKnob) {
      buildKnob(el);
      bindTypedEntry(store, el);
    }
    nameSlider(el, c);
    if (store.get(c.param) === undefined) store.params[c.param] = c.def;
    updateControlVisual(el, store.get(c.param));
    bindPointer(store, el, c, isKnob ? DRAG_PX_KNOB : DRAG_PX_SLIDER, requestUndo);
    bindKeys(store, el, c, requestUndo);
    if (!byParam.has(c.param)) byParam.set(c.param, []);
    byParam.get(c.param).push(el);
  });
  store.subscribe([...byParam.keys()], (ids) =>
    ids.forEach((id) => byParam.get(id).forEach((el) => updateControlVisual(el, store.get(id)))),
  );
}
