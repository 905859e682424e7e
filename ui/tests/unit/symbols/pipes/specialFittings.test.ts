import { describe, expect, it } from 'vitest';

import { bridgeShape, reducerScale, reducerShape } from '../../../../src/symbols/pipes/specialFittings';

describe('reducer', () => {
  it.each([
    [undefined, 1],
    [{ pipeSize: 9 }, 0.5],
    [{ pipeSize: 36 }, 2],
    [{ pipeSize: -1 }, 1],
  ])('style %o scales by %d', (style, s) => {
    expect(reducerScale(style, 100, 60)).toBeCloseTo(s);
  });
  it('has a wide left 40 %, a cone to 60 % and a narrow right 40 %', () => {
    const shape = reducerShape(100, 60, 1);
    expect(shape.wide).toBeCloseTo(36);
    expect(shape.narrow).toBeCloseTo(24);
    expect(shape.sections).toEqual([
      [0, 12, 40, 12, 40, 48, 0, 48],
      [40, 12, 60, 18, 60, 42, 40, 48],
      [60, 18, 100, 18, 100, 42, 60, 42],
    ]);
    shape.sheen.forEach((v, i) => expect(v).toBeCloseTo([0, 17.4, 40, 17.4, 60, 21.6, 100, 21.6, 100, 26.4, 60, 26.4, 40, 24.6, 0, 24.6][i]!));
  });
});

describe('bridge', () => {
  it.each([
    [100, 40, 10, 15],
    [100, 40, 4, 12],
  ])('%d x %d at t %d hops with radius %d', (w, h, t, r) => {
    const shape = bridgeShape(w, h, t);
    expect(shape.radius).toBe(r);
    expect(shape.run).toBe(`M 0 20 L ${50 - r} 20 A ${r} ${r} 0 0 1 ${50 + r} 20 L 100 20`);
  });
  it('stubs of the crossing pipe leave a gap where the hop passes over', () => {
    expect(bridgeShape(100, 100, 10).stubs).toBe('M 50 0 L 50 10 M 50 30 L 50 100');
  });
});
