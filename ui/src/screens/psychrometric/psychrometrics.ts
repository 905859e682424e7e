// Moist-air relations at sea-level pressure, in the units the chart shows: °C, g/kg of dry air,
// % and kJ/kg.
export const kTotalPressureHpa = 1013.25;
const kMolarRatio = 0.62194;

// Saturation vapour pressure in hPa; below freezing the air saturates over ice, not water.
export function saturationPressure(t: number): number {
  if (t >= 0) return 6.1121 * Math.exp(((18.678 - t / 234.5) * t) / (257.14 + t));
  return 6.1115 * Math.exp(((23.036 - t / 333.7) * t) / (279.82 + t));
}

export function humidityRatio(t: number, rh: number): number {
  const pv = (saturationPressure(t) * rh) / 100;
  const dry = kTotalPressureHpa - pv;
  if (dry <= 0) return 0;
  return (1000 * kMolarRatio * pv) / dry;
}

export function enthalpy(t: number, x: number): number {
  return 1.006 * t + (x / 1000) * (2501 + 1.86 * t);
}

// The humidity ratio where the enthalpy line h crosses the temperature t.
export function humidityOnEnthalpy(h: number, t: number): number {
  const divisor = 2501 + 1.86 * t;
  if (divisor === 0) return 0;
  return (1000 * (h - 1.006 * t)) / divisor;
}

export function relativeHumidity(t: number, x: number): number {
  const w = x / 1000;
  const pv = (kTotalPressureHpa * w) / (kMolarRatio + w);
  const es = saturationPressure(t);
  if (es === 0) return 0;
  return Math.min(100, Math.max(0, (pv / es) * 100));
}

export interface AirState {
  t: number;
  rh: number;
  x: number;
  h: number;
}

export function airState(t: number, rh: number): AirState {
  const x = humidityRatio(t, rh);
  return { t, rh, x, h: enthalpy(t, x) };
}

// Mixed air behind the outdoor damper. A live MA temperature is believed; without a live MA
// humidity the moisture still mixes by the damper position.
export function mixedAir(oa: AirState, ra: AirState, damperPct: number, liveMaTemp?: number, liveMaHum?: number): AirState {
  const d = damperPct / 100;
  const mixedX = oa.x * d + ra.x * (1 - d);
  if (liveMaTemp !== undefined) {
    if (liveMaHum !== undefined) return airState(liveMaTemp, liveMaHum);
    return { t: liveMaTemp, x: mixedX, rh: relativeHumidity(liveMaTemp, mixedX), h: enthalpy(liveMaTemp, mixedX) };
  }
  const t = oa.t * d + ra.t * (1 - d);
  return { t, x: mixedX, rh: relativeHumidity(t, mixedX), h: enthalpy(t, mixedX) };
}

export interface CoilFigures {
  dh: number;
  dx: number;
  loadKw: number;
  moistureKgH: number;
}

export function coilFigures(ma: AirState, sa: AirState, airflowM3h: number): CoilFigures {
  const dh = ma.h - sa.h;
  const dx = ma.x - sa.x;
  return { dh, dx, loadKw: (airflowM3h / 3000) * dh, moistureKgH: 0.0012 * airflowM3h * dx };
}

export type CoilMode = 'coolingDehumidification' | 'heatingHumidification' | 'sensibleHeating' | 'sensibleCooling' | 'ventilation';

export const kModeColours: Readonly<Record<CoilMode, string>> = {
  coolingDehumidification: '#3b82f6',
  heatingHumidification: '#f97316',
  sensibleHeating: '#ef4444',
  sensibleCooling: '#06b6d4',
  ventilation: '#22c55e',
};

// First match wins. The sensible rows come first: a small moisture change of the same sign as the
// enthalpy change would otherwise always land in a latent row and the sensible rows never match.
export function coilMode(dh: number, dx: number): CoilMode {
  if (dh < 0 && Math.abs(dx) < 0.2) return 'sensibleHeating';
  if (dh > 0 && Math.abs(dx) < 0.2) return 'sensibleCooling';
  if (dh > 0 && dx > 0) return 'coolingDehumidification';
  if (dh < 0 && dx < 0) return 'heatingHumidification';
  return 'ventilation';
}
