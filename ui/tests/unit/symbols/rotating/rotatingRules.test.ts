import { describe, expect, it } from 'vitest';

import {
  boosterPumpCentres,
  fanCardState,
  fanLook,
  impellerAngle,
  isRunningFor,
  kCardChips,
  labelFontSize,
  motionStopped,
  motorAccents,
  multistageCasing,
  nextDashOffset,
  nextStreak,
  overrideColour,
  pumpCount,
  sampleAirflow,
  sampleCmh,
  sampleCurrent,
  shimmerOpacity,
  stripeShift,
} from '../../../../src/symbols/rotating/rotatingRules';

describe('running tests', () => {
  it.each([
    ['Pump', 1, true],
    ['Pump', 2, false],
    ['Pump', '1', true],
    ['MultistagePump', 2, true],
    ['MultistagePump', 0, false],
    ['MultistagePump', -1, false],
    ['CentrifugalPump', 'on', true],
    ['CentrifugalPump', 'ON', true],
    ['CentrifugalPump', true, true],
    ['CentrifugalPump', 'off', false],
    ['CentrifugalPump', 0.5, true],
    ['DrainPump', 'x', true],
    ['DrainPump', -3, true],
    ['DrainPump', 0, false],
    ['DrainPump', '', false],
    ['DrainPump', null, false],
    ['DrainPump', false, false],
    ['DrainPump', undefined, false],
    ['FireDamper', 1, true],
    ['Fan', 2, false],
    ['InductionMotor', 3, true],
    ['NotARotatingType', 1, false],
  ])('%s with %j runs: %s', (type, value, expected) => {
    expect(isRunningFor(type, value)).toBe(expected);
  });
});

describe('booster pumps', () => {
  it.each([
    [0, 3],
    [undefined, 3],
    [7, 3],
    [2, 2],
    [1, 1],
    ['2', 2],
    [1.5, 3],
  ])('pumpCount %j draws %i', (raw, count) => {
    expect(pumpCount(raw)).toBe(count);
  });

  it('spreads two pumps over the same 140 units as three', () => {
    expect(boosterPumpCentres(3)).toEqual([52 + 140 / 6, 52 + 70, 52 + (140 * 5) / 6]);
    expect(boosterPumpCentres(2)).toEqual([52 + 35, 52 + 105]);
  });
});

describe('motion steps', () => {
  it.each([
    [0, 200, 36],
    [0, 50, 18],
    [350, 100, 26],
    [10, -5, 10],
    [0, 60000, 36],
  ])('impeller at %i after %i ms is at %i', (angle, elapsed, expected) => {
    expect(impellerAngle(angle, elapsed)).toBeCloseTo(expected);
  });

  it.each([
    [40, 100, 37.5],
    [-147.5, 100, 40],
    [-140, 100, -142.5],
  ])('streak at %d on a %d wide fan goes to %d', (x, w, expected) => {
    expect(nextStreak(x, w)).toBe(expected);
  });

  it.each([
    [0, -1.5],
    [-19, -0.5],
    [-18.5, -0],
  ])('dash offset %d then %d', (from, to) => {
    expect(nextDashOffset(from)).toBeCloseTo(to);
  });

  it('stripes slide 0.04 a ms and wrap; the shimmer pulses within 0..0.4', () => {
    expect(stripeShift(100, 10)).toBeCloseTo(4);
    expect(stripeShift(300, 10)).toBeCloseTo(2);
    expect(shimmerOpacity(0)).toBe(0);
    expect(shimmerOpacity(Math.PI / 0.01)).toBeCloseTo(0.4);
  });
});

describe('looks', () => {
  it.each([
    ['kitchen', '#dc2626', '🔥', 5],
    ['supply', '#2563eb', '↓', 3],
    ['exhaust', '#059669', '↑', 3],
    ['other', '#059669', '↑', 3],
    [undefined, '#059669', '↑', 3],
  ])('fanType %j', (fanType, body, icon, step) => {
    expect(fanLook(fanType)).toMatchObject({ body, icon, step });
  });

  it.each([
    [2, 'alarm', 'ALARM', '#f97316'],
    [1, 'run', 'RUN', '#06b6d4'],
    [0, 'stop', 'STOP', '#64748b'],
  ])('InductionFanCard at %j: %s', (value, state, text, colour) => {
    const s = fanCardState(value);
    expect(s).toBe(state);
    expect(kCardChips[s]).toEqual({ text, colour });
  });

  it.each([
    [undefined, true, 'dark', '#10b981'],
    [undefined, false, 'dark', '#334155'],
    [undefined, false, 'light', '#94a3b8'],
    ['#ff0000', false, 'dark', '#ff0000'],
  ])('multistage casing with %j running %s in %s', (override, running, theme, colour) => {
    expect(multistageCasing(override, running, theme)).toBe(colour);
  });

  it('the record colour wins over the style background; font and motion settings', () => {
    expect(overrideColour({ color: '#111111', style: { backgroundColor: '#222222' } })).toBe('#111111');
    expect(overrideColour({ style: { backgroundColor: '#222222' } })).toBe('#222222');
    expect(overrideColour({})).toBeUndefined();
    expect(labelFontSize({ style: { labelFontSize: 16 } }, 12)).toBe(16);
    expect(labelFontSize({}, 12)).toBe(12);
    expect(motionStopped({ animations: { type: 'none' } })).toBe(true);
    expect(motionStopped({ animations: { type: 'spin' } })).toBe(false);
    expect(motionStopped({})).toBe(false);
  });

  it.each([
    ['InductionMotor', true, { endCap: '#14b8a6' }],
    ['BrakeMotor', false, { endCap: '#78716c' }],
    ['StepMotor', true, { body: '#1e293b', outline: '#334155' }],
    ['DCMotor', false, { terminal: '#475569' }],
    ['InverterMotor', true, { display: '#a3e635', lamp: '#22c55e' }],
  ] as const)('%s running %s', (kind, running, accents) => {
    expect(motorAccents(kind, running)).toEqual(accents);
  });
});

describe('sample figures', () => {
  it.each([
    [0, '0.5', '8.0A', '200 CMH'],
    [0.999, '2.5', '13.0A', '700 CMH'],
  ])('running with random %d', (r, airflow, current, cmh) => {
    const random = () => r;
    expect([sampleAirflow(true, random), sampleCurrent(true, random), sampleCmh(true, random)]).toEqual([airflow, current, cmh]);
  });

  it('stopped shows zeros', () => {
    expect([sampleAirflow(false), sampleCurrent(false), sampleCmh(false)]).toEqual(['0.0', '0.0A', '0 CMH']);
  });
});
