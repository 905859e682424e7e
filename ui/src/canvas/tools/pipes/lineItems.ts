// How the canvas item of a line-like type differs from a box component's.

// A connected pipe's path is in canvas units: its item is neither moved, rotated nor mirrored.
export function drawnInCanvasUnits(type: string): boolean {
  return type === 'ConnectedPipe';
}

// Polylines and connected pipes take the pointer on their stroke; the rest on their whole box.
export function hasBoxHit(type: string): boolean {
  return type !== 'Polyline' && type !== 'ConnectedPipe';
}
