// The top bar's own parts: zoom, panic, the power lamp, the menu with the update setting and version,
// the version corner, the update notice and the notice panel.
import { $ } from "./core/dom.js";
import { RUNNING_IN_PLUGIN, bridgeFn, callNative, whenNative } from "./core/bridge.js";

let APP_VERSION = "v0.1.29";
const updateState = { checkEnabled: true, available: "" };
let updateAnnounced = false;
let menuOverlay = null;
let toastEl = null;
let previewOn = false;
const previewListeners = [];

// ---------------------------------------------------------------- power: the page's own preview audio
// `fn (on)` hears every switch of the preview audio (the browser preview's engine follows it).
export const onPreviewChange = (fn) => previewListeners.push(fn);
export function setPreview(on) {
  previewOn = on;
  const b = $("btnPower");
  if (b) {
    b.classList.toggle("on", on);
    b.setAttribute("aria-pressed", on ? "true" : "false");
  }
  previewListeners.forEach((fn) => fn(on));
}
export function initPowerButton() {
  $("btnPower").setAttribute("aria-pressed", "false");
  $("btnPower").addEventListener("click", () => setPreview(!previewOn));
}
export const previewRunning = () => previewOn;

// ---------------------------------------------------------------- menu
function renderMenuUpdateSection() {
  if (!menuOverlay) return;
  const cb = menuOverlay.querySelector("#menuUpdateCheck");
  const notice = menuOverlay.querySelector("#menuUpdateNotice");
  if (cb) cb.checked = !!updateState.checkEnabled;
  if (!notice) return;
  notice.textContent = updateState.available ? "Myrtone " + updateState.available + " is beschikbaar." : "";
  notice.classList.toggle("visible", !!updateState.available);
}
function toggleUpdateCheck(on) {
  updateState.checkEnabled = !!on;
  callNative("setUpdateCheckFn", !!on);
}
export function toggleMenuOverlay() {
  if (menuOverlay) {
    const hadFocus = menuOverlay.contains(document.activeElement) || document.activeElement === document.body;
    menuOverlay.remove();
    menuOverlay = null;
    // the keyboard goes back to the gear it came from
    const gear = $("btnMenu");
    if (hadFocus && gear) gear.focus();
    return;
  }
  const ov = document.createElement("div");
  ov.className = "overlay";
  ov.innerHTML =
    '<div class="dialog" role="dialog" aria-modal="true" aria-labelledby="menuHeading"><h3 id="menuHeading">Menu</h3>' +
    '<div class="menu-section first"><label class="menu-row"><input type="checkbox" id="menuUpdateCheck">' +
    "Waarschuw me als er een nieuwe versie beschikbaar is</label>" +
    '<div class="menu-update" id="menuUpdateNotice"></div></div>' +
    '<div class="dialog-actions"><span class="hint" id="menuVersion"></span>' +
    '<button type="button" class="action" id="closeMenuOverlay">Sluiten</button></div></div>';
  ov.querySelector("#menuVersion").textContent = "Myrtone " + APP_VERSION;
  ov.addEventListener("click", (e) => {
    if (e.target === ov) toggleMenuOverlay();
  });
  ov.querySelector("#closeMenuOverlay").addEventListener("click", toggleMenuOverlay);
  ov.querySelector("#menuUpdateCheck").addEventListener("change", (e) => toggleUpdateCheck(e.target.checked));
  // the keyboard stays in the menu while it is open: Tab cycles through its controls, Escape closes it
  ov.addEventListener("keydown", (e) => {
    if (e.key === "Escape") {
      e.preventDefault();
      e.stopPropagation();
      toggleMenuOverlay();
      return;
    }
    if (e.key !== "Tab") return;
    const stops = Array.from(ov.querySelectorAll("input, button, select, [tabindex]")).filter((el) => el.tabIndex >= 0);
    if (!stops.length) return;
    const at = stops.indexOf(document.activeElement);
    const to = e.shiftKey ? (at <= 0 ? stops.length - 1 : at - 1) : at < 0 || at === stops.length - 1 ? 0 : at + 1;
    e.preventDefault();
    stops[to].focus();
  });
  document.body.appendChild(ov);
  menuOverlay = ov;
  renderMenuUpdateSection();
  ov.querySelector("#menuUpdateCheck").focus();
}

// ---------------------------------------------------------------- version
export function renderVersionCorner() {
  const v = $("version");
  if (v) v.textContent = APP_VERSION;
}
export function adoptPluginVersion() {
  if (!RUNNING_IN_PLUGIN) return;
  whenNative("getViewStateFn", [], (st) => {
    if (!st || !st.version) return;
    APP_VERSION = "v" + st.version;
    renderVersionCorner();
    const mv = menuOverlay && menuOverlay.querySelector("#menuVersion");
    if (mv) mv.textContent = "Myrtone " + APP_VERSION;
  });
}

