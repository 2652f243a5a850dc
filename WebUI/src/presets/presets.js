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
// `refocus`: give the keyboard back to the name display (the list was closed by a key).
function closePresetList(refocus = false) {
  if (!presetListOpen) return;
  presetListOpen.remove();
  document.removeEventListener("pointerdown", onOutsidePresetList, true);
  presetListOpen = null;
  const name = $("presetName");
  if (!name) return;
  name.setAttribute("aria-expanded", "false");
  if (refocus) name.focus();
}
function onOutsidePresetList(e) {
  if (presetListOpen && !presetListOpen.contains(e.target) && e.target !== $("presetName")) closePresetList();
}
// A row's own small controls are for the pointer: plain elements, hidden from assistive technology (an
// option of a list box holds no controls of its own).
function button(cls, text) {
  const b = document.createElement("span");
  b.className = "action " + cls;
  b.textContent = text;
  b.setAttribute("aria-hidden", "true");
  return b;
}
// A user row's delete control: asks first, in the row itself.
function deleteControl(row, i, rerender) {
  const del = button("preset-delete", "\u00d7");
  del.title = "Preset verwijderen";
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
  // the search field is a combobox over the list: arrows choose a row, typing narrows the list
  search.setAttribute("role", "combobox");
  search.setAttribute("aria-label", "Zoek preset");
  search.setAttribute("aria-autocomplete", "list");
  search.setAttribute("aria-expanded", "true");
  search.setAttribute("aria-controls", "presetListItems");
  const items = document.createElement("div");
  items.className = "preset-list-items";
  items.id = "presetListItems";
  items.setAttribute("role", "listbox");
  items.setAttribute("aria-label", "Presets");
  // what the keys did that the list does not show by itself is said here (read out, not drawn)
  const status = document.createElement("div");
  status.className = "sr-only";
  status.setAttribute("role", "status");
  ov.append(search, items, status);
  const shown = [];
  const rows = [];
  // the row the arrows chose, as a position in `shown`; -1: none yet (Enter loads the first shown row)
  let active = -1;
  const setActive = (at) => {
    active = at;
    rows.forEach((r, k) => {
      r.classList.toggle("active", k === at);
      r.setAttribute("aria-selected", k === at ? "true" : "false");
    });
    if (at >= 0 && rows[at]) {
      search.setAttribute("aria-activedescendant", rows[at].id);
      rows[at].scrollIntoView({ block: "nearest" });
    } else search.removeAttribute("aria-activedescendant");
  };
  const render = () => {
    items.innerHTML = "";
    shown.length = 0;
    rows.length = 0;
    const q = search.value.trim().toLowerCase();
    let lastCat = null;
    PRESETS.forEach((p, i) => {
      const cat = p.category || "Overig";
      if (q && !p.name.toLowerCase().includes(q) && !cat.toLowerCase().includes(q)) return;
      if (cat !== lastCat) {
        const dv = document.createElement("div");
        dv.className = "preset-divider";
        dv.setAttribute("role", "presentation");
        dv.setAttribute("aria-hidden", "true");
        dv.textContent = cat;
        items.appendChild(dv);
        lastCat = cat;
      }
      const row = document.createElement("div");
      row.className = "preset-item" + (i === presetIdx ? " current" : "");
      row.id = "presetOption" + i;
      row.setAttribute("role", "option");
      row.setAttribute("aria-selected", "false");
      const label = document.createElement("span");
      label.className = "preset-item-name";
      label.textContent = p.name;
      row.appendChild(label);
      if (isUserPreset(p)) {
        row.appendChild(deleteControl(row, i, render));
      }
      row.addEventListener("click", () => {
        applyPreset(i);
        closePresetList();
      });
      items.appendChild(row);
      shown.push(i);
      rows.push(row);
    });
    if (!shown.length) {
      const e = document.createElement("div");
      e.className = "preset-empty hint";
      e.setAttribute("role", "presentation");
      e.textContent = "Niets gevonden";
      items.appendChild(e);
    }
    setActive(-1);
  };
  search.addEventListener("input", render);
  // Delete on a chosen user preset asks in its row, as the pointer's ×: Enter deletes, any other key keeps it
  let asking = null;
  const ask = () => {
    const i = shown[active];
    const row = rows[active];
    const del = row && row.querySelector(".preset-delete");
    if (!del || !isUserPreset(PRESETS[i])) return false;
    del.click();
    asking = row;
    status.textContent = PRESETS[i].name + " verwijderen? Enter: ja, Escape: nee";
    return true;
  };
  search.addEventListener("keydown", (e) => {
    e.stopPropagation();
    if (asking) {
      const row = asking;
      asking = null;
      const name = row.querySelector(".preset-item-name").textContent;
      if (e.key === "Enter" || e.key === "Escape") e.preventDefault();
      row.querySelector(e.key === "Enter" ? ".preset-confirm-yes" : ".preset-confirm-no").click();
      status.textContent = e.key === "Enter" ? name + " verwijderd" : "";
      if (e.key === "Enter" || e.key === "Escape") return;
    }
    if (e.key === "Delete" && active >= 0) {
      if (ask()) e.preventDefault();
    } else if (e.key === "Enter") {
      e.preventDefault();
      if (shown.length) applyPreset(shown[Math.max(0, active)]);
      closePresetList(true);
    } else if (e.key === "Escape") {
      e.preventDefault();
      closePresetList(true);
    } else if (e.key === "Tab") closePresetList(true);
    else if ((e.key === "ArrowDown" || e.key === "ArrowUp") && shown.length) {
      e.preventDefault();
      // the first arrow goes to the current preset's row when it is shown
      const cur = shown.indexOf(presetIdx);
      if (active < 0) setActive(cur >= 0 ? cur : e.key === "ArrowDown" ? 0 : shown.length - 1);
      else setActive(Math.min(shown.length - 1, Math.max(0, active + (e.key === "ArrowDown" ? 1 : -1))));
    } else if ((e.key === "PageDown" || e.key === "PageUp") && shown.length) {
      e.preventDefault();
      setActive(Math.min(shown.length - 1, Math.max(0, Math.max(0, active) + (e.key === "PageDown" ? 10 : -10))));
    }
  });
  search.addEventListener("keyup", (e) => e.stopPropagation());
  render();
  document.body.appendChild(ov);
  presetListOpen = ov;
  $("presetName").setAttribute("aria-expanded", "true");
  search.focus();
  setTimeout(() => document.addEventListener("pointerdown", onOutsidePresetList, true), 0);
}

