// The BPM field: a vertical drag after 3 px, or typing a whole number.
import { clamp } from "../core/util.js";
import { $ } from "../core/dom.js";
import { keyBurst } from "../access/keys.js";

const show = (f, bpm) => {
  f.value = String(Math.round(bpm));
  f.setAttribute("aria-valuenow", f.value);
};
// Up/Down one beat per minute, Page Up/Down ten.
const BPM_KEYS = { ArrowUp: 1, ArrowDown: -1, PageUp: 10, PageDown: -10 };

export function initBpmDisplay(store, requestUndo) {
  const f = $("bpmDisplay");
  // a spin button for assistive technology: typed, or stepped by keys
  f.setAttribute("role", "spinbutton");
  f.setAttribute("aria-valuemin", "40");
  f.setAttribute("aria-valuemax", "240");
  show(f, store.get("bpm"));
  const burst = keyBurst(store, requestUndo);
  let press = null;
  let edited = false;
  // a tempo being typed is not overwritten; leaving the field shows the stored one again
  store.subscribe(["bpm"], () => {
    if (!edited) show(f, store.get("bpm"));
  });
  f.addEventListener("pointerdown", (e) => {
    if (e.button !== undefined && e.button !== 0) return;
    if (press) press.release();
    press = { y: e.clientY, start: store.get("bpm"), moved: false, id: e.pointerId, release: store.hold(["bpm"]) };
  });
  window.addEventListener("pointermove", (e) => {
    if (!press || e.pointerId !== press.id) return;
    const dy = press.y - e.clientY;
    if (!press.moved && Math.abs(dy) < 3) return;
    if (!press.moved) {
      press.moved = true;
      f.blur();
    }
    e.preventDefault();
    const v = clamp(Math.round(press.start + 0.5 * dy), 40, 240);
    if (v !== store.get("bpm")) store.set("bpm", v);
  });
  const release = (e) => {
    if (!press || (e && e.pointerId !== press.id)) return;
    const moved = press.moved;
    press.release();
    press = null;
    if (moved) {
      requestUndo();
      f.blur();
    }
  };
  window.addEventListener("pointerup", release);
  window.addEventListener("pointercancel", release);
  f.addEventListener("input", () => {
    edited = true;
  });
  f.addEventListener("keydown", (e) => {
    e.stopPropagation();
    if (e.key === "Enter") {
      e.preventDefault();
      f.blur();
    } else if (BPM_KEYS[e.key] && !e.ctrlKey && !e.altKey && !e.metaKey) {
      e.preventDefault();
      edited = false;
      const v = clamp(Math.round(store.get("bpm")) + BPM_KEYS[e.key], 40, 240);
      burst.touch(["bpm"]);
      if (v !== store.get("bpm")) store.set("bpm", v);
      show(f, v);
    }
  });
  f.addEventListener("keyup", (e) => e.stopPropagation());
  f.addEventListener("blur", () => {
    burst.finish();
    if (!edited) {
      show(f, store.get("bpm"));
      return;
    }
    edited = false;
    const t = f.value.trim();
    const n = /^[+-]?\d+(\.\d+)?$/.test(t) ? Math.round(Number(t)) : NaN;
    if (!Number.isFinite(n)) {
      show(f, store.get("bpm"));
      return;
    }
    const v = clamp(n, 40, 240);
    show(f, v);
    store.set("bpm", v, { undo: true });
  });
}
