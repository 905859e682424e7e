// The pipe tool's state in this window: on or off, the points so far, the pointer, the start
// binding, colour, size and the orthogonal mode.
import { create } from 'zustand';

import type { Point } from './ports';
import { kPipeToolColour, kPipeToolSize, isSameClick, snapPoint, withPoint, type FinishedPipe, type PortRef } from './pipeToolRules';

export interface PipeToolState {
  drawing: boolean;
  points: Point[];
  pointer: Point | undefined;
  shift: boolean;
  start: PortRef | undefined;
  // Where the last click was, before snapping.
  lastClick: Point | undefined;
  colour: string;
  size: number;
  orthogonal: boolean;
  begin: () => void;
  cancel: () => void;
  setPointer: (p: Point | undefined, shift: boolean) => void;
  // `repeat`: the second click of a double click, which adds nothing where the first one was.
  addPoint: (p: Point, shift: boolean, repeat: boolean) => void;
  // A port as the first point starts there; later it ends the pipe: the finished pipe is returned.
  addPort: (ref: PortRef, at: Point, now: number) => FinishedPipe | undefined;
  setColour: (colour: string) => void;
  setSize: (size: number) => void;
  // The pipe so far, when it has two points or more; the points are dropped either way.
  finish: (now: number, end?: PortRef) => FinishedPipe | undefined;
}

const kCleared = { points: [] as Point[], pointer: undefined, start: undefined, lastClick: undefined };

export const usePipeTool = create<PipeToolState>((set, get) => ({
  drawing: false,
  ...kCleared,
  shift: false,
  colour: kPipeToolColour,
  size: kPipeToolSize,
  orthogonal: true,
  begin: () => set({ drawing: true, ...kCleared }),
  cancel: () => set({ drawing: false, ...kCleared }),
  setPointer: (pointer, shift) => set({ pointer, shift }),
  addPoint: (p, shift, repeat) => {
    const { points, orthogonal, lastClick } = get();
    if (repeat && lastClick && isSameClick(lastClick, p)) return;
    set({ points: withPoint(points, snapPoint(points[points.length - 1], p, orthogonal, shift)), lastClick: p });
  },
  addPort: (ref, at, now) => {
    const { points } = get();
    if (points.length === 0) {
      set({ points: [at], start: ref, lastClick: at });
      return undefined;
    }
    set({ points: withPoint(points, at) });
    return get().finish(now, ref);
  },
  setColour: (colour) => set({ colour }),
  setSize: (size) => set({ size }),
  finish: (now, end) => {
    const { points, colour, size, start } = get();
    set({ drawing: false, ...kCleared });
    return points.length >= 2 ? { now, points, colour, size, start, end } : undefined;
  },
}));
