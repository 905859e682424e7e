// The zoom of the page canvas that the frame sets: the view menu's rows, their keys and, in edit
// mode, Ctrl + wheel outside the canvas. One value per window.
import { create } from 'zustand';

import { zoomIn, zoomOut } from '../../canvas/editor/editGeometry';

export const kFrameWheelZoom = { min: 90, max: 200, step: 10 } as const;

// Ctrl + wheel outside the canvas in edit mode: tens between 90 and 200.
export function frameWheelZoom(percent: number, wheelUp: boolean): number {
  const next = percent + (wheelUp ? kFrameWheelZoom.step : -kFrameWheelZoom.step);
  return Math.min(kFrameWheelZoom.max, Math.max(kFrameWheelZoom.min, next));
}

interface CanvasZoom {
  zoom: number;
  set: (percent: number) => void;
  zoomIn: () => void;
  zoomOut: () => void;
  reset: () => void;
}

export const useCanvasZoom = create<CanvasZoom>((set, get) => ({
  zoom: 100,
  set: (zoom) => set({ zoom }),
  zoomIn: () => set({ zoom: zoomIn(get().zoom) }),
  zoomOut: () => set({ zoom: zoomOut(get().zoom) }),
  reset: () => set({ zoom: 100 }),
}));
