// The instrument's engine compiled to WebAssembly (build/web/preview/myrtone.wasm, from Source/Wasm/EngineApi.h),
// wrapped for JavaScript: the audio worklet plays it, node's tests and benchmark drive it the same way.
// No imports: the worklet's bundle and node both load this module as it is.

// The few functions the standalone module imports: a clock (the framework's millisecond counter) and exit.
function importsFor(module, memoryRef) {
  const now = () => (typeof performance !== "undefined" ? performance.now() : Date.now());
  const known = {
    clock_time_get: (clockId, precision, resultPtr) => {
      const view = new DataView(memoryRef.memory.buffer);
      view.setBigUint64(resultPtr, BigInt(Math.round(now() * 1e6)), true);
      return 0;
    },
    proc_exit: () => {
      throw new Error("myrtone engine: exit");
    },
    emscripten_notify_memory_growth: () => {},
  };
  const imports = {};
  for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
    if (kind !== "function") continue;
    imports[from] ??= {};
    imports[from][name] = known[name] ?? (() => 0);
  }
  return imports;
}

const KINDS = ["continuous", "choice", "toggle"];

export class Engine {
  // `module`: a compiled WebAssembly.Module of the engine. Instantiates it synchronously (the module is small).
  constructor(module, sampleRate, maxBlock = 128) {
    const memoryRef = { memory: null };
    this.instance = new WebAssembly.Instance(module, importsFor(module, memoryRef));
    const x = this.instance.exports;
    this.x = x;
    memoryRef.memory = x.memory;
    if (x._initialize) x._initialize();
    this.handle = x.myr_create(sampleRate, maxBlock);
    if (!this.handle) throw new Error(`myrtone engine: cannot run at ${sampleRate} Hz in blocks of ${maxBlock}`);
    this.maxBlock = maxBlock;
    this.params = this.readTable();
    this.indexById = new Map(this.params.map((p, i) => [p.id, i]));
    this.makeViews();
  }

  readTable() {
    const x = this.x;
    const table = [];
    for (let i = 0; i < x.myr_param_count(); i++) {
      table.push({
        id: this.cString(x.myr_param_id(i)),
        kind: KINDS[x.myr_param_kind(i)],
        start: x.myr_param_min(i),
        end: x.myr_param_max(i),
        interval: x.myr_param_step(i),
        skew: x.myr_param_skew(i),
        defaultValue: x.myr_param_default(i),
      });
    }
    return table;
  }

  cString(ptr) {
    const bytes = new Uint8Array(this.x.memory.buffer);
    let s = "";
    for (let i = ptr; bytes[i] !== 0; i++) s += String.fromCharCode(bytes[i]);
    return s;
  }

  // Views of the output arrays; made again only when the memory has grown (which detaches the old ones).
  makeViews() {
    const buffer = this.x.memory.buffer;
    this.heap = buffer;
    this.left = new Float32Array(buffer, this.x.myr_output(this.handle, 0), this.maxBlock);
    this.right = new Float32Array(buffer, this.x.myr_output(this.handle, 1), this.maxBlock);
  }

  // Writes an ASCII name into the engine's scratch room and returns its address.
  writeName(text) {
    const ptr = this.x.myr_scratch(this.handle);
    const bytes = new Uint8Array(this.x.memory.buffer, ptr, 64);
    const n = Math.min(String(text).length, 63);
    for (let i = 0; i < n; i++) bytes[i] = String(text).charCodeAt(i) & 0x7f;
    bytes[n] = 0;
    return ptr;
  }

  setParameter(index, value) {
    this.x.myr_set_parameter(this.handle, index, value);
  }
  getParameter(index) {
    return this.x.myr_get_parameter(this.handle, index);
  }
  noteOn(note, velocity) {
    this.x.myr_note_on(this.handle, note, velocity);
  }
  noteOff(note) {
    this.x.myr_note_off(this.handle, note);
  }
  pitchWheel(position) {
    this.x.myr_pitch_wheel(this.handle, position);
  }
  // Patch-bay names, aliases included, to indices (−1 when unknown).
  sourceIndex(name) {
    return this.x.myr_patch_source_index(this.writeName(name));
  }
  targetIndex(name) {
    return this.x.myr_patch_target_index(this.writeName(name));
  }
  connect(source, target) {
    this.x.myr_patch_connect(this.handle, source, target);
  }
  disconnect(source, target) {
    this.x.myr_patch_disconnect(this.handle, source, target);
  }
  clearPatches() {
    this.x.myr_patch_clear(this.handle);
  }
  isConnected(source, target) {
    return this.x.myr_patch_connected(this.handle, source, target) !== 0;
  }
  panic() {
    this.x.myr_panic(this.handle);
  }
  seed(seed) {
    this.x.myr_seed(this.handle, seed);
  }

  // Renders up to maxBlock frames into this.left and this.right; returns the number rendered.
  process(frames) {
    const n = this.x.myr_process(this.handle, frames);
    if (this.heap !== this.x.memory.buffer) this.makeViews();
    return n;
  }

  destroy() {
    if (this.handle) this.x.myr_destroy(this.handle);
    this.handle = 0;
  }
}
