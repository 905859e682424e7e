import { describe, expect, it } from 'vitest';

import { barColour, formatKwh, formatWon, targetShare, trendText } from '../../../../src/screens/bems/energyCards';
import { isStandInSeries, kEmptyRingColour, polylineText, ringSectors, seriesMax, seriesPoints, shareText } from '../../../../src/screens/bems/energyCharts';
import { defaultSummary, readSummary, targetBody } from '../../../../src/screens/bems/energySummary';

describe('indicator cards', () => {
  it.each([
    // value, target, trend, rising, bar width, bar colour
    [500, 0, 'N/A', false, 0, '#3b82f6'],
    [0, 0, 'N/A', false, 0, '#3b82f6'],
    [900, 1000, '90.0%', false, 90, '#f59e0b'],
    [1200, 1000, '120.0%', true, 100, '#ef4444'],
    [800, 1000, '80.0%', false, 80, '#3b82f6'],
    [1000, 1000, '100.0%', false, 100, '#f59e0b'],
    [333, 1000, '33.3%', false, 33.3, '#3b82f6'],
  ])('%s of %s: %s', (value, target, trend, rising, width, colour) => {
    const share = targetShare(value, target);
    expect(trendText(share)).toBe(trend);
    expect(share.rising).toBe(rising);
    expect(share.barWidth).toBeCloseTo(width, 9);
    expect(share.barColour).toBe(colour);
  });

  it.each([
    [100.1, '#ef4444'],
    [100, '#f59e0b'],
    [80.1, '#f59e0b'],
    [80, '#3b82f6'],
  ])('progress %s is coloured %s', (p, c) => expect(barColour(p)).toBe(c));

  it('formats use and cost', () => {
    expect(formatKwh(12345.67, 'ko-KR')).toBe('12,345.7 kWh');
    expect(formatKwh(0, 'ko-KR')).toBe('0.0 kWh');
    expect(formatWon(1481520, 'ko-KR')).toBe('₩1,481,520');
  });
});

describe('summary defaults', () => {
  it('an empty reply gives every default', () => {
    expect(readSummary(undefined)).toEqual(defaultSummary());
    expect(defaultSummary()).toMatchObject({ totalPower: '0.0', targetPower: 0, targetCost: 0, toeValue: '0.00', co2Emission: '0.00', electricityCost: 0 });
    expect(defaultSummary().chartData.currentYear).toEqual([0, 0, 0, 0, 0, 0, 0, 0]);
    expect(defaultSummary().categoryData).toEqual({ cooling_heating: 0, heating_device: 0, lighting: 0, motive_power: 0, other: 0 });
  });

  it('reads numbers and decimal texts', () => {
    const s = readSummary({ totalPower: '1234.5', targetPower: null, targetCost: '900', co2Emission: '575.65', categoryData: { lighting: '12' }, chartData: { currentYear: [1, '2'] } });
    expect(s.totalPower).toBe('1234.5');
    expect(s.targetPower).toBe(0);
    expect(s.targetCost).toBe(900);
    expect(s.categoryData.lighting).toBe(12);
    expect(s.chartData.currentYear).toEqual([1, 2]);
    expect(s.chartData.prevYear).toHaveLength(8);
  });

  it.each([
    ['1500', '200000', { target_power: 1500, target_cost: 200000 }],
    ['abc', '', { target_power: 0, target_cost: 0 }],
  ])('targets %s / %s are posted as numbers', (power, cost, want) => expect(targetBody(power, cost)).toEqual(want));
});

describe('year comparison', () => {
  it.each([
    [[5], 10, '0,75'], // one point stands at x = 0
    [[0, 10], 10, '0,140 400,10'],
    [[], 10, '0,130 400,130'],
    [[3, 6, 0], 6, '0,75 200,10 400,140'],
  ])('%j with max %s', (values, max, want) => expect(polylineText(seriesPoints(values, max))).toBe(want));

  it('the scale is the largest of both series, at least 1', () => {
    expect(seriesMax([0, 0], [0])).toBe(1);
    expect(seriesMax([3, 9], [12])).toBe(12);
  });
});

describe('share ring', () => {
  const zero = { cooling_heating: 0, heating_device: 0, lighting: 0, motive_power: 0, other: 0 };
  it('all zero is one grey sector and 0.0 % for every label', () => {
    expect(ringSectors(zero)).toEqual([{ key: 'empty', value: 1, colour: kEmptyRingColour }]);
    expect(shareText(0, 0)).toBe('0.0%');
  });
  it('sectors follow the purpose order and leave zeros out', () => {
    const sectors = ringSectors({ ...zero, other: 1, cooling_heating: 3 });
    expect(sectors.map((s) => [s.key, s.colour])).toEqual([
      ['cooling_heating', '#3b82f6'],
      ['other', '#6b7280'],
    ]);
    expect(shareText(3, 4)).toBe('75.0%');
  });
});

describe('stand-in series', () => {
  const current = [0.1, 0.2, 0.4, 0.3, 0.6, 0.8, 0.9, 1.0, 0, 0, 0, 0];
  const previous = [0.12, 0.25, 0.35, 0.4, 0.5, 0.7, 0.85, 0.95, 0.8, 0.7, 0.5, 0.4];
  it.each([
    [1500, current.map((s) => s * 1500), previous.map((s) => s * 1500), true],
    [0, current.map(() => 0), previous.map(() => 0), true],
    [1500, current.map((s) => s * 1500 + 1), previous.map((s) => s * 1500), false], // history rows
    [1500, [0, 0, 0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 0, 0, 0, 0], false],
  ])('total %s: marked %s', (total, a, b, want) => expect(isStandInSeries(total, a, b)).toBe(want === true));
});
