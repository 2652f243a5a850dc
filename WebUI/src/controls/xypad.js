// The XY pad: drives the two parameters its selects name, each through the first control bound to it.
import { clamp } from "../core/util.js";
import { $ } from "../core/dom.js";
import { valueToPos, posToValue, formatKnobValue } from "../core/format.js";
import { keyBurst, arrowDir } from "../access/keys.js";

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
  // for assistive technology a slider whose value is the X position and whose text tells both targets
  const axis = (selId) => {
    const sel = $(selId);
    const c = xyControl(selId);
    if (!sel || !c) return "";
    const caption = sel.options[sel.selectedIndex] ? sel.options[sel.selectedIndex].textContent : sel.value;
    return selId.slice(-1) + " " + caption + " " + formatKnobValue(c, store.get(c.dataset.param), false);
  };
  pad.setAttribute("aria-valuenow", String(Math.round(at(xyControl("xyTargetX")) * 100)));
  pad.setAttribute("aria-valuetext", axis("xyTargetX") + ", " + axis("xyTargetY"));
}

// Keys move the dot as a drag does (under the same conditions): Left/Right along X, Up/Down along Y, 1 % of
// the travel (0.2 % with Shift), Page Up/Down 10 % along Y. A burst of keys is one undo step.
function bindPadKeys(store, pad, panel, requestUndo) {
  pad.setAttribute("tabindex", "0");
  pad.setAttribute("role", "slider");
  pad.setAttribute("aria-label", "XY pad");
  pad.setAttribute("aria-valuemin", "0");
  pad.setAttribute("aria-valuemax", "100");
  const burst = keyBurst(store, requestUndo);
  pad.addEventListener("blur", burst.finish);
  pad.addEventListener("keydown", (e) => {
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    const dir = arrowDir(e.key);
    const page = e.key === "PageUp" ? 1 : e.key === "PageDown" ? -1 : 0;
    if (!dir && !page) return;
    e.preventDefault();
    if (!store.get("xyPadOn") || (panel && panel.classList.contains("bypassed"))) return;
    const selId = e.key === "ArrowLeft" || e.key === "ArrowRight" ? "xyTargetX" : "xyTargetY";
    const c = xyControl(selId);
    if (!c) return;
    const id = c.dataset.param;
    const p = clamp(valueToPos(c, store.get(id)), 0, 1) + (page ? page * 0.1 : dir * (e.shiftKey ? 0.002 : 0.01));
    burst.touch([id]);
    store.set(id, posToValue(c, p));
  });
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
  bindPadKeys(store, pad, panel, requestUndo);
  ["xyTargetX", "xyTargetY"].forEach((id) => $(id).addEventListener("change", () => placeDot(store)));
  // the dot follows its targets, whoever moves them
  store.subscribe("*", () => placeDot(store));
  placeDot(store);
}
