// Choice buttons (data-group), switches (data-toggle) and drop-downs (data-select-param).
import { setRovingStop } from "../access/keys.js";
import { PARAMS } from "../../param-facts.js";

const numeric = (t) => /^[+-]?\d+(\.\d+)?$/.test(t);
export const groupValue = (btn) => (numeric(btn.dataset.value) ? Number(btn.dataset.value) : btn.dataset.value);

// A group is a radio group: one Tab stop (the lit choice, else the first), arrows move the choice.
const choicesOf = (group) => Array.from(group.querySelectorAll("button[data-value]"));
function refreshGroup(store, group) {
  const value = store.get(group.dataset.group);
  const buttons = choicesOf(group);
  buttons.forEach((b) => {
    const on = groupValue(b) === value;
    b.classList.toggle("active", on);
    b.setAttribute("aria-checked", on ? "true" : "false");
  });
  const lit = buttons.find((b) => b.classList.contains("active"));
  const focused = buttons.includes(document.activeElement) ? document.activeElement : null;
  setRovingStop(buttons, lit || focused || buttons[0]);
}
const STEP_KEYS = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };
export function initButtonGroups(store) {
  const groups = Array.from(document.querySelectorAll("[data-group]"));
  groups.forEach((group) => {
    const id = group.dataset.group;
    group.setAttribute("role", "radiogroup");
    choicesOf(group).forEach((b) => b.setAttribute("role", "radio"));
    refreshGroup(store, group);
    group.addEventListener("click", (e) => {
      const btn = e.target.closest("button[data-value]");
      if (btn && group.contains(btn)) store.set(id, groupValue(btn), { undo: true });
    });
    group.addEventListener("keydown", (e) => {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      const buttons = choicesOf(group);
      const at = buttons.indexOf(e.target);
      if (at < 0) return;
      let to;
      if (STEP_KEYS[e.key]) to = (at + STEP_KEYS[e.key] + buttons.length) % buttons.length;
      else if (e.key === "Home") to = 0;
      else if (e.key === "End") to = buttons.length - 1;
      else return;
      e.preventDefault();
      setRovingStop(buttons, buttons[to]);
      buttons[to].focus();
      store.set(id, groupValue(buttons[to]), { undo: true });
    });
  });
  store.subscribe(
    groups.map((g) => g.dataset.group),
    (ids) =>
      groups.forEach((g) => {
        if (ids.includes(g.dataset.group)) refreshGroup(store, g);
      }),
  );
}

// A switch's lamp, its panel's bypass look and the rate/division swaps it drives.
function showToggle(btn, on) {
  const id = btn.dataset.toggle;
  btn.classList.toggle("active", on);
  btn.setAttribute("aria-pressed", on ? "true" : "false");
  if (btn.classList.contains("section-switch")) {
    const panel = btn.closest(".module");
    if (panel) panel.classList.toggle("bypassed", !on);
  }
  document.querySelectorAll(`.rate-div-swap[data-sync-toggle="${id}"]`).forEach((s) => s.classList.toggle("is-synced", on));
}
export function initToggleButtons(store) {
  const buttons = Array.from(document.querySelectorAll("[data-toggle]"));
  buttons.forEach((btn) => {
    const id = btn.dataset.toggle;
    // a section switch sets its parameter from its own markup state at binding
    if (btn.classList.contains("section-switch")) store.params[id] = btn.classList.contains("active");
    showToggle(btn, !!store.get(id));
    btn.addEventListener("click", () => store.set(id, !btn.classList.contains("active"), { undo: true }));
  });
  store.subscribe(
    buttons.map((b) => b.dataset.toggle),
    (ids) =>
      buttons.forEach((b) => {
        if (ids.includes(b.dataset.toggle)) showToggle(b, !!store.get(b.dataset.toggle));
      }),
  );
}

export function initDivisionSelects(store) {
  const selects = Array.from(document.querySelectorAll("select[data-select-param]"));
  const show = (sel) => {
    const v = store.get(sel.dataset.selectParam);
    if (v !== undefined) sel.value = String(v);
  };
  selects.forEach((sel) => {
    // the choices, each shown as itself ("1/4", "12"), come from the parameter's facts
    sel.replaceChildren(...PARAMS[sel.dataset.selectParam].choices.map((c) => new Option(String(c), String(c))));
    show(sel);
    sel.addEventListener("change", () => {
      const asNumber = typeof PARAMS[sel.dataset.selectParam].choices[0] === "number";
      store.set(sel.dataset.selectParam, asNumber ? Number(sel.value) : sel.value, { undo: true });
    });
  });
  store.subscribe(
    selects.map((s) => s.dataset.selectParam),
    (ids) =>
      selects.forEach((s) => {
        if (ids.includes(s.dataset.selectParam)) show(s);
      }),
  );
}
