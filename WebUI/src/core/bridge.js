// The native side as the page sees it: window.__myrBridge (published by juce-bridge.js) in the editor,
// nothing in an ordinary browser. Native calls are made only in the editor with the bridge present, and
// a call to a function the bridge lacks is skipped. Failures are ignored: the page keeps its own values.
export const RUNNING_IN_PLUGIN = typeof window !== "undefined" && typeof window.__JUCE__ !== "undefined";

export function bridge() {
  return RUNNING_IN_PLUGIN && window.__myrBridge ? window.__myrBridge : null;
}
export function bridgeFn(name) {
  const b = bridge();
  return b && typeof b[name] === "function" ? b[name].bind(b) : null;
}
// Calls a bridge member; resolves with its answer, or with undefined when there is no such call or it failed.
export function callNative(name, ...args) {
  const f = bridgeFn(name);
  if (!f) return null;
  try {
    const p = f(...args);
    if (p && typeof p.catch === "function") p.catch(() => {});
    return p;
  } catch (e) {
    return null;
  }
}
// Runs `then` with the answer of a native call, if it makes one and it answers.
export function whenNative(name, args, then) {
  const p = callNative(name, ...args);
  if (p && typeof p.then === "function") p.then(then).catch(() => {});
}

// In the editor every stored value goes to its native relay as it changes, and a whole applied set
// goes as a whole (the bridge skips what it does not relay). Values that came from the native side stay.
export function pushChangesToNative(store) {
  store.subscribe("*", (ids, change) => {
    const b = bridge();
    if (!b || change.kind === "host") return;
    try {
      if (change.kind === "apply") b.pushAllParams(store.params);
      else ids.forEach((id) => b.pushParam(id, store.get(id)));
    } catch (e) {
      /* the page keeps its values */
    }
  });
}
