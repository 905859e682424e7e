import { describe, expect, it } from 'vitest';

import { cropReportValues, displayScale, dragFrame, gripAt, imageSource, startFrame, type Grip } from '../../../../../src/canvas/editor/commands/cropRules';

const image = { width: 400, height: 200 };

describe('crop frame', () => {
  it('starts 10 % of the shorter side inside', () => expect(startFrame(image)).toEqual({ x: 20, y: 20, width: 360, height: 160 }));
  it('the image fills 95 % of the area', () => expect(displayScale(image, { width: 800, height: 800 })).toBeCloseTo(1.9));

  it.each<[{ x: number; y: number }, number, Grip | undefined]>([
    [{ x: 20, y: 20 }, 1, 'nw'],
    [{ x: 384, y: 100 }, 1, 'e'],
    [{ x: 200, y: 178 }, 2, 's'],
    [{ x: 200, y: 170 }, 2, 'move'],
    [{ x: 5, y: 5 }, 1, undefined],
  ])('a press at %j (scale %d) grips %s', (point, scale, want) => expect(gripAt(startFrame(image), point, scale)).toBe(want));

  const start = startFrame(image);
  it.each<[Grip, number, number, object]>([
    ['move', 1000, 1000, { x: 40, y: 40, width: 360, height: 160 }],
    ['move', -1000, 0, { x: 0, y: 20 }],
    ['se', 500, 500, { x: 20, y: 20, width: 380, height: 180 }],
    ['nw', 1000, 1000, { x: 360, y: 160, width: 20, height: 20 }],
    ['w', -100, 0, { x: 0, width: 380 }],
    ['n', 0, 30, { y: 50, height: 130 }],
  ])('%s by %d, %d', (grip, dx, dy, want) => expect(dragFrame(start, grip, dx, dy, image)).toMatchObject(want));

  it('the report values', () => expect(cropReportValues(image, { x: 0, y: 0, width: 100.4, height: 50.6 })).toEqual({ width: 400, height: 200, cropWidth: 100, cropHeight: 51 }));

  it.each([
    [{ type: 'Image', src: 'data:a' }, 'data:a'],
    [{ type: 'ShapeImage', image: 'data:b' }, 'data:b'],
    [{ type: 'Image' }, undefined],
    [{ type: 'Pump', src: 'data:a' }, undefined],
  ])('source of %j', (component, want) => expect(imageSource(component)).toBe(want));
});
