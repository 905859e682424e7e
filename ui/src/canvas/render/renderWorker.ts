// The render worker: owns the engine and the offscreen canvas, applies the latest tag map at the
// next frame and redraws every record, but only when something it shows changed (a value, the
// page, the size, a picture) or moves by itself (a flowing arrow every frame, a blink at each
// phase): an idle page costs no frames.
import { drawRecords } from './drawRecords';
import { loadEngine, type LoadedEngine } from './engineLoader';
import { kRecordFloats } from './renderKinds';
import { RenderScene } from './renderScene';
import type { GroupedTags } from './tagResolution';
import type { FromWorker, ToWorker } from './workerMessages';

const scope = self as unknown as {
  postMessage(message: FromWorker): void;
  onmessage: ((event: MessageEvent<ToWorker>) => void) | null;
  requestAnimationFrame?: (callback: (now: number) => void) => number;
  cancelAnimationFrame?: (handle: number) => void;
};

let loaded: LoadedEngine | undefined;
let canvas: OffscreenCanvas | undefined;
let ctx: OffscreenCanvasRenderingContext2D | undefined;
let dpr = 1;
let running = false;
// The frame asked for, if any; at most one is outstanding.
let handle: number | undefined;
let blinkTimer: ReturnType<typeof setTimeout> | undefined;
// Set when the drawing on the canvas no longer shows the records.
let dirty = false;
let pending: GroupedTags | undefined;
// The latest map, applied again to a newly loaded page.
let last: GroupedTags | undefined;
let view: Float32Array<ArrayBufferLike> = new Float32Array(0);
const scene = new RenderScene();
// For inspection from a debugger, a browser test or the bench; the page never reads them.
const frameTimes: number[] = [];
(self as unknown as { renderScene: RenderScene; renderFrameTimes: number[] }).renderScene = scene;
(self as unknown as { renderFrameTimes: number[] }).renderFrameTimes = frameTimes;

function post(message: FromWorker): void {
  scope.postMessage(message);
}

// After "OOM" the engine is unusable: the page is told and draws everything itself.
function failed(error: unknown): void {
  running = false;
  loaded = undefined;
  if (ctx && canvas) ctx.clearRect(0, 0, canvas.width, canvas.height);
  post({ type: 'engineFailed', reason: error instanceof Error ? error.message : String(error) });
}

function rebuildView(): number {
  const { engine, memory } = loaded!;
  const count = engine.getComponentsCount();
  const address = engine.getComponentsBuffer();
  if (view.buffer !== memory.buffer || view.byteOffset !== address || view.length !== count * kRecordFloats) view = new Float32Array(memory.buffer, address, count * kRecordFloats);
  return count;
}

function size(width: number, height: number, ratio: number): void {
  if (!canvas || !ctx) return;
  dpr = ratio > 0 ? ratio : 1;
  canvas.width = Math.max(1, Math.floor(width * dpr));
  canvas.height = Math.max(1, Math.floor(height * dpr));
  ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
}

function requestFrame(): void {
  if (!running || handle !== undefined) return;
  handle = scope.requestAnimationFrame ? scope.requestAnimationFrame(frame) : (setTimeout(() => frame(performance.now()), 16) as unknown as number);
}

function invalidate(): void {
  dirty = true;
  requestFrame();
}

// After a drawing: the next one for what moves by itself.
function scheduleMotion(count: number): void {
  if (blinkTimer !== undefined) clearTimeout(blinkTimer);
  blinkTimer = undefined;
  const motion = count > 0 ? scene.motion(view, count) : 'none';
  if (motion === 'flow') invalidate();
  else if (motion === 'blink')
    blinkTimer = setTimeout(() => {
      blinkTimer = undefined;
      invalidate();
    }, 500 - (Date.now() % 500) + 1);
}

function frame(now: number): void {
  handle = undefined;
  if (!running || !loaded || !ctx || !canvas) return;
  const start = performance.now();
  let count = 0;
  try {
    count = rebuildView();
    if (pending) {
      if (scene.applyTags(pending, view)) dirty = true;
      pending = undefined;
    }
    if (!dirty) return;
    dirty = false;
    loaded.engine.update(1);
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, canvas.width, canvas.height);
    ctx.restore();
    if (count > 0) drawRecords(ctx, scene, view, count, Date.now());
  } catch (error) {
    failed(error);
    return;
  }
  void now;
  // The last 240 frames' work.
  if (frameTimes.push(performance.now() - start) > 240) frameTimes.shift();
  scheduleMotion(count);
}

async function loadImage(index: number, src: string): Promise<void> {
  try {
    const response = await fetch(src);
    const bitmap = await createImageBitmap(await response.blob());
    const entry = scene.tables.images.get(index);
    if (entry && entry.src === src) {
      entry.bitmap = bitmap;
      invalidate();
    }
  } catch {
    // An image that cannot be fetched or decoded stays undrawn.
  }
}

async function init(message: Extract<ToWorker, { type: 'init' }>): Promise<void> {
  try {
    if (!message.engineUrl) return post({ type: 'initResult', success: false });
    const module: unknown = await import(/* @vite-ignore */ message.engineUrl);
    loaded = await loadEngine(module);
    if (!loaded) return post({ type: 'initResult', success: false });
    last = undefined;
    canvas = message.canvas;
    ctx = canvas.getContext('2d') ?? undefined;
    if (!ctx) {
      loaded = undefined;
      return post({ type: 'initResult', success: false });
    }
    size(canvas.width, canvas.height, message.dpr);
    running = true;
    post({ type: 'initResult', success: true });
    invalidate();
  } catch {
    loaded = undefined;
    post({ type: 'initResult', success: false });
  }
}

function loadComponents(message: Extract<ToWorker, { type: 'loadComponents' }>): void {
  if (!loaded) return post({ type: 'componentsLoaded', count: 0 });
  const components = message.components ?? [];
  try {
    loaded.engine.prepareComponentsMemory(components.length);
    rebuildView();
  } catch (error) {
    return failed(error);
  }
  if (components.length === 0 && ctx && canvas) ctx.clearRect(0, 0, canvas.width / dpr, canvas.height / dpr);
  scene.load(components, view, (index, src) => void loadImage(index, src));
  pending = last;
  invalidate();
  post({ type: 'componentsLoaded', count: components.length });
}

scope.onmessage = (event) => {
  const message = event.data;
  switch (message.type) {
    case 'init':
      void init(message);
      break;
    case 'loadComponents':
      loadComponents(message);
      break;
    case 'updateTags':
      pending = message.tags;
      last = message.tags;
      requestFrame();
      break;
    case 'resize':
      // A new size empties the canvas.
      size(message.width, message.height, message.dpr);
      invalidate();
      break;
    case 'stop':
      running = false;
      if (handle !== undefined) scope.cancelAnimationFrame?.(handle);
      if (blinkTimer !== undefined) clearTimeout(blinkTimer);
      handle = undefined;
      blinkTimer = undefined;
      break;
  }
};
