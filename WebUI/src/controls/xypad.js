// The XY pad: drives the two parameters its selects name, each through the first control bound to it.
import { clamp } from "../core/util.js";
import { $ } from "../core/dom.js";
import { valueToPos, posToValue } from "../core/format.js";

function xyControl(selId) {
  const sel = $(selId);
  return sel ? document.querySelector(`[data-param="${sel.value}"]`) : null;
}
function placeDot(store) {
  const pad = $("modFxXY");
  const dot = pad && pad.querySelector(".xy-pad-dot");
  if (!dot) return;
  const at = (c) => (c ? clamp(valueToPos(c, store.get(c.dataset.param)), 0, 1) : 0.5);
  dot.style.left = (at(xyControl("xyTargetX")) * 100).toFixed(3) + "%";
  dot.style.bottom = (at(xyControl("xyTargetY")) * 100).toFixed(3) + "%";
}

export function initXYPad(store, requestUndo) {
  const pad = $("modFxXY");
  const panel = pad.closest(".module");
  let dragId = null;
  let release = null;
  const moveTo = (e) => {
    if (!store.get("xyPadOn")) return;
    const r = pad.getBoundingClientRect();
    const x = clamp((e.clientX - r.left) / r.width, 0, 1);
    const y = clamp(1 - (e.clientY - r.top) / r.height, 0, 1);
    const cx = xyControl("xyTargetX");
    const cy = xyControl("xyTargetY");
    if (cx) store.set(cx.dataset.param, posToValue(cx, x));
    if (cy) store.set(cy.dataset.param, posToValue(cy, y));
  };
  pad.addEventListener("pointerdown", (e) => {
    if (panel && panel.classList.contains("bypassed")) return;
    e.preventDefault();
    try {
      pad.setPointerCapture(e.pointerId);
    } catch (err) {
      /* the drag works without capture */
    }
    dragId = e.pointerId;
    if (release) release();
    const targets = [xyControl("xyTargetX"), xyControl("xyTargetY")].filter(Boolean).map((c) => c.dataset.param);
    release = store.hold(targets);
    moveTo(e);
  });
  pad.addEventListener("pointermove", (e) => {
    if (dragId === e.pointerId) moveTo(e);
  });
  const end = (e) => {
    if (dragId !== e.pointerId) return;
    dragId = null;
    release();
    release = null;
    requestUndo();
  };
  pad.addEventListener("pointerup", end);
  pad.addEventListener("pointercancel", end);
  ["xyTargetX", "xyTargetY"].forEach((id) => $(id).addEventListener("change", () => placeDot(store)));
  // the dot follows its targets, whoever moves them
  store.subscribe("*", () => placeDot(store));
  placeDot(store);
}
