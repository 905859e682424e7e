import { describe, expect, it } from 'vitest';

describe('the frame zoom', () => {
  it('steps by ten: the menu within 100..200, the wheel around the canvas within 90..200', async () => {
    const { frameWheelZoom, useCanvasZoom } = await import('../../../../src/screens/pages/canvasZoom');
    expect([frameWheelZoom(100, false), frameWheelZoom(90, false), frameWheelZoom(195, true)]).toEqual([90, 90, 200]);
    const z = useCanvasZoom.getState();
    z.set(100);
    z.zoomOut();
    expect(useCanvasZoom.getState().zoom).toBe(100);
    for (let i = 0; i < 12; i++) useCanvasZoom.getState().zoomIn();
    expect(useCanvasZoom.getState().zoom).toBe(200);
    useCanvasZoom.getState().reset();
    expect(useCanvasZoom.getState().zoom).toBe(100);
  });
});
