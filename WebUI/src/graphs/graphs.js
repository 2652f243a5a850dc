// The EQ graph and the distortion-filter graph: their curves follow the store, their nodes set it.
import { clamp } from "../core/util.js";
import { $, svgEl } from "../core/dom.js";
import { NODE_NAMES } from "../access/names.js";
import { keyBurst, arrowDir } from "../access/keys.js";
import { EQ_BANDS, EQ_PARAMS, biquad, magDb, gx, gy, isPass, eqSections, eqResponse, distQ, fmtFreq } from "./response.js";

function buildGraphSvg(host, verticals) {
  host.innerHTML = "";
  const svg = svgEl("svg", { class: "eq-svg", viewBox: "0 0 1000 260", preserveAspectRatio: "none" });
  const grid = svgEl("g", { class: "eq-grid" });
  [-24, -12, 0, 12, 24].forEach((db) =>
    grid.appendChild(svgEl("line", { x1: 0, x2: 1000, y1: gy(db), y2: gy(db), class: db === 0 ? "zero" : "" })),
  );
  verticals.forEach((f) => grid.appendChild(svgEl("line", { x1: gx(f), x2: gx(f), y1: 0, y2: 260 })));
  const fill = svgEl("path", { class: "eq-fill" });
  const curve = svgEl("path", { class: "eq-curve" });
  svg.append(grid, fill, curve);
  host.appendChild(svg);
  return { svg, fill, curve };
}
// Draws `points` (count + 1 of them, f = 20 × 1000^(i / count)) from a response in dB.
function drawCurve(g, count, response) {
  const pts = [];
  for (let i = 0; i <= count; i++) {
    const f = 20 * Math.pow(1000, i / count);
    pts.push([gx(f), gy(clamp(response(f), -24, 24))]);
  }
  const line = pts.map(([x, y], i) => (i ? "L" : "M") + x.toFixed(1) + " " + y.toFixed(1)).join(" ");
  g.curve.setAttribute("d", line);
  g.fill.setAttribute("d", line + ` L ${pts[pts.length - 1][0].toFixed(1)} ${gy(0)} L ${pts[0][0].toFixed(1)} ${gy(0)} Z`);
}
// A node is a slider for assistive technology: its value is the frequency, its value text the readout.
function makeNode(svg, cls, label, name) {
  const g = svgEl("g", {
    class: "eq-node " + cls,
    tabindex: 0,
    role: "slider",
    "aria-label": name,
    "aria-valuemin": 20,
    "aria-valuemax": 20000,
  });
  g.appendChild(svgEl("circle", { class: "hit", r: 20 }));
  g.appendChild(svgEl("circle", { class: "dot", r: 8 }));
  const t = svgEl("text", { y: 3 });
  t.textContent = label;
  g.appendChild(t);
  svg.appendChild(g);
  return g;
}
// The svg stretches without keeping proportions: a node's circles are kept round by a counter-scale.
function placeNode(g, svg, x, y) {
  const r = svg.getBoundingClientRect();
  const sx = r.width ? r.width / 1000 : 1;
  const sy = r.height ? r.height / 260 : 1;
  g.setAttribute("transform", `translate(${x.toFixed(2)} ${y.toFixed(2)}) scale(${(1 / sx).toFixed(4)} ${(1 / sy).toFixed(4)})`);
}
// Drag, wheel, double click, hover and keys of one node. `gestures`: start() → state, move(state, dx, dy),
// wheel(direction, fine), reset(), key(key, fine) → whether the key moved the node, readout() → text,
// params() → the parameters a drag or a burst of keys moves (held meanwhile); `end` records the undo step.
function bindNode(node, svg, readout, gestures, end, store) {
  const hold = store.hold;
  const show = () => {
    if (readout) readout.textContent = gestures.readout();
  };
  // a node the keyboard is on keeps its readout when the pointer leaves it
  const busy = () => node.classList.contains("dragging") || node.matches(":focus-visible");
  node.addEventListener("pointerenter", show);
  node.addEventListener("pointerleave", () => {
    if (readout && !busy()) readout.textContent = "";
  });
  const burst = keyBurst(store, end);
  node.addEventListener("focus", show);
  node.addEventListener("blur", () => {
    burst.finish();
    if (readout && !node.classList.contains("dragging")) readout.textContent = "";
  });
  node.addEventListener("keydown", (e) => {
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    if (e.key === "Delete" || e.key === "Backspace") {
      e.preventDefault();
      burst.finish();
      gestures.reset();
    } else {
      const params = gestures.params();
      const before = params.map((id) => store.get(id));
      if (!gestures.key(e.key, e.shiftKey)) return;
      e.preventDefault();
      if (params.some((id, i) => store.get(id) !== before[i])) burst.touch(params);
    }
    show();
  });
  let st = null;
  node.addEventListener("pointerdown", (e) => {
    e.preventDefault();
    e.stopPropagation();
    try {
      node.setPointerCapture(e.pointerId);
    } catch (err) {
      /* the drag works without capture */
    }
    if (st) st.release();
    st = { id: e.pointerId, x: e.clientX, y: e.clientY, s: gestures.start(), release: hold(gestures.params()) };
    node.classList.add("dragging");
  });
  node.addEventListener("pointermove", (e) => {
    if (!st || st.id !== e.pointerId) return;
    const r = svg.getBoundingClientRect();
    const k = e.shiftKey ? 4 : 1;
    gestures.move(st.s, ((e.clientX - st.x) * 1000) / (r.width || 1) / k, ((e.clientY - st.y) * 260) / (r.height || 1) / k);
    show();
  });
  const release = (e) => {
    if (!st || st.id !== e.pointerId) return;
    st.release();
    st = null;
    node.classList.remove("dragging");
    end();
  };
  node.addEventListener("pointerup", release);
  node.addEventListener("pointercancel", release);
  node.addEventListener(
    "wheel",
    (e) => {
      e.preventDefault();
      gestures.wheel(e.deltaY > 0 ? -1 : 1, e.shiftKey);
      show();
    },
    { passive: false },
  );
  node.addEventListener("dblclick", (e) => {
    e.preventDefault();
    gestures.reset();
  });
}
const dragFreq = (f0, dx) => clamp(f0 * Math.pow(2, (dx / 1000) * Math.log2(1000)), 20, 20000);
// A key moves the frequency a twelfth of an octave (a 48th fine); a key or a wheel notch moves the Q by 10 % (2 % fine).
const keyFreq = (f, dir, fine) => clamp(f * Math.pow(2, dir / (fine ? 48 : 12)), 20, 20000);
const keyQ = (q, dir, fine, max) => clamp(q * (1 + (fine ? 0.02 : 0.1) * dir), 0.2, max);

