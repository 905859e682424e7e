import { describe, expect, it } from 'vitest';

import { blend, lampAnimates, lampCaptionSize, lampColours, lampIsOn, lampModeOf, lampPaint, lampShapeOf, offPaint } from '../../../../src/symbols/instruments/lampRules';

const green = { colour: '#22c55e', glow: '#16a34a' };
const paint = (mode: 'default' | 'blink' | 'fade' | 'color', tMs: number, on = true, shape: 'dome' | 'led' | 'panel' = 'dome') => lampPaint({ on, mode, shape, ...green, tMs });

describe('lamp rules', () => {
  it.each([
    [1, true],
    [0.5, true],
    [0, false],
    [-1, false],
    [true, true],
    ['true', true],
    ['1', true],
    ['0', false],
    ['on', false],
    [undefined, false],
  ])('on for %j: %j', (value, on) => expect(lampIsOn(value)).toBe(on));

  it.each([
    ['Lamp', 'flat', 'flat'],
    ['Lamp', undefined, 'dome'],
    ['Lamp', 'star', 'dome'],
    ['LampLED', 'panel', 'led'],
    ['LampPanel', undefined, 'panel'],
    ['YellowLamp', 'panel', 'dome'],
    ['RedLamp', 'led', 'dome'],
  ])('%s with lampShape %j is a %s', (type, style, shape) => expect(lampShapeOf(type, style)).toBe(shape));

  it.each([
    ['RedLamp', '#0000ff', { colour: '#ef4444', glow: '#dc2626' }],
    ['WhiteLamp', undefined, { colour: '#f1f5f9', glow: '#e2e8f0' }],
    ['Lamp', '#0000ff', { colour: '#0000ff', glow: '#16a34a' }],
    ['LampFlat', undefined, green],
  ])('%s colours with record colour %j', (type, colour, expected) => expect(lampColours(type, colour)).toEqual(expected));

  it.each([
    ['dome', { fill: '#64748b', stroke: '#475569' }],
    ['flat', { fill: '#64748b', stroke: '#475569' }],
    ['led', { fill: '#1e293b', stroke: undefined }],
    ['panel', { fill: '#475569', stroke: '#cbd5e1' }],
  ] as const)('off colours of a %s', (shape, expected) => expect(offPaint(shape)).toEqual(expected));

  it.each([
    ['default', 0, { fill: '#22c55e', stroke: '#16a34a' }],
    ['default', 600, { fill: '#22c55e', stroke: '#16a34a' }],
    ['blink', 400, { fill: '#22c55e', stroke: '#16a34a' }],
    ['blink', 600, { fill: '#64748b', stroke: '#475569' }],
    ['blink', 1400, { fill: '#22c55e', stroke: '#16a34a' }],
    // sin 0 = 0: halfway between off (100,116,139) and the colour (34,197,94).
    ['fade', 0, { fill: 'rgb(67, 157, 117)', stroke: 'rgb(47, 124, 90)' }],
    // sin(π/2) = 1 at 500 ms: the colour itself.
    ['fade', 500, { fill: 'rgb(34, 197, 94)', stroke: 'rgb(22, 163, 74)' }],
    // sin(π) = 0 at 1000 ms: halfway again.
    ['fade', 1000, { fill: 'rgb(67, 157, 117)', stroke: 'rgb(47, 124, 90)' }],
    ['fade', 1500, { fill: 'rgb(100, 116, 139)', stroke: 'rgb(71, 85, 105)' }],
    ['color', 0, { fill: 'rgb(239, 68, 68)', stroke: 'rgb(220, 38, 38)' }],
    // Halfway from red #ef4444 to orange #f97316 (glows #dc2626 to #ea580c).
    ['color', 250, { fill: 'rgb(244, 92, 45)', stroke: 'rgb(227, 63, 25)' }],
    ['color', 500, { fill: 'rgb(249, 115, 22)', stroke: 'rgb(234, 88, 12)' }],
    // The violet blends back to red.
    ['color', 3250, { fill: 'rgb(189, 80, 157)', stroke: 'rgb(172, 48, 138)' }],
  ] as const)('%s at %d ms', (mode, t, expected) => expect(paint(mode, t)).toEqual(expected));

  it('an off lamp shows its off colours in every mode, the LED its own', () => {
    for (const mode of ['default', 'blink', 'fade', 'color'] as const) expect(paint(mode, 300, false)).toEqual({ fill: '#64748b', stroke: '#475569' });
    expect(paint('blink', 300, false, 'led')).toEqual({ fill: '#1e293b', stroke: undefined });
  });

  it.each([
    [true, 'blink', true],
    [true, 'default', false],
    [false, 'fade', false],
    [false, 'default', false],
  ] as const)('on %j in %s animates: %j', (on, mode, animates) => expect(lampAnimates(on, mode)).toBe(animates));

  it('modes and caption sizes', () => {
    expect([lampModeOf(undefined), lampModeOf('fade'), lampModeOf('spin')]).toEqual(['default', 'fade', 'default']);
    expect([lampCaptionSize(14, 60), lampCaptionSize(undefined, 60), lampCaptionSize(undefined, 200)]).toEqual([14, 8, 18]);
    expect(blend('#000000', '#ffffff', 0.5)).toBe('rgb(128, 128, 128)');
  });
});
