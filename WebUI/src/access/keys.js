// Helpers for operating the page by keys.

// How long a control waits after its last key before the burst counts as one change (one undo step, as
// a drag makes one).
export const KEY_BURST_MS = 500;

// A burst of key presses on one control: its parameters are held while it lasts (so the native side's
// own changes wait, as under the pointer) and one undo step is recorded when no key has come for
// KEY_BURST_MS, or at once when the control loses focus.
export function keyBurst(store, requestUndo) {
  let release = null;
  let timer = null;
  const finish = () => {
    if (!release) return;
    clearTimeout(timer);
    timer = null;
    release();
    release = null;
    requestUndo();
  };
  return {
    touch(ids) {
      if (!release) release = store.hold(ids);
      clearTimeout(timer);
      timer = setTimeout(finish, KEY_BURST_MS);
    },
    finish,
  };
}

// Arrow direction of a key: +1 for Up and Right, -1 for Down and Left, 0 for anything else.
export const arrowDir = (key) => ({ ArrowUp: 1, ArrowRight: 1, ArrowDown: -1, ArrowLeft: -1 })[key] || 0;

// One Tab stop for a family of items: the item last moved to carries tabindex 0, the others -1.
export function setRovingStop(items, current) {
  items.forEach((it) => it.setAttribute("tabindex", it === current ? "0" : "-1"));
}
