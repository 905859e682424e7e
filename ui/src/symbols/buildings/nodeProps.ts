// Every node of these drawings: no shadow for strokes and no extra buffer for overlaps.
export const N = { shadowForStrokeEnabled: false, perfectDrawEnabled: false } as const;
