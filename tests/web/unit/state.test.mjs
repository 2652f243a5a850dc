// The parameter store, the undo history and the preset order.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createStore } from "../../../WebUI/src/core/store.js";
import { createHistory } from "../../../WebUI/src/history.js";
import { sortByCategory, placeUserPreset, isUsablePreset } from "../../../WebUI/src/presets/order.js";
import { FACTORY_PRESETS, CATEGORY_ORDER } from "../../../WebUI/src/presets/factory.js";
import { STARTING_PARAMS } from "../../../WebUI/src/core/params.js";

test("store: listeners hear only their parameters; a whole set reaches every listener once", () => {
  const s = createStore({ a: 1, b: 2, c: 3 });
  const heard = [];
  s.subscribe(["a"], (ids, ch) => heard.push(["a-view", ids, ch]));
  const stop = s.subscribe("*", (ids, ch) => heard.push(["all", ids, ch.kind]));
  s.set("b", 5, { undo: true });
  s.apply({ a: 7, z: undefined });
  stop();
  s.set("a", 8);
  assert.deepEqual(heard, [
    ["all", ["b"], "set"],
    ["a-view", ["a"], { kind: "apply" }],
    ["all", ["a", "b", "c"], "apply"],
    ["a-view", ["a"], { kind: "set", undo: false }],
  ]);
  assert.deepEqual(s.params, { a: 8, b: 5, c: 3 });
});

test("history: undo and redo, a new change drops the redo branch, at most 60 entries", () => {
  const h = createHistory({ v: 0 }, 60);
  h.record({ v: 1 });
  h.record({ v: 2 });
  assert.deepEqual(h.undo(), { v: 1 });
  assert.deepEqual(h.redo(), { v: 2 });
  assert.equal(h.redo(), null);
  h.undo();
  h.record({ v: 3 });
  assert.deepEqual([h.length, h.canRedo()], [3, false]);
  assert.deepEqual(h.undo(), { v: 1 });
  const full = createHistory({ v: 0 }, 60);
  for (let i = 1; i <= 61; i++) full.record({ v: i });
  assert.deepEqual([full.length, full.index], [60, 59]);
  let first;
  while (full.canUndo()) first = full.undo();
  assert.deepEqual(first, { v: 2 }, "the first change can no longer be undone");
});

test("factory presets in category order; user presets after them in name order, replaced by name", () => {
  const sorted = sortByCategory(FACTORY_PRESETS, CATEGORY_ORDER);
  assert.equal(sorted.length, 70);
  assert.deepEqual([sorted[0].name, sorted[1].name, sorted[10].name, sorted[69].name], ["Init", "Fuzz Bass", "Purpose", "Sci-Fi Sweep"]);
  assert.deepEqual(
    sortByCategory([{ name: "x" }, { name: "y", category: "FX" }, { name: "z", category: "Bass" }], CATEGORY_ORDER).map((p) => p.name),
    ["z", "y", "x"],
  );
  for (const p of FACTORY_PRESETS)
    assert.deepEqual(Object.keys(p.data).sort(), Object.keys(STARTING_PARAMS).sort(), `${p.name} is complete`);
  const list = sorted.slice();
  for (const name of ["beta", "Alpha", "Init", "alpha"]) placeUserPreset(list, { name, data: { n: 1 } });
  assert.equal(placeUserPreset(list, { name: "beta", data: { n: 2 } }), 72, "same name: replaced in its place");
  assert.deepEqual(
    list.slice(69).map((p) => p.name),
    ["Sci-Fi Sweep", "Alpha", "alpha", "beta", "Init"],
  );
  assert.deepEqual([list[0].name, list[0].category, list[72].data], ["Init", "Basis", { n: 2 }], "the factory Init stays");
  assert.deepEqual([{ name: "a", data: {} }, { name: " ", data: {} }, { name: "a", data: [] }, { name: "a" }, null].map(isUsablePreset), [
    true,
    false,
    false,
    false,
    false,
  ]);
});
