// Loader of the render engine: instantiates scadaEngine.wasm beside this file and gives the
// ScadaEngine class over its exports. After "OOM" the engine is aborted: every call throws.
export async function createScadaEngine(options = {}) {
  let aborted = false;
  const fail = () => {
    throw new Error('OOM');
  };
  const imports = {
    env: {
      lengthError() {
        throw new RangeError('length error');
      },
      abortOOM() {
        aborted = true;
        if (typeof options.onAbort === 'function') options.onAbort('OOM');
        fail();
      },
    },
  };
  const bytes = options.wasmBinary ?? (await (await fetch(options.wasmUrl ?? new URL('./scadaEngine.wasm', import.meta.url))).arrayBuffer());
  const { instance } = await WebAssembly.instantiate(bytes, imports);
  const exports = instance.exports;
  const memory = exports.memory;
  if (typeof options.onMemory === 'function') options.onMemory(memory);
  const live = () => {
    if (aborted) fail();
  };

  class ScadaEngine {
    constructor() {
      live();
      this.self = exports.engineCreate();
    }
    prepareComponentsMemory(count) {
      live();
      return exports.enginePrepare(this.self, count) >>> 0;
    }
    getComponentsCount() {
      live();
      return exports.engineCount(this.self) >>> 0;
    }
    getComponentsBuffer() {
      live();
      return exports.engineBuffer(this.self) >>> 0;
    }
    update(delta) {
      live();
      exports.engineUpdate(this.self, delta);
    }
  }

  return {
    ScadaEngine,
    memory,
    // The memory never grows, so one byte view stays valid.
    HEAPU8: new Uint8Array(memory.buffer),
    get aborted() {
      return aborted;
    },
  };
}

export default createScadaEngine;
