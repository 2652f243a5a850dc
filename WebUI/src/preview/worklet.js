// The browser preview's audio worklet: the instrument's own engine (WebAssembly, see engine.js) rendering
// into the page's AudioContext. Bundled with engine.js and the page's value mapping into
// build/web/preview/worklet.js by tools/build-web.mjs.
//
// Messages from the page arrive between blocks; they are turned into numbers in a fixed ring here and
// applied at the start of the next block, so `process` itself never allocates, locks or logs.
import { Engine } from "./engine.js";
import { nativeValue } from "../../param-values.js";

const RING = 4096;
const SET_PARAMETER = 1;
const NOTE_ON = 2;
const NOTE_OFF = 3;
const CONNECT = 4;
const DISCONNECT = 5;
const CLEAR_PATCHES = 6;
const PANIC = 7;

class MyrtoneEngineProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.op = new Uint8Array(RING);
    this.a = new Int32Array(RING);
    this.b = new Float64Array(RING);
    this.head = 0;
    this.tail = 0;
    this.engine = null;
    try {
      // the module was compiled on the page's thread; instantiating it here is quick
      this.engine = new Engine(options.processorOptions.module, sampleRate, 128);
    } catch (e) {
      this.port.postMessage({ type: "error", message: String((e && e.message) || e) });
      return;
    }
    this.port.onmessage = (e) => this.receive(e.data);
    this.port.postMessage({ type: "ready", sampleRate });
  }

  push(op, a, b) {
    const next = (this.tail + 1) % RING;
    if (next === this.head) return; // full: the event is dropped rather than the block delayed
    this.op[this.tail] = op;
    this.a[this.tail] = a;
    this.b[this.tail] = b;
    this.tail = next;
  }

  // One message from the page: { type: "params", values: { id: page value } }, "noteOn" { note, velocity },
  // "noteOff" { note }, "connect" / "disconnect" { source, target } by patch-bay name, "clearPatches", "panic".
  receive(msg) {
    const engine = this.engine;
    if (!msg || typeof msg !== "object") return;
    switch (msg.type) {
      case "params":
        for (const id of Object.keys(msg.values || {})) {
          const index = engine.indexById.get(id);
          if (index === undefined) continue;
          const value = nativeValue(id, msg.values[id], engine.params[index]);
          if (value !== undefined && Number.isFinite(value)) this.push(SET_PARAMETER, index, value);
        }
        break;
      case "noteOn":
        this.push(NOTE_ON, msg.note | 0, Number(msg.velocity) || 0);
        break;
      case "noteOff":
        this.push(NOTE_OFF, msg.note | 0, 0);
        break;
      case "connect":
      case "disconnect": {
        const source = engine.sourceIndex(msg.source);
        const target = engine.targetIndex(msg.target);
        if (source >= 0 && target >= 0) this.push(msg.type === "connect" ? CONNECT : DISCONNECT, source, target);
        break;
      }
      case "clearPatches":
        this.push(CLEAR_PATCHES, 0, 0);
        break;
      case "panic":
        this.push(PANIC, 0, 0);
        break;
    }
  }

  drain() {
    const engine = this.engine;
    while (this.head !== this.tail) {
      const i = this.head;
      const a = this.a[i];
      const b = this.b[i];
      switch (this.op[i]) {
        case SET_PARAMETER:
          engine.setParameter(a, b);
          break;
        case NOTE_ON:
          engine.noteOn(a, b);
          break;
        case NOTE_OFF:
          engine.noteOff(a);
          break;
        case CONNECT:
          engine.connect(a, b);
          break;
        case DISCONNECT:
          engine.disconnect(a, b);
          break;
        case CLEAR_PATCHES:
          engine.clearPatches();
          break;
        case PANIC:
          engine.panic();
          break;
      }
      this.head = (i + 1) % RING;
    }
  }

  process(inputs, outputs) {
    const engine = this.engine;
    const out = outputs[0];
    if (!engine || !out || out.length === 0) return true;
    this.drain();
    const left = out[0];
    const right = out.length > 1 ? out[1] : null;
    const frames = left.length;
    for (let done = 0; done < frames;) {
      const n = engine.process(frames - done);
      if (n <= 0) break;
      const l = engine.left;
      const r = engine.right;
      for (let k = 0; k < n; k++) {
        left[done + k] = l[k];
        if (right) right[done + k] = r[k];
      }
      done += n;
    }
    return true;
  }
}

registerProcessor("myrtone-engine", MyrtoneEngineProcessor);