// The preset bar: steppers, the name display (opens the list) and Save with its name field.
export function initPresetBar(theStore, undoRequest) {
  store = theStore;
  requestUndo = undoRequest;
  $("presetPrev").addEventListener("click", () => applyPreset(presetIdx - 1));
  $("presetNext").addEventListener("click", () => applyPreset(presetIdx + 1));
  const name = $("presetName");
  name.addEventListener("click", (e) => {
    e.stopPropagation();
    togglePresetList();
  });
  // the name display is a button that opens the list: Enter, Space or Down
  name.setAttribute("role", "button");
  name.setAttribute("tabindex", "0");
  name.setAttribute("aria-haspopup", "listbox");
  name.setAttribute("aria-expanded", "false");
  name.setAttribute("aria-description", "Presets");
  // a preset loaded by the steppers, the list or A/B is announced
  name.setAttribute("aria-live", "polite");
  name.addEventListener("keydown", (e) => {
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    if (e.key !== "Enter" && e.key !== " " && e.key !== "ArrowDown") return;
    e.preventDefault();
    if (!presetListOpen) togglePresetList();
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
    // the field hides: the keyboard goes back to Save
    if (e.key === "Enter") {
      e.preventDefault();
      commitSave();
      $("btnSave").focus();
    } else if (e.key === "Escape") {
      e.preventDefault();
      bar.classList.remove("saving");
      $("btnSave").focus();
    }
  });
  input.addEventListener("keyup", (e) => e.stopPropagation());
  input.addEventListener("blur", commitSave);
}
