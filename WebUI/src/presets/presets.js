// The preset bar and list: stepping, picking, saving, and the user's presets kept across openings.
// User presets are kept by the native side in the editor (a folder of files) and in local storage in
// a browser; the page also writes its user presets to local storage after every change.
import { $ } from "../core/dom.js";
import { deepCopy } from "../core/util.js";
import { RUNNING_IN_PLUGIN, whenNative } from "../core/bridge.js";
import { STARTING_PARAMS } from "../core/params.js";
import { CATEGORY_ORDER, FACTORY_PRESETS } from "./factory.js";
import { sortByCategory, isUserPreset, placeUserPreset, isUsablePreset } from "./order.js";
import { clearAllPatches } from "../patchbay.js";
import { showToast } from "../topbar.js";

const STORAGE_KEY = "myrtone_presets";
export const PRESETS = sortByCategory(FACTORY_PRESETS, CATEGORY_ORDER);
let presetIdx = 0;
let store = null;
let requestUndo = () => {};

export const currentPreset = () => presetIdx;
export function showPreset(i) {
  presetIdx = i;
  const d = $("presetName");
  if (d) d.textContent = PRESETS[i] ? PRESETS[i].name : "";
}
export function applyPreset(i) {
  const n = PRESETS.length;
  showPreset(((i % n) + n) % n);
  clearAllPatches();
  store.apply(PRESETS[presetIdx].data);
  requestUndo();
}

// ---------------------------------------------------------------- user presets
// A user preset with a factory preset's name is kept next to it, under "Overig"; the factory one stays.
function putUserPreset(name, data) {
  const current = PRESETS[presetIdx];
  const at = placeUserPreset(PRESETS, { name, data: Object.assign({}, STARTING_PARAMS, data) });
  presetIdx = PRESETS.indexOf(current);
  return at;
}
function storeUserPresets() {
  try {
    localStorage.setItem(STORAGE_KEY, JSON.stringify(PRESETS.filter(isUserPreset).map((p) => ({ name: p.name, data: p.data }))));
  } catch (e) {
    /* storage failure ignored */
  }
}
function adoptUserPresets(list) {
  if (!Array.isArray(list)) return;
  list.filter(isUsablePreset).forEach((p) => {
    if (!PRESETS.some((q) => isUserPreset(q) && q.name === p.name)) putUserPreset(p.name, p.data);
  });
}
// At start: the native preset folder in the editor, the page's storage in a browser.
export function loadUserPresets() {
  if (!RUNNING_IN_PLUGIN) {
    try {
      adoptUserPresets(JSON.parse(localStorage.getItem(STORAGE_KEY) || "[]"));
    } catch (e) {
      /* unreadable storage: no user presets */
    }
    return;
  }
  whenNative("listUserPresetsFn", [], (answer) => {
    if (!answer) return;
    (Array.isArray(answer.skipped) ? answer.skipped : []).forEach((f) => console.warn("Myrtone: preset file " + f + " skipped"));
    adoptUserPresets(answer.presets);
  });
}
// A native answer { ok: false, error } is told to the user; the page keeps its list.
function reportFailure(what, name) {
  return (answer) => {
    if (!answer || answer.ok !== false) return;
    console.warn("Myrtone: preset " + name + " not " + what + " - " + answer.error);
    showToast(
      "Preset niet " + (what === "saved" ? "bewaard" : "verwijderd"),
      "\u201c" + name + "\u201d: " + (answer.error || "onbekende fout"),
    );
  };
}
function deleteUserPreset(i) {
  const p = PRESETS[i];
  if (!p || !isUserPreset(p)) return;
  const current = PRESETS[presetIdx];
  PRESETS.splice(i, 1);
  presetIdx = current === p ? Math.min(i, PRESETS.length - 1) : PRESETS.indexOf(current);
  storeUserPresets();
  whenNative("deleteUserPresetFn", [p.name], reportFailure("deleted", p.name));
}
function commitSave() {
  const bar = $("presetBar");
  if (!bar.classList.contains("saving")) return;
  bar.classList.remove("saving");
  const name = $("presetInput").value.trim();
  if (!name) return;
  const data = deepCopy(store.params);
  showPreset(putUserPreset(name, data));
  storeUserPresets();
  whenNative("saveUserPresetFn", [name, data], reportFailure("saved", name));
}

