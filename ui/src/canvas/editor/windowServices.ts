// The animation services every window keeps once: the shared frame loop (__SCADA_ANIM_MANAGER),
// the slow frame scheduler and the flag that tells continuous animations the canvas is shown.
import { AnimationManager, animationsVisible, browserFrames, SlowFrameScheduler, windowAnimationManager, type FrameSource } from '../runtime/animationServices';

export interface CanvasWindow {
  __SCADA_ANIM_MANAGER?: AnimationManager;
  __SCADA_SLOW_FRAMES?: SlowFrameScheduler;
  // Cleared by the frame while a view covers the canvas (the wire sheet); absent means shown.
  __isCanvasVisible?: boolean;
  document?: { visibilityState?: string };
}

// Frames are delivered only while the document is visible and the canvas is shown; otherwise
// the request waits for a frame where they are.
export function visibleFrames(win: CanvasWindow, base: FrameSource): FrameSource {
  let nextId = 1;
  const live = new Map<number, number>();
  return {
    request(callback) {
      const id = nextId++;
      const tick = (time: number) => {
        if (animationsVisible(win)) {
          live.delete(id);
          callback(time);
        } else live.set(id, base.request(tick));
      };
      live.set(id, base.request(tick));
      return id;
    },
    cancel(id) {
      const handle = live.get(id);
      if (handle !== undefined) base.cancel(handle);
      live.delete(id);
    },
  };
}

export function installCanvasWindowServices(win: CanvasWindow, base: FrameSource = browserFrames()): { animations: AnimationManager; slowFrames: SlowFrameScheduler } {
  if (win.__isCanvasVisible === undefined) win.__isCanvasVisible = true;
  const frames = visibleFrames(win, base);
  const animations = windowAnimationManager(win, frames);
  const slowFrames = (win.__SCADA_SLOW_FRAMES ??= new SlowFrameScheduler(frames));
  return { animations, slowFrames };
}

export function setCanvasShown(win: CanvasWindow, shown: boolean): void {
  win.__isCanvasVisible = shown;
}
