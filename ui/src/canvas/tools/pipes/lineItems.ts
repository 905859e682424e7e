// How the canvas item of a line-like type differs from a box component's.

// A connected pipe's path is in canvas units: its item is neither moved, rotated nor mirrored.
export function drawnInCanvasUnits(type: string): boolean {
  return type === 'ConnectedPipe';
}

// The transparent box under a drawing: it takes the pointer ("hit"), or only gives the item its
// size for the transformer while the stroke takes the pointer ("size": polylines); a connected
// pipe has none, as its stored box is the whole canvas.
export function boxArea(type: string): 'hit' | 'size' | 'none' {
  if (type === 'ConnectedPipe') return 'none';
  return type === 'Polyline' ? 'size' : 'hit';
}
