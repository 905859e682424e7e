import { describe, expect, it } from 'vitest';

import { gaugeRange, gaugeTitle, gaugeUnit, needleAngle, scaleNumbers } from '../../../../src/symbols/instruments/gaugeRules';

describe('gauge rules', () => {
  it.each([
    [{}, 0, -120],
    [{}, 5, 0],
    [{}, 10, 120],
    [{}, 12, 120],
    [{}, -3, -120],
    [{}, '2.5', -60],
    [{ min: 4, max: 4 }, 4.04, -120],
    [{ min: 4, max: 4 }, 4.1, 120],
    [{ min: 4, max: 4 }, 3, -120],
    [{ min: 0, max: 100 }, 25, -60],
    [{}, undefined, -120],
  ])('range %j, value %j: %d°', (comp, value, angle) => expect(needleAngle(value, gaugeRange(comp))).toBeCloseTo(angle, 6));

  it.each([
    ['Pressure_3', 'Pressure'],
    ['Header_12', 'Header'],
    ['P_a', 'P_a'],
    ['_3', 'Pressure'],
    [undefined, 'Pressure'],
    ['', 'Pressure'],
    ['Suction', 'Suction'],
  ])('label %j titles %j', (label, title) => expect(gaugeTitle(label)).toBe(title));

  it('scale numbers and unit', () => {
    expect(scaleNumbers(gaugeRange({}))).toEqual(['0', '5', '10']);
    expect(scaleNumbers(gaugeRange({ min: -1, max: 2 }))).toEqual(['-1', '1', '2']);
    expect([gaugeUnit(undefined), gaugeUnit('kPa')]).toEqual(['bar', 'kPa']);
  });
});
