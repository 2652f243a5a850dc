// The browser preview's sound: the instrument's own engine, compiled to WebAssembly, playing in an
// AudioWorklet (worklet.js). Only created in browser-preview mode (main.js); in the editor the native engine
// is the instrument and nothing here is loaded.
//
// The first gesture that needs sound (a page note, the power button) creates the AudioContext at the
// device's rate, loads the worklet script and compiles the module (once, off the audio thread), and connects
// the engine to the output. From then on every parameter change, cable and note of the page reaches it;
// the power button suspends and resumes the context.
export const WORKLET_URL = "preview/worklet.js";
export const WASM_URL = "preview/myrtone.wasm";

// Why this browser cannot play the preview, or "" when it can.
function missingFeature() {
  if (typeof WebAssembly !== "object" || typeof WebAssembly.compile !== "function") return "no WebAssembly";
  if (typeof AudioContext !== "function") return "no Web Audio";
  if (typeof AudioWorkletNode !== "function") return "no AudioWorklet (it needs a secure context: https or localhost)";
  return "";
}

async function compileModule(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  if (WebAssembly.compileStreaming && (response.headers.get("Content-Type") || "").startsWith("application/wasm")) {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}

// `store`: the page's parameter store; `cables()`: the cables drawn now, as [source, target] pairs.
export function createPreview(store, cables) {
  const missing = missingFeature();
  if (missing) console.log("Myrtone: the browser preview stays silent - " + missing);

  let context = null;
  let node = null;
  let failed = false;
  const backlog = []; // notes played while the engine loads

  function post(msg) {
    if (node) node.port.postMessage(msg);
    else if (context && !failed && (msg.type === "noteOn" || msg.type === "noteOff")) backlog.push(msg);
  }

  async function load() {
    try {
      const [module] = await Promise.all([compileModule(WASM_URL), context.audioWorklet.addModule(WORKLET_URL)]);
      const engineNode = new AudioWorkletNode(context, "myrtone-engine", {
        numberOfInputs: 0,
        numberOfOutputs: 1,
        outputChannelCount: [2],
        processorOptions: { module },
      });
      await new Promise((resolve, reject) => {
        engineNode.port.onmessage = (e) => {
          if (e.data && e.data.type === "ready") resolve();
          else if (e.data && e.data.type === "error") reject(new Error(e.data.message));
        };
      });
      engineNode.port.onmessage = null;
      node = engineNode;
      post({ type: "params", values: Object.assign({}, store.params) });
      post({ type: "clearPatches" });
      cables().forEach(([source, target]) => post({ type: "connect", source, target }));
      backlog.splice(0).forEach(post);
      node.connect(context.destination);
    } catch (e) {
      failed = true;
      backlog.length = 0;
      console.error("Myrtone: the browser preview failed -", e);
    }
  }

  store.subscribe("*", (ids, change) => {
    if (!node) return; // the whole set goes when the engine starts
    const values = {};
    (change.kind === "apply" ? Object.keys(store.params) : ids).forEach((id) => (values[id] = store.get(id)));
    post({ type: "params", values });
  });

  return {
    // The power button's state: on starts (the first time) or resumes the audio, off suspends it.
    setRunning(on) {
      if (missing || failed) return;
      if (on && !context) {
        context = new AudioContext({ latencyHint: "interactive" });
        load();
      } else if (context) {
        (on ? context.resume() : context.suspend()).catch(() => {});
      }
    },
    noteOn: (note, velocity) => post({ type: "noteOn", note, velocity }),
    noteOff: (note) => post({ type: "noteOff", note }),
    connect: (source, target) => post({ type: "connect", source, target }),
    disconnect: (source, target) => post({ type: "disconnect", source, target }),
    // for tests and debugging
    get context() {
      return context;
    },
    get ready() {
      return !!node;
    },
  };
}
