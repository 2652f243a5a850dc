// Myrtone — the page script's entry: makes the parameter store and wires the views to it and to the
// native side. Bundled into WebUI/synth.js (one classic strict-mode script); see tools/build-page.mjs.
import { STARTING_PARAMS } from "./core/params.js";
import { createStore } from "./core/store.js";
import { RUNNING_IN_PLUGIN, bridge, whenNative, pushChangesToNative } from "./core/bridge.js";
import { KNOB_DISPLAY, formatKnobValue, parseTypedKnobValue, valueToPos, posToValue } from "./core/format.js";
import { arcPath } from "./controls/dial.js";
import { initKnobsAndSliders } from "./controls/knobs.js";
import { initButtonGroups, initToggleButtons, initDivisionSelects } from "./controls/choices.js";
import { initBpmDisplay } from "./controls/bpm.js";
import { initXYPad } from "./controls/xypad.js";
import { initPatchBay, restorePatchesFromNative, cables, onCableChange } from "./patchbay.js";
import { buildKeyboard, bindComputerKeyboard, installHostFocusRelease, onNoteStart, onNoteEnd } from "./keyboard.js";
import { PRESETS, applyPreset, initPresetBar, loadUserPresets } from "./presets/presets.js";
import { createUndo } from "./undo.js";
import { followNative } from "./follow.js";
import { initAbSlots } from "./ab.js";
import { buildEQGraph, buildDistFilterGraph } from "./graphs/graphs.js";
import {
  initZoomControl,
  initPanicButton,
  initPowerButton,
  toggleMenuOverlay,
  renderVersionCorner,
  adoptPluginVersion,
  announceUpdateIfAny,
  setPreview,
  previewRunning,
  onPreviewChange,
} from "./topbar.js";
import { createPreview } from "./preview/preview.js";
import { $ } from "./core/dom.js";
import { labelPanels, nameControls } from "./access/names.js";

const store = createStore(STARTING_PARAMS);
const undo = createUndo(store);
const requestUndo = undo.requestUndo;
pushChangesToNative(store);
onNoteStart(() => {
  if (!previewRunning()) setPreview(true);
});
// In an ordinary browser the instrument's own engine plays the page (WebAssembly in an AudioWorklet); in the
// editor the native engine is the instrument and the preview is never loaded.
const preview = RUNNING_IN_PLUGIN ? null : createPreview(store, cables);
if (preview) {
  onPreviewChange((on) => preview.setRunning(on));
  onNoteStart((note, velocity) => preview.noteOn(note, velocity));
  onNoteEnd((note) => preview.noteOff(note));
  onCableChange((connected, source, target) => (connected ? preview.connect(source, target) : preview.disconnect(source, target)));
}

function initTopBar() {
  initPresetBar(store, requestUndo);
  undo.initButtons();
  initAbSlots(store, requestUndo);
  initPowerButton();
  $("btnMenu").addEventListener("click", toggleMenuOverlay);
}

// Each step on its own: one that throws costs only itself.
function runStep(name, fn) {
  try {
    fn();
  } catch (e) {
    console.error("Myrtone: " + name + " failed -", e);
  }
}

function init() {
  [
    ["initZoomControl", initZoomControl],
    ["initPanicButton", initPanicButton],
    ["initKnobsAndSliders", () => initKnobsAndSliders(store, requestUndo)],
    ["initButtonGroups", () => initButtonGroups(store)],
    ["initToggleButtons", () => initToggleButtons(store)],
    ["initDivisionSelects", () => initDivisionSelects(store)],
    [
      "nameControls",
      () => {
        labelPanels();
        nameControls();
      },
    ],
    ["initXYPad", () => initXYPad(store, requestUndo)],
    ["initBpmDisplay", () => initBpmDisplay(store, requestUndo)],
    ["initPatchBay", initPatchBay],
    ["buildKeyboard", buildKeyboard],
    ["initTopBar", initTopBar],
    ["buildEQGraph", () => buildEQGraph(store, requestUndo)],
    ["buildDistFilterGraph", () => buildDistFilterGraph(store, requestUndo)],
    ["renderVersionCorner", renderVersionCorner],
    ["adoptPluginVersion", adoptPluginVersion],
    ["loadUserPresets", loadUserPresets],
  ].forEach(([name, fn]) => runStep(name, fn));

  // the native update check answers some time after the editor opens
  setTimeout(announceUpdateIfAny, 2500);
  setTimeout(announceUpdateIfAny, 9000);

  // where no host owns the keys, Ctrl+Z and Ctrl+Shift+Z (or Ctrl+Y) are the page's undo and redo
  const shortcuts = { undo: undo.undo, redo: undo.redo };
  if (!RUNNING_IN_PLUGIN) {
    bindComputerKeyboard(shortcuts);
    return;
  }
  if (!bridge()) return;
  whenNative("isStandaloneFn", [], (standalone) => {
    if (standalone === true) bindComputerKeyboard(shortcuts);
    else installHostFocusRelease();
  });
  whenNative("getAllParamsFn", [], (set) => {
    store.apply(set);
    // the values the editor opened with are where undo ends, not the page's starting set
    undo.history.adopt(set);
  });
  whenNative("getPatchConnectionsFn", [], restorePatchesFromNative);
  followNative(store);
}

// A small read-only window for tests and debugging; the page never relies on it.
window.myrtone = Object.freeze({
  RUNNING_IN_PLUGIN,
  params: store.params,
  KNOB_DISPLAY,
  PRESETS,
  formatKnobValue,
  parseTypedKnobValue,
  valueToPos,
  posToValue,
  arcPath,
  setParam: (id, value, recordUndo) => store.set(id, value, { undo: !!recordUndo }),
  applySnapshot: (set) => store.apply(set),
  applyPreset,
  get patchConnections() {
    return cables();
  },
  get historyLength() {
    return undo.history.length;
  },
  get historyIdx() {
    return undo.history.index;
  },
  preview,
});

if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", init);
else init();
