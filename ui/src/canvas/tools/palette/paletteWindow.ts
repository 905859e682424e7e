// Where the palette window stands and how it moves: its default place and size, docking to the
// right edge, undocking, and the resize grips.
export type PaletteForm = 'docked' | 'floating';

export interface PaletteBox {
  x: number;
  y: number;
  width: number;
  height: number;
}

export const kPaletteMinSize = 200;
export const kDockDistance = 60;

export function defaultPaletteBox(windowWidth: number, windowHeight: number): PaletteBox {
  return { x: windowWidth - 320, y: 110, width: 380, height: Math.min(0.8 * windowHeight, 800) };
}

// A docked palette hugs the right edge below the top offset.
export function dockedBox(box: PaletteBox, windowWidth: number, topOffset: number): PaletteBox {
  return { ...box, x: windowWidth - box.width, y: topOffset };
}

// The dock preview shows (and a release docks) once the right edge is within 60 px of the window's.
export function nearRightEdge(box: Pick<PaletteBox, 'x' | 'width'>, windowWidth: number): boolean {
  return windowWidth - (box.x + box.width) <= kDockDistance;
}

// A docked palette dragged by its title leaves the edge once the pointer passes this line.
export function undocks(pointerX: number, windowWidth: number, paletteWidth: number): boolean {
  return pointerX < windowWidth - 0.8 * paletteWidth;
}

export type ResizeGrip = 'right' | 'bottom' | 'corner';

export function resizeBox(start: PaletteBox, grip: ResizeGrip, dx: number, dy: number): PaletteBox {
  const width = grip === 'bottom' ? start.width : Math.max(kPaletteMinSize, start.width + dx);
  const height = grip === 'right' ? start.height : Math.max(kPaletteMinSize, start.height + dy);
  return { ...start, width, height };
}

// Beside an anchor (an item), on its right unless the pop-up would leave the window there.
export function besideX(anchor: { left: number; right: number }, popupWidth: number, windowWidth: number, gap = 8): number {
  const right = anchor.right + gap;
  if (right + popupWidth <= windowWidth) return right;
  return Math.max(0, anchor.left - gap - popupWidth);
}
