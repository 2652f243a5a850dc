// The A/B slots: each holds a parameter set, a preset index and the cables; switching restores one.
import { $ } from "./core/dom.js";
import { deepCopy } from "./core/util.js";
import { cables, clearAllPatches, connectPatch, refreshJackVisuals, redrawCables } from "./patchbay.js";
import { currentPreset, showPreset } from "./presets/presets.js";

const abSlots = [null, null];
let abSlot = 0;

function drawAbButtons() {
  ["abSlotA", "abSlotB"].forEach((id, i) => {
    const b = $(id);
    if (!b) return;
    const letter = i === 0 ? "A" : "B";
    b.classList.toggle("on", i === abSlot);
    b.setAttribute("aria-pressed", i === abSlot ? "true" : "false");
    b.setAttribute("aria-label", "Slot " + letter);
    b.title = i === abSlot ? "Je zit in " + letter : "Naar " + letter;
  });
  document.documentElement.classList.toggle("slot-b", abSlot === 1);
}
function selectAbSlot(store, i, requestUndo) {
  if (i === abSlot) return;
  const capture = () => ({ params: deepCopy(store.params), presetIdx: currentPreset(), cables: cables() });
  abSlots[abSlot] = capture();
  if (!abSlots[i]) abSlots[i] = capture();
  abSlot = i;
  const s = abSlots[i];
  clearAllPatches();
  store.apply(s.params);
  showPreset(s.presetIdx);
  s.cables.forEach(([a, b]) => connectPatch(a, b));
  refreshJackVisuals();
  drawAbButtons();
  redrawCables();
  requestUndo();
}
export function initAbSlots(store, requestUndo) {
  $("abSlotA").addEventListener("click", () => selectAbSlot(store, 0, requestUndo));
  $("abSlotB").addEventListener("click", () => selectAbSlot(store, 1, requestUndo));
  drawAbButtons();
}
