import { describe, expect, it } from 'vitest';

import { arrowHead, arrowHeads, headFactor, pathPoints } from '../../../../src/symbols/pipes/arrowHeads';

describe('arrow heads', () => {
  it.each([
    ['small', 1.5],
    ['medium', 3],
    ['large', 5],
    [undefined, 3],
    ['huge', 3],
  ])('size %s has factor %d', (size, factor) => {
    expect(headFactor(size)).toBe(factor);
  });

  it('reads the points of the canvas paths', () => {
    expect(pathPoints('M 0,20 L 100,20')).toEqual([{ x: 0, y: 20 }, { x: 100, y: 20 }]);
    expect(pathPoints('M0 0 L10 -5.5 L 2e1 3')).toEqual([{ x: 0, y: 0 }, { x: 10, y: -5.5 }, { x: 20, y: 3 }]);
  });

  // Line width 2 along +x to (100, 20): head length 2 x factor, half-width 2 x 0.65 x factor.
  it.each([
    ['filled', 'medium', [100, 20, 94, 23.9, 94, 16.1], true],
    ['open', 'medium', [94, 23.9, 100, 20, 94, 16.1], false],
    ['diamond', 'medium', [100, 20, 94, 23.9, 88, 20, 94, 16.1], true],
    ['filled', 'large', [100, 20, 90, 26.5, 90, 13.5], true],
    ['bogus', 'small', [100, 20, 97, 21.95, 97, 18.05], true],
  ] as const)('%s %s head', (style, size, points, closed) => {
    const head = arrowHead({ x: 100, y: 20 }, { x: 0, y: 20 }, 2, size, style)!;
    expect(head.closed).toBe(closed);
    head.points.forEach((v, i) => expect(v).toBeCloseTo(points[i]!));
  });

  it('a single segment with doubleArrow has heads at both ends pointing outwards', () => {
    const heads = arrowHeads('M 0,20 L 100,20', 2, { doubleArrow: true });
    expect(heads).toHaveLength(2);
    const [end, start] = heads;
    expect(end!.points.slice(0, 2)).toEqual([100, 20]);
    expect(end!.points[2]).toBeLessThan(100);
    expect(start!.points.slice(0, 2)).toEqual([0, 20]);
    expect(start!.points[2]).toBeGreaterThan(0);
  });

  it('aims along the last segment only, and a path without a segment has no head', () => {
    const [head] = arrowHeads('M 0 0 L 50 0 L 50 80', 2, { doubleArrow: false });
    expect(head!.points.slice(0, 2)).toEqual([50, 80]);
    expect(head!.points[3]).toBeCloseTo(74);
    expect(arrowHeads('M 5 5', 2, {})).toEqual([]);
  });
});
