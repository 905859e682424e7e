import { describe, expect, it } from 'vitest';

import { ductSensorText, meterShowsCaption, meterShowsTitle, meterValueText, sensorValueText } from '../../../../src/symbols/instruments/meterRules';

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