export function buildEQGraph(store, requestUndo) {
  const params = store.params;
  const host = $("eqGraph");
  const g = buildGraphSvg(host, [50, 100, 200, 500, 1000, 2000, 5000, 10000]);
  const readout = $("eqReadout");
  const nodeReadouts = [];
  const nodes = EQ_BANDS.map((b, i) => {
    const node = makeNode(g.svg, "band-" + i, b.label, NODE_NAMES[b.f]);
    bindNode(
      node,
      g.svg,
      readout,
      {
        readout: (nodeReadouts[i] = () => {
          const pass = isPass(params, b);
          const parts = [pass ? b.passLabel : b.label, fmtFreq(params[b.f]) + "Hz"];
          if (!pass) parts.push((params[b.g] >= 0 ? "+" : "") + params[b.g].toFixed(1) + "dB");
          parts.push("Q " + Number(params[b.q]).toFixed(2));
          return parts.join("  ");
        }),
        start: () => ({ f: params[b.f], v: isPass(params, b) ? params[b.q] : params[b.g] }),
        params: () => [b.f, b.q, b.g],
        move: (s, dx, dy) => {
          store.set(b.f, dragFreq(s.f, dx));
          if (isPass(params, b)) store.set(b.q, clamp(s.v - (dy / 130) * 6, 0.2, 12));
          else store.set(b.g, clamp(s.v - (dy / 130) * 24, -24, 24));
        },
        wheel: (dir, fine) => store.set(b.q, keyQ(params[b.q], dir, fine, 24), { undo: true }),
        reset: () => (isPass(params, b) ? store.set(b.q, 0.707, { undo: true }) : store.set(b.g, 0, { undo: true })),
        // Left/Right the frequency, Up/Down the gain (the Q in pass mode, as a drag), Page Up/Down the Q
        key: (key, fine) => {
          const dir = arrowDir(key);
          if (key === "ArrowLeft" || key === "ArrowRight") store.set(b.f, keyFreq(params[b.f], dir, fine));
          else if (dir && isPass(params, b)) store.set(b.q, keyQ(params[b.q], dir, fine, 12));
          else if (dir) store.set(b.g, clamp(params[b.g] + dir * (fine ? 0.1 : 0.5), -24, 24));
          else if (key === "PageUp" || key === "PageDown") store.set(b.q, keyQ(params[b.q], key === "PageUp" ? 1 : -1, fine, 24));
          else return false;
          return true;
        },
      },
      requestUndo,
      store,
    );
    return node;
  });
  const redraw = () => {
    const secs = eqSections(params);
    drawCurve(g, 150, (f) => eqResponse(secs, f));
    EQ_BANDS.forEach((b, i) => {
      const pass = isPass(params, b);
      nodes[i].classList.toggle("pass", pass);
      nodes[i].querySelector("text").textContent = pass ? b.passLabel : b.label;
      placeNode(nodes[i], g.svg, gx(clamp(params[b.f], 20, 20000)), pass ? gy(0) : gy(clamp(params[b.g], -24, 24)));
      nodes[i].setAttribute("aria-valuenow", String(Math.round(params[b.f])));
      nodes[i].setAttribute("aria-valuetext", nodeReadouts[i]());
    });
    const lc = $("eqLowSlopeCombo");
    const hc = $("eqHighSlopeCombo");
    if (lc) lc.classList.toggle("dimmed", params.eqLowType !== "highpass");
    if (hc) hc.classList.toggle("dimmed", params.eqHighType !== "lowpass");
  };
  store.subscribe(EQ_PARAMS, redraw);
  redraw();
  if (window.ResizeObserver) new ResizeObserver(redraw).observe(host);
}

