// Undo and redo of parameter sets: requests closer than 150 ms apart make one step; a stored value
// marked { undo: true } is such a request. Undo and redo apply their entry as a whole set.
import { $ } from "./core/dom.js";
import { createHistory } from "./history.js";

const UNDO_DEBOUNCE_MS = 150;
const HISTORY_MAX = 60;

export function createUndo(store) {
  const history = createHistory(store.params, HISTORY_MAX);
  let timer = null;
  const drawButtons = () => {
    const u = $("btnUndo");
    const r = $("btnRedo");
    // dimmed, and for assistive technology unavailable, when there is nothing to undo or redo
    if (u) {
      u.classList.toggle("dimmed", !history.canUndo());
      u.setAttribute("aria-disabled", String(!history.canUndo()));
    }
    if (r) {
      r.classList.toggle("dimmed", !history.canRedo());
      r.setAttribute("aria-disabled", String(!history.canRedo()));
    }
  };
  const requestUndo = () => {
    if (timer) clearTimeout(timer);
    timer = setTimeout(() => {
      timer = null;
      history.record(store.params);
      drawButtons();
    }, UNDO_DEBOUNCE_MS);
  };
  store.subscribe("*", (ids, change) => {
    if (change.undo) requestUndo();
    if (change.kind === "host") {
      const values = {};
      ids.forEach((id) => (values[id] = store.get(id)));
      history.adopt(values);
    }
  });
  const step = (entry) => {
    if (entry) store.apply(entry);
    drawButtons();
  };
  const undo = () => step(history.undo());
  const redo = () => step(history.redo());
  return {
    history,
    requestUndo,
    undo,
    redo,
    initButtons() {
      $("btnUndo").addEventListener("click", undo);
      $("btnRedo").addEventListener("click", redo);
      drawButtons();
    },
  };
}
