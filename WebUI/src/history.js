// Undo history: a list of parameter sets and a position in it, at most `max` entries.
import { deepCopy } from "./core/util.js";

export function createHistory(first, max) {
  const entries = [deepCopy(first)];
  let index = 0;
  return {
    get length() {
      return entries.length;
    },
    get index() {
      return index;
    },
    canUndo: () => index > 0,
    canRedo: () => index < entries.length - 1,
    // A new entry after the current one; whatever could be redone is dropped, and the oldest beyond `max`.
    record(state) {
      entries.splice(index + 1);
      entries.push(deepCopy(state));
      index = entries.length - 1;
      if (entries.length > max) {
        entries.shift();
        index--;
      }
    },
    // Values the page did not choose (the native side's): written into every entry, so no undo or redo
    // puts an older value back over them.
    adopt(values) {
      entries.forEach((e) => Object.assign(e, deepCopy(values)));
    },
    // The entry to apply after moving back (or forward), or null at the end.
    undo: () => (index > 0 ? entries[--index] : null),
    redo: () => (index < entries.length - 1 ? entries[++index] : null),
  };
}
