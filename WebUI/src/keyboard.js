// The keyboard row and the computer keys: notes to the native side, held keys drawn.
import { clamp } from "./core/util.js";
import { $ } from "./core/dom.js";
import { callNative, bridgeFn } from "./core/bridge.js";
import { noteName } from "./access/names.js";
import { setRovingStop } from "./access/keys.js";

const LOW = 36;
const HIGH = 91;
// prettier-ignore
export const KEY_MAP = { z: 60, s: 61, x: 62, d: 63, c: 64, v: 65, g: 66, b: 67, h: 68, n: 69, j: 70, m: 71,
  q: 72, 2: 73, w: 74, 3: 75, e: 76, r: 77, 5: 78, t: 79, 6: 80, y: 81, 7: 82, u: 83 };
export const isBlack = (n) => [1, 3, 6, 8, 10].includes(n % 12);

const keyElByNote = {};
const heldByKeys = new Set();
const noteListeners = [];
const noteEndListeners = [];
// `fn (note, velocity)` hears every note start (the preview audio switches on with the first one).
export const onNoteStart = (fn) => noteListeners.push(fn);
// `fn (note)` hears every note end.
export const onNoteEnd = (fn) => noteEndListeners.push(fn);

function noteOn(note, velocity) {
  callNative("noteOnFn", [note, velocity]);
  noteListeners.forEach((fn) => fn(note, velocity));
  const k = keyElByNote[note];
  if (k) {
    k.classList.add("held");
    k.setAttribute("aria-pressed", "true");
  }
}
function noteOff(note) {
  callNative("noteOffFn", [note]);
  noteEndListeners.forEach((fn) => fn(note));
  const k = keyElByNote[note];
  if (k) {
    k.classList.remove("held");
    k.setAttribute("aria-pressed", "false");
  }
}

export function buildKeyboard() {
  const kb = $("keyboard");
  kb.innerHTML = "";
  let whites = 0;
  for (let n = LOW; n <= HIGH; n++) {
    const k = document.createElement("div");
    k.dataset.note = String(n);
    if (isBlack(n)) {
      k.className = "bkey";
      k.style.left = `calc(${(whites * 100) / 33}% - 1.2%)`;
    } else {
      k.className = "wkey";
      whites++;
    }
    k.setAttribute("role", "button");
    k.setAttribute("aria-label", noteName(n));
    k.setAttribute("aria-pressed", "false");
    keyElByNote[n] = k;
    kb.appendChild(k);
  }
  bindKeyboardKeys(kb);
  let current = null;
  let pid = null;
  const velocityAt = (k, e) => {
    const r = k.getBoundingClientRect();
    return clamp((e.clientY - r.top) / r.height, 0.3, 1);
  };
  const keyAt = (e) => {
    const el = document.elementFromPoint(e.clientX, e.clientY);
    return el && el.dataset && el.dataset.note && kb.contains(el) ? el : null;
  };
  kb.addEventListener("pointerdown", (e) => {
    const k = e.target.closest("[data-note]");
    if (!k) return;
    e.preventDefault();
    pid = e.pointerId;
    try {
      kb.setPointerCapture(e.pointerId);
    } catch (err) {
      /* the keys play without capture */
    }
    current = Number(k.dataset.note);
    noteOn(current, velocityAt(k, e));
  });
  kb.addEventListener("pointermove", (e) => {
    if (pid !== e.pointerId || current === null) return;
    const k = keyAt(e);
    if (!k) return;
    const n = Number(k.dataset.note);
    if (n === current) return;
    noteOff(current);
    current = n;
    noteOn(n, velocityAt(k, e));
  });
  const end = (e) => {
    if (pid !== e.pointerId) return;
    pid = null;
    if (current !== null) noteOff(current);
    current = null;
  };
  kb.addEventListener("pointerup", end);
  kb.addEventListener("pointercancel", end);
  kb.addEventListener("pointerleave", end);
}

