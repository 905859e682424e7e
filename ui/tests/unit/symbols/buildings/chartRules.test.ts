import { describe, expect, it } from 'vitest';

import { compReadout, compSetpoint, kResetDefaults, resetLine, resetValues } from '../../../../src/symbols/buildings/chartRules';

const plot = { left: 0, top: 0, width: 100, height: 100 };

describe('OutdoorResetChart', () => {
  const reading: Record<string, unknown> = { T_X1: 0, T_X2: 0, T_Y1: 60, T_BAD: 'n/a' };
  const read = (id: string) => reading[id];
  const cases: Array<[string, Record<string, unknown> | null, Record<string, number>]> = [
    ['no tags: the defaults', null, { x1: -10, x2: 15, y1: 55, y2: 45 }],
    ['only x1 bound, reading 0', { x1: 'T_X1' }, { x1: 0, x2: 15, y1: 55, y2: 45 }],
    ['blank bindings are unbound', { x1: ' ', y1: '' }, { ...kResetDefaults }],
    ['a tag that reads no number keeps the default', { y2: 'T_BAD' }, { ...kResetDefaults }],
    ['x1 = x2', { x1: 'T_X1', x2: 'T_X2', y1: 'T_Y1' }, { x1: 0, x2: 0, y1: 60, y2: 45 }],
  ];
  it.each(cases)('values: %s', (_, tags, want) => {
    expect(resetValues(tags, read)).toEqual(want);
  });

  it('draws the defaults through (-10, 55) and (15, 45) over the middle 60 % with 15 % margin', () => {
    const line = resetLine({ ...kResetDefaults }, plot);
    // y: 45..55 with 1.5 margin each side -> 43.5..56.5
    const py = (y: number) => 100 - ((y - 43.5) / 13) * 100;
    expect(line.px1).toBeCloseTo(20);
    expect(line.px2).toBeCloseTo(80);
    expect(line.py1).toBeCloseTo(py(55));
    expect(line.py2).toBeCloseTo(py(45));
    expect(line.points).toEqual([0, line.py1, line.px1, line.py1, line.px2, line.py2, 100, line.py2]);
  });

  it('only x1 bound at 0: x1 = 0 sits at 20 %, x2 = 15 at 80 %', () => {
    const line = resetLine(resetValues({ x1: 'T_X1' }, read), plot);
    expect([line.px1, line.px2]).toEqual([20, 80]);
  });

  it.each([
    ['x1 = x2 (both 0)', { x1: 0, x2: 0, y1: 55, y2: 45 }],
    ['y1 = y2', { x1: -10, x2: 15, y1: 50, y2: 50 }],
    ['everything 0', { x1: 0, x2: 0, y1: 0, y2: 0 }],
  ])('a zero span counts as 1: %s', (_, values) => {
    const line = resetLine(values, plot);
    for (const p of line.points) expect(Number.isFinite(p)).toBe(true);
    expect(line.px1).toBe(20);
  });
});

describe('OutdoorCompGraph', () => {
  const cases: Array<[number, number]> = [
    [-30, 80],
    [-20, 80],
    [-15, 72.5],
    [-10, 65],
    [-5, 58.5],
    [0, 52],
    [5, 46],
    [10, 40],
    [15, 32.5],
    [20, 25],
    [35, 25],
    [Number.NaN, 46],
  ];
  it.each(cases)('outdoor %s gives %s on the drawn curve', (outdoor, want) => {
    expect(compSetpoint(outdoor)).toBeCloseTo(want, 6);
  });
  it('reads the outdoor temperature, the arrow and the set-point', () => {
    expect(compReadout(5, compSetpoint(5))).toBe('5.0° → 46.0°');
  });
});
