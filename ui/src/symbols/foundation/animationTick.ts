// The symbols' animation tick: one run of the window's slow frame scheduler. A symbol registers a
// step, changes its nodes in it, has their layer redrawn in one batch and registers again; while
// the page is hidden the step is skipped, so an animation pauses where it stands.
import { animationsVisible, BatchedRedraw, browserFrames, type SlowFrameScheduler } from '../../canvas/runtime/animationServices';
import { installCanvasWindowServices, type CanvasWindow } from '../../canvas/editor/windowServices';

export function shouldAnimateFrame(win: CanvasWindow | undefined = typeof window === 'undefined' ? undefined : (window as unknown as CanvasWindow)): boolean {
  return win === undefined ? true : animationsVisible(win);
}

export interface TickScheduler {
  request(callback: () => void): number;
  cancel(id: number): void;
}

// A repeating tick on a one-shot scheduler; `stop` cancels the pending run.
export class AnimationTick {
  private pending: number | undefined;
  private running = false;

  constructor(
    private readonly scheduler: TickScheduler,
    private readonly step: () => void,
    private readonly visible: () => boolean = () => shouldAnimateFrame(),
  ) {}

  start(): void {
    if (this.running) return;
    this.running = true;
    this.schedule();
  }

  stop(): void {
    this.running = false;
    if (this.pending !== undefined) this.scheduler.cancel(this.pending);
    this.pending = undefined;
  }

  private schedule(): void {
    this.pending = this.scheduler.request(() => {
      this.pending = undefined;
      if (!this.running) return;
      if (this.visible()) this.step();
      if (this.running) this.schedule();
    });
  }
}

export function windowSlowFrames(): SlowFrameScheduler {
  return installCanvasWindowServices(window as unknown as CanvasWindow).slowFrames;
}

interface Drawable {
  batchDraw?: () => void;
  draw?: () => void;
}

let redraw: BatchedRedraw<Drawable> | undefined;

// The layer of a changed node is drawn once on the next frame, with every other marked one.
export function requestLayerRedraw(layer: Drawable | null | undefined): void {
  if (!layer) return;
  redraw ??= new BatchedRedraw<Drawable>(browserFrames());
  redraw.mark(layer);
}
