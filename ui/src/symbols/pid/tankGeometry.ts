// The steel water tank's body in its 590 x 365 view.
export const kTankBody = { x: 60, y: 40, w: 470, h: 260 } as const;