const DIST_PARAMS = ["distFilterFreq", "distFilterRes", "distFilterType", "distFilterOn"];
export function buildDistFilterGraph(store, requestUndo) {
  const params = store.params;
  const host = $("distFilterGraph");
  const g = buildGraphSvg(host, [100, 500, 1000, 5000, 10000]);
  const label = () => ({ lowpass: "LP", bandpass: "BP", highpass: "HP" })[params.distFilterType] || "LP";
  const node = makeNode(g.svg, "dist-filter-node", "LP", NODE_NAMES.distFilterFreq);
  const readoutText = () => [label(), fmtFreq(params.distFilterFreq) + "Hz", "Q " + distQ(params.distFilterRes).toFixed(2)].join("  ");
  bindNode(
    node,
    g.svg,
    $("distFilterReadout"),
    {
      readout: readoutText,
      start: () => ({ f: params.distFilterFreq, r: params.distFilterRes }),
      params: () => ["distFilterFreq", "distFilterRes"],
      move: (s, dx, dy) => {
        store.set("distFilterFreq", dragFreq(s.f, dx));
        store.set("distFilterRes", clamp(s.r - (dy / 130) * 10, 0, 10));
      },
      wheel: (dir, fine) => store.set("distFilterRes", clamp(params.distFilterRes + (fine ? 0.05 : 0.3) * dir, 0, 10), { undo: true }),
      reset: () => store.set("distFilterRes", 0, { undo: true }),
      // Left/Right the frequency; Up/Down the resonance (as a drag), Page Up/Down in larger steps
      key: (key, fine) => {
        const dir = arrowDir(key);
        const res = (d) => store.set("distFilterRes", clamp(params.distFilterRes + d, 0, 10));
        if (key === "ArrowLeft" || key === "ArrowRight") store.set("distFilterFreq", keyFreq(params.distFilterFreq, dir, fine));
        else if (dir) res(dir * (fine ? 0.05 : 0.3));
        else if (key === "PageUp" || key === "PageDown") res((key === "PageUp" ? 1 : -1) * (fine ? 0.3 : 1));
        else return false;
        return true;
      },
    },
    requestUndo,
    store,
  );
  const redraw = () => {
    const c = biquad(params.distFilterType, params.distFilterFreq, distQ(params.distFilterRes), 0);
    drawCurve(g, 100, (f) => magDb(c, f));
    node.querySelector("text").textContent = label();
    const f = clamp(params.distFilterFreq, 20, 20000);
    placeNode(node, g.svg, gx(f), gy(clamp(magDb(c, f), -24, 24)));
    g.svg.classList.toggle("off", !params.distFilterOn);
    node.setAttribute("aria-valuenow", String(Math.round(params.distFilterFreq)));
    node.setAttribute("aria-valuetext", readoutText());
  };
  store.subscribe(DIST_PARAMS, redraw);
  redraw();
  if (window.ResizeObserver) new ResizeObserver(redraw).observe(host);
}
