// The page follows the native side while it is open: values a host changes (automation, a program or
// state it loads, its own undo) reach the store and every view, and so do cables a loaded state brings.
// Nothing of it goes back to the native side, into an undo step or into the A/B slots.
//
// Values: every relay tells the bridge when the native side sends a value. The parameter is marked, and
// once per display frame (or after 250 ms when no frame comes) the marked ones are read from their relays and the changed ones stored at once,
// so a host moving twenty parameters redraws each view once a frame. The native side also answers every
// push of the page's own with that value: an answer that matches what the page pushed is no change, and
// a parameter the page pushed lately, or one a pointer gesture holds, waits until the gesture is over and
// the answers have come, so a control is never pulled from under the pointer.
//
// Cables: the native side announces no cable changes, so the page asks for them once a second while it is
// shown (one small call; a state load is rare and a second's delay is not felt). An answer asked for
// before the page's latest own cable change is dropped.
import { bridge, callNative } from "./core/bridge.js";
import { adoptNativeCables, cableChangeCount } from "./patchbay.js";

const QUIET_MS = 300;
const RETRY_MS = 100;
// a web view that draws no frames (hidden, or throttled by its host) still takes the values this late
const NO_FRAME_MS = 250;
const CABLE_POLL_MS = 1000;

export function followNative(store) {
  const b = bridge();
  if (!b || typeof b.onParamChange !== "function") return;
  const pushedAt = new Map();
  store.subscribe("*", (ids, change) => {
    if (change.kind === "host") return;
    const t = performance.now();
    (change.kind === "apply" ? Object.keys(store.params) : ids).forEach((id) => pushedAt.set(id, t));
  });

  const marked = new Set();
  let frame = null;
  let late = null;
  let retry = null;
  const schedule = () => {
    if (frame !== null) return;
    frame = requestAnimationFrame(flush);
    late = setTimeout(flush, NO_FRAME_MS);
  };
  function flush() {
    cancelAnimationFrame(frame);
    clearTimeout(late);
    frame = null;
    const t = performance.now();
    const changed = {};
    let waiting = false;
    marked.forEach((id) => {
      if (store.isHeld(id) || t - (pushedAt.get(id) ?? -Infinity) < QUIET_MS) {
        waiting = true;
        return;
      }
      marked.delete(id);
      if (b.nativeMatches(id, store.get(id))) return;
      const v = b.readParam(id);
      if (v !== undefined) changed[id] = v;
    });
    store.adopt(changed);
    if (waiting && retry === null)
      retry = setTimeout(() => {
        retry = null;
        schedule();
      }, RETRY_MS);
  }
  b.onParamChange((id) => {
    if (!(id in store.params)) return;
    marked.add(id);
    schedule();
  });

  if (typeof b.getPatchConnectionsFn !== "function") return;
  let asking = false;
  setInterval(() => {
    if (asking || document.hidden) return;
    const before = cableChangeCount();
    const p = callNative("getPatchConnectionsFn");
    if (!p || typeof p.then !== "function") return;
    asking = true;
    p.then((list) => {
      if (cableChangeCount() === before) adoptNativeCables(list);
    })
      .catch(() => {})
      .finally(() => (asking = false));
  }, CABLE_POLL_MS);
}
