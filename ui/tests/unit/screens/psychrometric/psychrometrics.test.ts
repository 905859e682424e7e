import { describe, expect, it } from 'vitest';

import { analyse } from '../../../../src/screens/psychrometric/analysis';
import { readAll } from '../../../../src/screens/psychrometric/airValues';
import { defaultAhuConfig } from '../../../../src/screens/psychrometric/ahuConfig';
import { kSeasonPresets, type Season } from '../../../../src/screens/psychrometric/presets';
import {
  airState,
  coilMode,
  enthalpy,
  humidityOnEnthalpy,
  humidityRatio,
  mixedAir,
  relativeHumidity,
  saturationPressure,
} from '../../../../src/screens/psychrometric/psychrometrics';

describe('moist air', () => {
  // Within the reference table's last digit (-10 °C over ice gives 2.5995).
  it.each([
    [20, 23.38, 0.005],
    [-10, 2.6, 0.001],
    [0, 6.1121, 0.00005],
    [-0.0001, 6.1115, 0.0001], // the ice branch starts just below freezing
  ])('es(%s °C) = %s hPa', (t, want, tolerance) => {
    expect(Math.abs(saturationPressure(t) - want)).toBeLessThan(tolerance);
  });

  it('below freezing uses the ice formula, not the water one', () => {
    const water = 6.1121 * Math.exp(((18.678 - -10 / 234.5) * -10) / (257.14 + -10));
    expect(saturationPressure(-10)).not.toBeCloseTo(water, 2);
  });

  it('x(20 °C, 50 %) and its enthalpy', () => {
    const x = humidityRatio(20, 50);
    expect(x).toBeCloseTo(7.26, 2);
    expect(enthalpy(20, x)).toBeCloseTo(38.55, 2);
  });

  it('no dry air left gives x = 0', () => {
    expect(humidityRatio(180, 100)).toBe(0);
  });

  it.each([
    [20, 50],
    [0, 80],
    [-5, 60],
    [35, 30],
  ])('rules 2 and 5 invert each other at %s °C / %s %%', (t, rh) => {
    expect(relativeHumidity(t, humidityRatio(t, rh))).toBeCloseTo(rh, 6);
  });

  it('relative humidity is limited to 0 … 100', () => {
    expect(relativeHumidity(10, 50)).toBe(100);
    expect(relativeHumidity(10, 0)).toBe(0);
  });

  it('the enthalpy line goes back to the humidity ratio', () => {
    const x = humidityRatio(25, 40);
    expect(humidityOnEnthalpy(enthalpy(25, x), 25)).toBeCloseTo(x, 9);
    expect(humidityOnEnthalpy(10, -2501 / 1.86)).toBe(0);
  });
});

describe('mixing', () => {
  const oa = airState(32.5, 70);
  const ra = airState(26, 50);
  it('without a live MA both temperature and humidity ratio mix by the damper', () => {
    const ma = mixedAir(oa, ra, 30);
    expect(ma.t).toBeCloseTo(27.95, 9);
    expect(ma.x).toBeCloseTo(0.3 * oa.x + 0.7 * ra.x, 9);
    expect(ma.rh).toBeCloseTo(relativeHumidity(27.95, ma.x), 9);
  });
  it('a live MA temperature without humidity keeps the mixed humidity ratio', () => {
    const ma = mixedAir(oa, ra, 30, 24);
    expect(ma.t).toBe(24);
    expect(ma.x).toBeCloseTo(0.3 * oa.x + 0.7 * ra.x, 9);
    expect(ma.h).toBeCloseTo(enthalpy(24, ma.x), 9);
  });
  it('a live MA pair is believed', () => {
    const ma = mixedAir(oa, ra, 30, 24, 55);
    expect(ma.x).toBeCloseTo(humidityRatio(24, 55), 9);
  });
});

describe('operating mode', () => {
  it.each([
    [5, 2, 'coolingDehumidification'],
    [-5, -2, 'heatingHumidification'],
    [-5, -0.1, 'sensibleHeating'], // same sign, small moisture change: sensible
    [-5, 0.1, 'sensibleHeating'],
    [5, 0.1, 'sensibleCooling'],
    [5, -0.1, 'sensibleCooling'],
    [5, -2, 'ventilation'],
    [-5, 2, 'ventilation'],
    [0, 0, 'ventilation'],
  ])('Δh %s, Δx %s: %s', (dh, dx, want) => {
    expect(coilMode(dh, dx)).toBe(want);
  });
});

describe('seasonal presets', () => {
  const simulate = (season: Season) => analyse(readAll('AHU_10F', defaultAhuConfig().AHU_10F, {}, kSeasonPresets[season], true));
  it('summer: cooling and dehumidification', () => {
    const a = simulate('summer');
    expect(a.coil.dh).toBeCloseTo(23.71, 2);
    expect(a.coil.dx).toBeCloseTo(4.09, 2);
    expect(a.coil.loadKw).toBeCloseTo(63.24, 1);
    expect(a.coil.moistureKgH).toBeCloseTo(39.3, 1);
    expect(a.mode).toBe('coolingDehumidification');
  });
  it('spring: MA equals OA and the coil heats sensibly', () => {
    const a = simulate('spring');
    expect(a.ma.t).toBe(18);
    expect(a.ma.x).toBeCloseTo(humidityRatio(18, 50), 9);
    expect(a.coil.dh).toBeCloseTo(-2.36, 2);
    expect(a.coil.dx).toBeCloseTo(-0.13, 2);
    expect(a.mode).toBe('sensibleHeating');
    expect(a.coil.loadKw).toBeLessThan(0);
    expect(a.coil.moistureKgH).toBeLessThan(0);
  });
  it('winter: heating and humidification', () => {
    expect(simulate('winter').mode).toBe('heatingHumidification');
  });
});