// ---------------------------------------------------------------- the list
let presetListOpen = null;
function closePresetList() {
  if (!presetListOpen) return;
  presetListOpen.remove();
  document.removeEventListener("pointerdown", onOutsidePresetList, true);
  presetListOpen = null;
}
function onOutsidePresetList(e) {
  if (presetListOpen && !presetListOpen.contains(e.target) && e.target !== $("presetName")) closePresetList();
}
function button(cls, text) {
  const b = document.createElement("button");
  b.type = "button";
  b.className = "action " + cls;
  b.textContent = text;
  return b;
}
// A user row's delete control: asks first, in the row itself.
function deleteControl(row, i, rerender) {
  const del = button("preset-delete", "\u00d7");
  del.title = "Preset verwijderen";
  del.setAttribute("aria-label", "Preset verwijderen");
  del.addEventListener("click", (e) => {
    e.stopPropagation();
    const ask = document.createElement("span");
    ask.className = "preset-confirm";
    ask.textContent = "Verwijderen?";
    const yes = button("preset-confirm-yes", "Ja");
    const no = button("preset-confirm-no", "Nee");
    ask.append(yes, no);
    yes.addEventListener("click", (ev) => {
      ev.stopPropagation();
      deleteUserPreset(i);
      rerender();
    });
    no.addEventListener("click", (ev) => {
      ev.stopPropagation();
      rerender();
    });
    row.classList.add("confirming");
    del.replaceWith(ask);
  });
  return del;
}
function togglePresetList() {
  if (presetListOpen) {
    closePresetList();
    return;
  }
  const r = $("presetName").getBoundingClientRect();
  const ov = document.createElement("div");
  ov.id = "presetListOverlay";
  ov.style.left = r.left + "px";
  ov.style.top = r.bottom + 6 + "px";
  ov.style.width = Math.max(220, r.width) + "px";
  const search = document.createElement("input");
  search.className = "preset-search field";
  search.placeholder = "Zoek op naam of soort";
  search.spellcheck = false;
  const items = document.createElement("div");
  items.className = "preset-list-items";
  ov.append(search, items);
  const shown = [];
  const render = () => {
    items.innerHTML = "";
    shown.length = 0;
    const q = search.value.trim().toLowerCase();
    let lastCat = null;
    PRESETS.forEach((p, i) => {
      const cat = p.category || "Overig";
      if (q && !p.name.toLowerCase().includes(q) && !cat.toLowerCase().includes(q)) return;
      if (cat !== lastCat) {
        const dv = document.createElement("div");
        dv.className = "preset-divider";
        dv.textContent = cat;
        items.appendChild(dv);
        lastCat = cat;
      }
      const row = document.createElement("div");
      row.className = "preset-item" + (i === presetIdx ? " current" : "");
      const label = document.createElement("span");
      label.className = "preset-item-name";
      label.textContent = p.name;
      row.appendChild(label);
      if (isUserPreset(p)) row.appendChild(deleteControl(row, i, render));
      row.addEventListener("click", () => {
        applyPreset(i);
        closePresetList();
      });
      items.appendChild(row);
      shown.push(i);
    });
    if (!shown.length) {
      const e = document.createElement("div");
      e.className = "preset-empty hint";
      e.textContent = "Niets gevonden";
      items.appendChild(e);
    }
  };
  search.addEventListener("input", render);
  search.addEventListener("keydown", (e) => {
    e.stopPropagation();
    if (e.key === "Enter") {
      if (shown.length) applyPreset(shown[0]);
      closePresetList();
    } else if (e.key === "Escape") closePresetList();
  });
  search.addEventListener("keyup", (e) => e.stopPropagation());
  render();
  document.body.appendChild(ov);
  presetListOpen = ov;
  search.focus();
  setTimeout(() => document.addEventListener("pointerdown", onOutsidePresetList, true), 0);
}

// The preset bar: steppers, the name display (opens the list) and Save with its name field.
export function initPresetBar(theStore, undoRequest) {
  store = theStore;
  requestUndo = undoRequest;
  $("presetPrev").addEventListener("click", () => applyPreset(presetIdx - 1));
  $("presetNext").addEventListener("click", () => applyPreset(presetIdx + 1));
  $("presetName").addEventListener("click", (e) => {
    e.stopPropagation();
    togglePresetList();
  });
  const input = $("presetInput");
  const bar = $("presetBar");
  $("btnSave").addEventListener("pointerdown", (e) => {
    if (bar.classList.contains("saving")) e.preventDefault();
  });
  $("btnSave").addEventListener("click", () => {
    if (bar.classList.contains("saving")) {
      commitSave();
      return;
    }
    input.value = PRESETS[presetIdx] ? PRESETS[presetIdx].name : "";
    bar.classList.add("saving");
    input.focus();
    input.select();
  });
  input.addEventListener("keydown", (e) => {
    e.stopPropagation();
    if (e.key === "Enter") {
      e.preventDefault();
      commitSave();
    } else if (e.key === "Escape") {
      e.preventDefault();
      bar.classList.remove("saving");
    }
  });
  input.addEventListener("keyup", (e) => e.stopPropagation());
  input.addEventListener("blur", commitSave);
}
