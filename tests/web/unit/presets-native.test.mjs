// A preset's page values as the bridge sends them to the native side (the preset check's mapping).
import { test } from "node:test";
import assert from "node:assert/strict";
import { nativeSettings } from "../../../tools/check-presets.mjs";

test("numbers clamped to the native range, choices by index with strict lookup, switches as on/off", () => {
  const lists = {
    sliderParamNames: ["filterCutoff", "bpm"],
    comboParamChoices: { osc1Wave: ["sawtooth", "square"], arpOctaves: [1, 2, 3] },
    toggleParamNames: ["arpOn"],
  };
  const table = new Map([
    ["filterCutoff", { min: 20, max: 20000 }],
    ["bpm", { min: 40, max: 240 }],
    ["osc1Wave", {}],
    ["arpOctaves", {}],
    ["arpOn", {}],
  ]);
  const data = { filterCutoff: 50000, bpm: 128, osc1Wave: "sine", arpOctaves: 2, arpOn: true, xyPadOn: false };
  assert.deepEqual(nativeSettings(data, lists, table), {
    sets: ["filterCutoff=20000", "bpm=128", "arpOctaves=1", "arpOn=on"],
    unsent: ["osc1Wave=sine"],
  });
  assert.deepEqual(nativeSettings({ arpOctaves: "2", arpOn: 0 }, lists, table), { sets: ["arpOn=off"], unsent: ["arpOctaves=2"] });
});
