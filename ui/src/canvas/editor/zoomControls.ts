// The canvas's own zoom buttons and scroll bars, as rules of their inputs.
import { kEditZoom, zoomIn, zoomOut, type Point, type Size } from './editGeometry';

export interface ZoomButtons {
  minusEnabled: boolean;
  plusEnabled: boolean;
}

export function editZoomButtons(percent: number): ZoomButtons {
  return { minusEnabled: percent > kEditZoom.inactiveAtOrBelow, plusEnabled: percent < kEditZoom.max };
}

// A step of either mode's buttons; back at 100 % the pan returns to the origin.
export function zoomStep(percent: number, direction: 'in' | 'out'): { zoom: number; resetPan: boolean } {
  const zoom = direction === 'in' ? zoomIn(percent) : zoomOut(percent);
  return { zoom, resetPan: zoom === 100 };
}

export const kScrollBar = { thickness: 12, minThumb: 30 } as const;

export interface ScrollBar {
  axis: 'x' | 'y';
  track: number;
  thumbStart: number;
  thumbLength: number;
  // Pan range: the pan runs from -overflow to 0.
  overflow: number;
}

// One bar per axis where the scaled canvas is larger than what the stage shows.
export function scrollBars(canvas: Size, scale: number, visible: Size, pan: Point): ScrollBar[] {
  const bars: ScrollBar[] = [];
  for (const axis of ['x', 'y'] as const) {
    const content = (axis === 'x' ? canvas.width : canvas.height) * scale;
    const track = axis === 'x' ? visible.width : visible.height;
    const overflow = content - track;
    if (!(overflow > 0.5) || track <= 0) continue;
    const thumbLength = Math.min(track, Math.max(kScrollBar.minThumb, (track * track) / content));
    const offset = Math.min(overflow, Math.max(0, -(axis === 'x' ? pan.x : pan.y)));
    bars.push({ axis, track, thumbLength, thumbStart: (offset / overflow) * (track - thumbLength), overflow });
  }
  return bars;
}

// Dragging a thumb by some pixels pans proportionally over the whole range.
export function panFromThumb(bar: ScrollBar, startPan: number, thumbDelta: number): number {
  const room = bar.track - bar.thumbLength;
  if (room <= 0) return startPan;
  return Math.min(0, Math.max(-bar.overflow, startPan - (thumbDelta / room) * bar.overflow));
}

export interface ImageViewerZoom {
  min: number;
  max: number;
  step: number;
  wheelStep: number;
}

export const kImageViewerZoom: ImageViewerZoom = { min: 25, max: 500, step: 25, wheelStep: 15 };

function clampViewer(percent: number): number {
  return Math.min(kImageViewerZoom.max, Math.max(kImageViewerZoom.min, percent));
}

// "−" and "+" land on the 25 % steps; the wheel moves by 15 %.
export function imageViewerZoom(percent: number, action: 'minus' | 'plus' | 'actual' | 'wheelUp' | 'wheelDown'): number {
  const step = kImageViewerZoom.step;
  switch (action) {
    case 'actual':
      return 100;
    case 'plus':
      return clampViewer(Math.floor(percent / step + 1e-9) * step + step);
    case 'minus':
      return clampViewer(Math.ceil(percent / step - 1e-9) * step - step);
    case 'wheelUp':
      return clampViewer(percent + kImageViewerZoom.wheelStep);
    case 'wheelDown':
      return clampViewer(percent - kImageViewerZoom.wheelStep);
  }
}

// Only picture sources are opened in the viewer; a script URL from a record never is.
export function viewerImageSource(src: string): string | undefined {
  const trimmed = src.trim();
  if (/^(data:image\/|blob:|https?:\/\/)/i.test(trimmed)) return trimmed;
  if (/^[a-z][a-z0-9+.-]*:/i.test(trimmed)) return undefined;
  return trimmed === '' ? undefined : trimmed;
}
