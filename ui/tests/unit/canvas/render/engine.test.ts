// The render engine through its loader, built by the same script the build runs.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { factoryOf, loadEngine, memoryOf } from '../../../../src/canvas/render/engineLoader';

const kEngineDir = path.resolve(import.meta.dirname, '../../../../engine');
const kPages = 258;

interface Loader {
  createScadaEngine: (options: Record<string, unknown>) => Promise<{ ScadaEngine: new () => Engine; memory: WebAssembly.Memory }>;
}
interface Engine {
  prepareComponentsMemory(count: number): number;
  getComponentsCount(): number;
  getComponentsBuffer(): number;
  update(delta: number): void;
}

let loader: Loader;
let wasm: Buffer;
let out = '';

beforeAll(async () => {
  out = mkdtempSync(path.join(tmpdir(), 'tavrix-engine-'));
  execFileSync('bash', [path.join(kEngineDir, 'build.sh'), out]);
  wasm = readFileSync(path.join(out, 'scadaEngine.wasm'));
  loader = (await import(pathToFileURL(path.join(out, 'scadaEngine.js')).href)) as Loader;
});

afterAll(() => rmSync(out, { recursive: true, force: true }));

async function fresh(options: Record<string, unknown> = {}) {
  const module = await loader.createScadaEngine({ wasmBinary: wasm, ...options });
  return { module, engine: new module.ScadaEngine() };
}

const records = (memory: WebAssembly.Memory, address: number, count: number) => new Float32Array(memory.buffer, address, count * 16);

describe('render engine', () => {
  it('has a fixed memory of 258 pages', async () => {
    const { module } = await fresh();
    expect(module.memory.buffer.byteLength).toBe(kPages * 65536);
    expect(() => module.memory.grow(1)).toThrow(RangeError);
  });

  it('zeroes new records, also where a shrink left old ones', async () => {
    const { module, engine } = await fresh();
    records(module.memory, engine.prepareComponentsMemory(3), 3).fill(7);
    engine.prepareComponentsMemory(1);
    const address = engine.prepareComponentsMemory(3);
    const view = records(module.memory, address, 3);
    expect([...view.slice(0, 16)].every((v) => v === 7)).toBe(true);
    expect([...view.slice(16)].every((v) => v === 0)).toBe(true);
    expect(engine.getComponentsCount()).toBe(3);
    expect(engine.getComponentsBuffer()).toBe(address);
  });

  it('moves the records when they grow, keeping them', async () => {
    const { module, engine } = await fresh();
    const first = engine.prepareComponentsMemory(2);
    records(module.memory, first, 2).set([1, 2, 3]);
    const moved = engine.prepareComponentsMemory(5000);
    expect(moved).not.toBe(first);
    const view = records(module.memory, moved, 5000);
    expect([...view.slice(0, 4)]).toEqual([1, 2, 3, 0]);
    expect(view.slice(32).every((v) => v === 0)).toBe(true);
  });

  it('answers 2^26 records or a negative count with a length error and stays usable', async () => {
    const { engine } = await fresh();
    engine.prepareComponentsMemory(4);
    expect(() => engine.prepareComponentsMemory(2 ** 26)).toThrow(new RangeError('length error'));
    expect(() => engine.prepareComponentsMemory(-1)).toThrow(RangeError);
    expect(engine.getComponentsCount()).toBe(4);
  });

  it('aborts with "OOM" past its memory, and every later call throws', async () => {
    const aborts: string[] = [];
    const { engine } = await fresh({ onAbort: (reason: string) => aborts.push(reason) });
    engine.prepareComponentsMemory(1000);
    expect(() => engine.prepareComponentsMemory(300_000)).toThrow('OOM');
    expect(aborts).toEqual(['OOM']);
    expect(() => engine.getComponentsCount()).toThrow('OOM');
    expect(() => engine.update(1)).toThrow('OOM');
  });

  it('update leaves the records as they are', async () => {
    const { module, engine } = await fresh();
    const view = records(module.memory, engine.prepareComponentsMemory(1), 1);
    view[3] = 5;
    engine.update(1);
    engine.update(0.5);
    expect(view[3]).toBe(5);
  });

  it('is found by the worker through the loader: factory, memory, one engine', async () => {
    const loaded = await loadEngine({ createScadaEngine: (o: Record<string, unknown>) => loader.createScadaEngine({ ...o, wasmBinary: wasm }) });
    expect(loaded!.memory.buffer.byteLength).toBe(kPages * 65536);
    expect(loaded!.engine.prepareComponentsMemory(2)).toBeGreaterThan(0);
  });
});

describe('engine lookup', () => {
  const f = () => undefined;
  const g = () => undefined;
  it.each([
    [{ createScadaEngine: f, default: g }, f],
    [{ default: { createScadaEngine: f } }, f],
    [{ default: g }, g],
    [{}, undefined],
    [null, undefined],
  ])('the factory of %j', (module, factory) => {
    expect(factoryOf(module)).toBe(factory);
  });

  it('a module that is itself the factory', () => {
    expect(factoryOf(f)).toBe(f);
  });

  it.each(['HEAPU8', 'memory', 'HEAP32'])('finds the memory through %s', (key) => {
    const buffer = new ArrayBuffer(8);
    const value = key === 'memory' ? { buffer } : key === 'HEAPU8' ? new Uint8Array(buffer) : new Int32Array(buffer);
    expect(memoryOf(undefined, { [key]: value })?.buffer).toBe(buffer);
  });

  it('prefers the memory seen at instantiation and needs one', () => {
    const seen = new WebAssembly.Memory({ initial: 1, maximum: 1 });
    expect(memoryOf(seen, { HEAPU8: new Uint8Array(4) })).toBe(seen);
    expect(memoryOf(undefined, {})).toBeUndefined();
  });
});
