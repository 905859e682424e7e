// One animation loop per window, shared by every moving symbol, plus a slow scheduler for work
// that needs only five frames a second. Frame requests are injected so tests drive the frames.
export type FrameCallback = (time: number, delta: number) => void;

export interface FrameSource {
  request: (callback: (time: number) => void) => number;
  cancel: (handle: number) => void;
}

export function browserFrames(): FrameSource {
  return {
    request: (callback) => requestAnimationFrame(callback),
    cancel: (handle) => cancelAnimationFrame(handle),
  };
}

// Continuous animations run only while the document is visible and the canvas is shown.
export function animationsVisible(win: { document?: { visibilityState?: string }; __isCanvasVisible?: boolean }): boolean {
  return win.document?.visibilityState !== 'hidden' && win.__isCanvasVisible !== false;
}

export class AnimationManager {
  private readonly callbacks = new Map<string, FrameCallback>();
  private handle: number | undefined;
  private lastTime: number | undefined;

  constructor(private readonly frames: FrameSource) {}

  subscribe(key: string, callback: FrameCallback): void {
    this.callbacks.set(key, callback);
    this.start();
  }

  unsubscribe(key: string): void {
    this.callbacks.delete(key);
    if (this.callbacks.size === 0) this.stop();
  }

  clearAll(): void {
    this.callbacks.clear();
    this.stop();
  }

  getActiveCount(): number {
    return this.callbacks.size;
  }

  private start(): void {
    if (this.handle !== undefined) return;
    this.handle = this.frames.request((time) => this.frame(time));
  }

  private stop(): void {
    if (this.handle !== undefined) this.frames.cancel(this.handle);
    this.handle = undefined;
    this.lastTime = undefined;
  }

  private frame(time: number): void {
    this.handle = undefined;
    const delta = this.lastTime === undefined ? 0 : time - this.lastTime;
    this.lastTime = time;
    for (const callback of [...this.callbacks.values()]) {
      try {
        callback(time, delta);
      } catch {
        // One broken symbol must not stop every other animation of the window.
      }
    }
    if (this.callbacks.size > 0) this.start();
  }
}

export const kSlowFrameStepMs = 200;

// One-shot callbacks run together on the first frame at least 200 ms after the previous run,
// the run time aligned to 200 ms steps.
export class SlowFrameScheduler {
  private readonly pending = new Map<number, () => void>();
  private nextId = 1;
  private handle: number | undefined;
  private lastRun = Number.NEGATIVE_INFINITY;

  constructor(private readonly frames: FrameSource) {}

  request(callback: () => void): number {
    const id = this.nextId++;
    this.pending.set(id, callback);
    if (this.handle === undefined) this.handle = this.frames.request((time) => this.frame(time));
    return id;
  }

  cancel(id: number): void {
    this.pending.delete(id);
    if (this.pending.size === 0 && this.handle !== undefined) {
      this.frames.cancel(this.handle);
      this.handle = undefined;
    }
  }

  private frame(time: number): void {
    this.handle = undefined;
    if (time - this.lastRun < kSlowFrameStepMs) {
      this.handle = this.frames.request((t) => this.frame(t));
      return;
    }
    this.lastRun = Math.floor(time / kSlowFrameStepMs) * kSlowFrameStepMs;
    const due = [...this.pending.values()];
    this.pending.clear();
    for (const callback of due) {
      try {
        callback();
      } catch {
        // As above: a failing callback is ignored.
      }
    }
  }
}

// Layers marked for redraw are drawn once on the next frame.
export class BatchedRedraw<L extends { batchDraw?: () => void; draw?: () => void }> {
  private readonly marked = new Set<L>();
  private handle: number | undefined;

  constructor(private readonly frames: FrameSource) {}

  mark(layer: L): void {
    // A layer of the scene library batches its own draws, and already asked for one when a node of
    // it changed: joining that one draws the layer once a tick, where a frame of ours drew it twice.
    if (layer.batchDraw) {
      layer.batchDraw();
      return;
    }
    this.marked.add(layer);
    if (this.handle === undefined) {
      this.handle = this.frames.request(() => {
        this.handle = undefined;
        const layers = [...this.marked];
        this.marked.clear();
        for (const l of layers) (l.draw ?? l.batchDraw)?.call(l);
      });
    }
  }
}

export interface AnimationWindow {
  __SCADA_ANIM_MANAGER?: AnimationManager;
}

// The window's one manager, made on first use.
export function windowAnimationManager(win: AnimationWindow, frames: FrameSource = browserFrames()): AnimationManager {
  return (win.__SCADA_ANIM_MANAGER ??= new AnimationManager(frames));
}
