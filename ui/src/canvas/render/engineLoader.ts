// Finding the engine in its loader module: the factory, the linear memory and one ScadaEngine.
export interface ScadaEngineLike {
  prepareComponentsMemory(count: number): number;
  getComponentsCount(): number;
  getComponentsBuffer(): number;
  update(delta: number): void;
}

export interface LoadedEngine {
  engine: ScadaEngineLike;
  memory: { buffer: ArrayBufferLike };
}

type Factory = (options: Record<string, unknown>) => unknown;

function isFunction(value: unknown): value is Factory {
  return typeof value === 'function';
}

// A named export createScadaEngine, the default export's, the default export, or the module.
export function factoryOf(loader: unknown): Factory | undefined {
  const module = loader as { createScadaEngine?: unknown; default?: unknown } | null | undefined;
  if (module === null || module === undefined) return undefined;
  const fallback = module.default as { createScadaEngine?: unknown } | undefined;
  return [module.createScadaEngine, fallback?.createScadaEngine, module.default, module].find(isFunction);
}

// The memory seen at instantiation, else the module's byte heap, memory or 32-bit heap.
export function memoryOf(seen: WebAssembly.Memory | undefined, module: Record<string, unknown>): { buffer: ArrayBufferLike } | undefined {
  if (seen) return seen;
  for (const key of ['HEAPU8', 'memory', 'HEAP32'] as const) {
    const candidate = module[key] as { buffer?: unknown } | undefined;
    if (candidate && candidate.buffer instanceof ArrayBuffer) return key === 'memory' ? (candidate as { buffer: ArrayBuffer }) : { buffer: candidate.buffer };
  }
  return undefined;
}

export async function loadEngine(loader: unknown, options: Record<string, unknown> = {}): Promise<LoadedEngine | undefined> {
  const factory = factoryOf(loader);
  if (!factory) return undefined;
  let seen: WebAssembly.Memory | undefined;
  const module = (await factory({ ...options, onMemory: (memory: WebAssembly.Memory) => (seen = memory) })) as Record<string, unknown> | undefined;
  if (!module) return undefined;
  const memory = memoryOf(seen, module);
  const Engine = module.ScadaEngine as (new () => ScadaEngineLike) | undefined;
  if (!memory || typeof Engine !== 'function') return undefined;
  return { engine: new Engine(), memory };
}
