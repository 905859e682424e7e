import { describe, expect, it } from 'vitest';

import { ductSensorText, measuredValue, meterShowsCaption, meterShowsTitle, meterValueText, sensorValueText } from '../../../../src/symbols/instruments/meterRules';

describe('meter rules', () => {
  it.each([
    ['VortexFlow', undefined, '0.00'],
    ['ElectroMagFlow', undefined, '0.0'],
    ['CoriolisFlow', '', '0.0'],
    ['Flow', undefined, '0.0'],
    ['ElectroMagFlow', 12.345, '12.345'],
    ['VortexFlow', '7', '7'],
    ['TurbineFlow', 5, undefined],
    ['UltrasonicFlow', 5, undefined],
    ['PaddleFlow', 5, undefined],
  ] as const)('%s with %j shows %j', (type, value, text) => expect(meterValueText(type, value)).toBe(text));

  it.each([
    [{}, 0, undefined],
    [{ val: 3 }, 3, 3],
    [{ tags: { val: 'flow_1' } }, 0, 0],
    [{ tags: { val: '' } }, 0, undefined],
  ])('%j with %j measures %j', (comp, val, measured) => expect(measuredValue(comp, val)).toBe(measured));

  it('while edited only a stored value counts', () => {
    expect([measuredValue({ tags: { val: 'flow_1' } }, 0, true), measuredValue({ val: 2, tags: { val: 'flow_1' } }, 2, true)]).toEqual([undefined, 2]);
  });

  it('titles and captions', () => {
    expect(['Flow', 'UltrasonicFlow', 'VortexFlow'].map((t) => meterShowsTitle(t as never))).toEqual([true, true, false]);
    expect(['Flow', 'PaddleFlow'].map((t) => meterShowsCaption(t as never))).toEqual([false, true]);
  });

  it.each([
    [true, 21.5, '21.5℃', '21.5℃'],
    [false, 21.5, undefined, 'T'],
    [undefined, 21.5, undefined, 'T'],
    [true, undefined, undefined, 'T'],
  ])('useValTag %j, value %j: sensor %j, duct %j', (use, value, sensor, duct) => {
    expect(sensorValueText(use, value)).toBe(sensor);
    expect(ductSensorText(use, value)).toBe(duct);
  });
});