// ---------------------------------------------------------------- update notice
// The product's download page: in the editor the native side opens it in the default browser (never
// in the web view); a page in an ordinary browser opens it in a new tab.
const DOWNLOAD_URL = "https://myrtone.example.org/download";
function openDownloadPage() {
  if (RUNNING_IN_PLUGIN) callNative("openDownloadPageFn");
  else window.open(DOWNLOAD_URL, "_blank", "noopener");
}
export function announceUpdateIfAny() {
  if (updateAnnounced || !RUNNING_IN_PLUGIN || !bridgeFn("getViewStateFn")) return;
  whenNative("getViewStateFn", [], (st) => {
    if (!st) return;
    updateState.checkEnabled = !!st.updateCheck;
    updateState.available = st.update ? String(st.update) : "";
    renderMenuUpdateSection();
    if (!updateState.available || updateAnnounced) return;
    updateAnnounced = true;
    showToast(
      "Myrtone " + updateState.available + " is beschikbaar",
      "Je gebruikt nu " + (st.version || "deze versie") + ". Download de nieuwe versie via ",
      { holdMs: 0, dismissable: true, link: { text: "de downloadpagina", onClick: openDownloadPage } },
    );
  });
}

// ---------------------------------------------------------------- notice panel
export function showToast(title, body, options) {
  const o = Object.assign({ holdMs: 5000, dismissable: false, link: null }, options || {});
  if (toastEl) {
    toastEl.remove();
    toastEl = null;
  }
  const panel = document.createElement("div");
  panel.id = "cheer-panel";
  const t = document.createElement("div");
  t.className = "cheer-title";
  t.textContent = title;
  const b = document.createElement("div");
  b.className = "cheer-body";
  b.textContent = body;
  if (o.link) {
    const a = document.createElement("button");
    a.type = "button";
    a.className = "site-link";
    a.textContent = o.link.text;
    a.addEventListener("click", (e) => {
      e.stopPropagation();
      if (o.link.onClick) o.link.onClick();
    });
    b.appendChild(a);
  }
  panel.append(t, b);
  const close = () => {
    panel.classList.remove("visible");
    setTimeout(() => {
      panel.remove();
      if (toastEl === panel) toastEl = null;
    }, 400);
  };
  // read out when it appears; one that waits to be clicked away is also a Tab stop that Enter, Space or
  // Escape closes
  panel.setAttribute("role", "status");
  if (o.dismissable) {
    panel.tabIndex = 0;
    panel.addEventListener("keydown", (e) => {
      if (e.target !== panel || !["Enter", " ", "Escape"].includes(e.key)) return;
      e.preventDefault();
      close();
    });
    panel.classList.add("clickable");
    const d = document.createElement("div");
    d.className = "cheer-dismiss";
    d.textContent = "click to dismiss";
    panel.appendChild(d);
    panel.addEventListener("click", close);
  }
  $("synth").appendChild(panel);
  toastEl = panel;
  requestAnimationFrame(() => panel.classList.add("visible"));
  if (o.holdMs > 0) setTimeout(close, o.holdMs);
}

// ---------------------------------------------------------------- zoom
export function initZoomControl() {
  const sel = $("zoomSelect");
  const levels = Array.from(sel.options).map((o) => Number(o.value));
  // the surface's unscaled height, from which its scaled footprint is worked out (style sheet)
  const synth = $("synth");
  const syncHeight = () => document.documentElement.style.setProperty("--synth-height", synth.offsetHeight + "px");
  if (window.ResizeObserver) new ResizeObserver(syncHeight).observe(synth);
  const apply = (lvl, write) => {
    document.documentElement.style.setProperty("--ui-zoom", String(lvl / 100));
    syncHeight();
    sel.value = String(lvl);
    if (!write) return;
    try {
      localStorage.setItem("myrZoomChoice", String(lvl));
    } catch (e) {
      /* not remembered */
    }
  };
  let start = 100;
  try {
    const n = parseInt(localStorage.getItem("myrZoomChoice"), 10);
    if (n && levels.includes(n)) start = n;
  } catch (e) {
    /* unreadable: 100 */
  }
  apply(start, false);
  const fit = () => {
    let lvl = levels.includes(Number(sel.value)) ? Number(sel.value) : 100;
    const de = document.documentElement;
    while (levels.indexOf(lvl) > 0 && (de.scrollWidth > window.innerWidth || de.scrollHeight > window.innerHeight)) {
      lvl = levels[levels.indexOf(lvl) - 1];
      apply(lvl, false);
    }
  };
  sel.addEventListener("change", () => apply(Number(sel.value), true));
  window.addEventListener("resize", fit);
  fit();
  requestAnimationFrame(fit);
  setTimeout(fit, 300);
}

// ---------------------------------------------------------------- panic
export function initPanicButton() {
  if (!RUNNING_IN_PLUGIN || !bridgeFn("panicFn")) return;
  const hc = $("header-controls");
  const btn = document.createElement("button");
  btn.id = "myrPanicButton";
  btn.type = "button";
  btn.textContent = "Panic";
  btn.title = "Stop alle hangende noten";
  btn.className = "action warn";
  btn.addEventListener("click", () => callNative("panicFn"));
  const power = $("btnPower");
  const group = power ? power.parentElement : null;
  if (group && group.parentElement === hc) hc.insertBefore(btn, group);
  else hc.appendChild(btn);
}