// The keys are one Tab stop (middle C at first): Left/Right move a semitone, Up/Down an octave, Home/End
// to the ends; Space or Enter plays the focused key while held. The note keys of the computer keyboard
// (letters and digits) are apart from these and play as ever.
const KEY_VELOCITY = 0.9;
function bindKeyboardKeys(kb) {
  kb.setAttribute("role", "group");
  kb.setAttribute("aria-label", "Keyboard");
  const keys = Object.keys(keyElByNote).map((n) => keyElByNote[n]);
  setRovingStop(keys, keyElByNote[60]);
  let playing = null;
  const stop = () => {
    if (playing === null) return;
    noteOff(playing);
    playing = null;
  };
  const moves = { ArrowLeft: -1, ArrowRight: 1, ArrowDown: -12, ArrowUp: 12, Home: -Infinity, End: Infinity };
  kb.addEventListener("keydown", (e) => {
    if (e.ctrlKey || e.altKey || e.metaKey || !e.target.dataset || !e.target.dataset.note) return;
    const n = Number(e.target.dataset.note);
    if (e.key in moves) {
      e.preventDefault();
      stop();
      const to = keyElByNote[clamp(n + moves[e.key], LOW, HIGH)];
      setRovingStop(keys, to);
      to.focus();
    } else if (e.key === " " || e.key === "Enter") {
      e.preventDefault();
      if (e.repeat || playing !== null) return;
      playing = n;
      noteOn(n, KEY_VELOCITY);
    }
  });
  kb.addEventListener("keyup", (e) => {
    if (e.key === " " || e.key === "Enter") stop();
  });
  kb.addEventListener("focusout", stop);
  kb.addEventListener("focusin", (e) => {
    if (e.target.dataset && e.target.dataset.note) setRovingStop(keys, e.target);
  });
}

// Fields with their own text undo, and fields that take typed letters (a drop-down jumps to an entry).
const textField = (a) => !!a && (a.tagName === "INPUT" || a.tagName === "TEXTAREA" || a.isContentEditable);
const typingTarget = (a) => textField(a) || (!!a && a.tagName === "SELECT");

// Binds the note keys (where no host owns the keyboard); `shortcuts`: { undo, redo } for Ctrl+Z and
// Ctrl+Shift+Z or Ctrl+Y (Cmd on a Mac keyboard).
export function bindComputerKeyboard(shortcuts = {}) {
  window.addEventListener("keydown", (e) => {
    const key = String(e.key || "").toLowerCase();
    // a chord is a shortcut, never a note
    if (e.ctrlKey || e.altKey || e.metaKey) {
      if (!(e.ctrlKey || e.metaKey) || e.altKey || textField(document.activeElement)) return;
      const action = key === "z" ? (e.shiftKey ? shortcuts.redo : shortcuts.undo) : key === "y" && !e.shiftKey ? shortcuts.redo : null;
      if (!action) return;
      e.preventDefault();
      action();
      return;
    }
    if (!(key in KEY_MAP)) return;
    if (typingTarget(document.activeElement)) return;
    e.preventDefault();
    if (e.repeat) return;
    const n = KEY_MAP[key];
    if (heldByKeys.has(n)) return;
    heldByKeys.add(n);
    noteOn(n, 0.9);
  });
  // In the capture phase, before any field can stop the key-up on its way. Only a note a computer key
  // started ends: releasing a letter typed into a field sends nothing.
  window.addEventListener(
    "keyup",
    (e) => {
      const key = String(e.key || "").toLowerCase();
      if (!(key in KEY_MAP)) return;
      const n = KEY_MAP[key];
      if (!heldByKeys.has(n)) return;
      e.preventDefault();
      heldByKeys.delete(n);
      noteOff(n);
    },
    true,
  );
  // A page without the keyboard never hears the key-ups: its held notes end now.
  const releaseAll = () => {
    heldByKeys.forEach((n) => noteOff(n));
    heldByKeys.clear();
  };
  window.addEventListener("blur", releaseAll);
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) releaseAll();
  });
}

// In a host: give the keyboard back after every click outside a text field, and on focus.
export function installHostFocusRelease() {
  if (!bridgeFn("giveFocusToHostFn")) return;
  const release = () => {
    const a = document.activeElement;
    if (a && (a.tagName === "INPUT" || a.tagName === "SELECT" || a.tagName === "TEXTAREA")) return;
    callNative("giveFocusToHostFn");
  };
  window.addEventListener("pointerup", release);
  window.addEventListener("pointercancel", release);
  window.addEventListener("focus", release);
}
