import { describe, expect, it } from 'vitest';

import { registerAllSymbols } from '../../../../src/symbols/families';
import { symbolRegistry } from '../../../../src/symbols/registry';
import { kTankFamilyTypes } from '../../../../src/symbols/tanks';
import {
  boilerRunning,
  coilColour,
  coilDashOffset,
  coilGeometry,
  coilOn,
  gaugeFill,
  machineRunning,
  modeChip,
  nextAngle,
  nextDash,
  overrideColour,
  receivedLevelText,
  reservoirLabel,
  reservoirTanks,
  scaleTickLit,
  septicTitleFont,
  sewageLook,
  temperatureText,
  valveCaptionFont,
  valveOpen,
  valveShade,
  waterFill,
  waterTankFont,
} from '../../../../src/symbols/tanks/tankRules';
import { kTypeRows } from '../../../../src/symbols/vocabulary';

describe('tank levels and texts', () => {
  // Tank, HighTank, FireTank: text as received, gauge (top 10, length 80) clamped.
  it.each([
    [undefined, '0%', { y: 90, height: 0 }],
    [0, '0%', { y: 90, height: 0 }],
    [45.5, '45.5%', { y: 53.6, height: 36.4 }],
    [150, '150%', { y: 10, height: 80 }],
    [-5, '-5%', { y: 90, height: 0 }],
    ['60', '60%', { y: 42, height: 48 }],
  ])('level %s: text %s, gauge %o', (level, text, gauge) => {
    expect(receivedLevelText(level)).toBe(text);
    const g = gaugeFill(level, 10, 80);
    expect({ y: Number(g.y.toFixed(6)), height: Number(g.height.toFixed(6)) }).toEqual(gauge);
  });

  it.each([
    [150, 100, '100.0%'],
    [-5, 0, '0.0%'],
    [42.25, 42.25, '42.3%'],
    [undefined, 0, '0.0%'],
  ])('a water tank at %s draws %s with %s', (level, drawn, text) => {
    const fill = waterFill(level, 0, 100);
    expect([fill.level, fill.fillHeight, fill.text]).toEqual([drawn, drawn, text]);
  });

  it.each([
    [100, 97, true],
    [100, 96.9, false],
    [75, 72, true],
    [25, 28, true],
    [0, 150, false],
    [100, 150, true],
    [0, undefined, false],
  ])('scale tick %s at level %s lit: %s', (tick, level, lit) => {
    expect(scaleTickLit(tick, level)).toBe(lit);
  });

  it('fonts clamp', () => {
    expect([waterTankFont(40), waterTankFont(120), waterTankFont(400)]).toEqual([24, 30, 64]);
    expect([septicTitleFont(100), septicTitleFont(400)]).toEqual([14, 24]);
  });
});

describe('reservoir tanks', () => {
  it.each([
    [{}, 40, 70, [['A', 40, 'LS']]],
    [{ tankMode: 'dual' }, 40, 70, [['A', 40, 'LS-A'], ['B', 70, 'LS-B']]],
    [{ tankMode: 'dual' }, 40, undefined, [['A', 40, 'LS-A'], ['B', 40, 'LS-B']]],
    [{ tankMode: 'dual' }, 40, null, [['A', 40, 'LS-A'], ['B', 40, 'LS-B']]],
  ])('%o with A %s and B %s', (comp, val, val2, tanks) => {
    expect(reservoirTanks(comp, val, val2).map((t) => [t.key, t.level, t.switchTag])).toEqual(tanks);
  });

  it('B without its own tag writes A tag in place', () => {
    const comp = { tankMode: 'dual', tags: { val: 'lvl_a' } };
    expect(reservoirTanks(comp, 10, undefined).map((t) => t.tag)).toEqual(['lvl_a', 'lvl_a']);
    expect(reservoirTanks({ ...comp, tags: { val: 'lvl_a', val2: 'lvl_b' } }, 10, 20).map((t) => t.tag)).toEqual(['lvl_a', 'lvl_b']);
    expect(reservoirTanks({ tags: { sts: 'lvl_s', val: 'lvl_a' } }, 10, undefined).map((t) => t.tag)).toEqual(['lvl_s']);
  });

  it.each([
    [{}, 100, { shown: true, fontSize: 20, colour: '#38bdf8' }],
    [{ showLevelLabel: false, levelFontSize: 30, levelTextColor: '#fff' }, 100, { shown: false, fontSize: 30, colour: '#fff' }],
    [{}, 50, { shown: true, fontSize: 16, colour: '#38bdf8' }],
    [{}, 400, { shown: true, fontSize: 48, colour: '#38bdf8' }],
  ])('label of %o at tank width %s', (comp, width, label) => {
    expect(reservoirLabel(comp, width)).toEqual(label);
  });
});

describe('states and colours', () => {
  it.each([
    [true, false, 0, '#ef4444'],
    [true, false, 499, '#ef4444'],
    [true, false, 500, '#64748b'],
    [true, false, 1000, '#ef4444'],
    [true, true, 0, '#64748b'],
    [true, true, 500, '#64748b'],
    [false, false, 0, '#64748b'],
  ])('sewage alarm %s edit %s at %s ms: lamp %s', (alarm, edit, ms, lamp) => {
    expect(sewageLook(alarm, edit, ms).lamp).toBe(lamp);
  });

  it.each([
    [1, true],
    ['1', true],
    [2, false],
    [0, false],
    [undefined, false],
  ])('boiler at %s runs: %s', (val, running) => {
    expect(boilerRunning(val)).toBe(running);
  });

  it.each([
    [undefined, undefined],
    [null, undefined],
    [65.5, '65.5°C'],
    [0, '0°C'],
  ])('boiler temperature %s: %s', (temp, text) => {
    expect(temperatureText(temp)).toBe(text);
  });

  it.each([
    [1, true, 'AUTO', '#34d399'],
    [2, false, 'MAN', '#fbbf24'],
    [0, false, 'MAN', '#fbbf24'],
    [undefined, false, 'MAN', '#fbbf24'],
  ])('heat exchanger mode %s: auto %s, %s', (val2, auto, code, colour) => {
    expect(modeChip(val2)).toMatchObject({ auto, code, colour });
  });

  it.each([
    [true, 0, 'hsl(150, 70%, 45%)'],
    [true, 50, 'hsl(150, 70%, 90%)'],
    [true, -40, 'hsl(150, 70%, 10%)'],
    [false, 0, 'hsl(210, 15%, 35%)'],
    [false, -30, 'hsl(210, 15%, 10%)'],
    [false, 60, 'hsl(210, 15%, 90%)'],
  ])('valve open %s offset %s: %s', (open, offset, shade) => {
    expect(valveShade(open, offset)).toBe(shade);
  });

  it('valves open above 0; caption font', () => {
    expect([valveOpen(1), valveOpen(0.1), valveOpen(0), valveOpen(-1), valveOpen(undefined)]).toEqual([true, true, false, false, false]);
    expect([valveCaptionFont({}, 40), valveCaptionFont({}, 200), valveCaptionFont({ style: { labelFontSize: 18 } }, 40)]).toEqual([10, 30, 18]);
  });

  it.each([
    [{ color: '#111111', style: { backgroundColor: '#222222' } }, '#111111'],
    [{ color: 'transparent', style: { backgroundColor: '#222222' } }, '#222222'],
    [{ style: { backgroundColor: 'transparent' } }, undefined],
    [{}, undefined],
  ])('override colour of %o: %s', (comp, colour) => {
    expect(overrideColour(comp)).toBe(colour);
  });

  it('machines run on truthy values; wheels and dashes step', () => {
    expect([1, 2, true, 'true', 0, false, undefined, 'off'].map(machineRunning)).toEqual([true, true, true, true, false, false, false, false]);
    expect([nextAngle(0, 8), nextAngle(356, 8), nextAngle(350, 10)]).toEqual([8, 4, 0]);
    expect([nextDash(0), nextDash(-19)]).toEqual([-1, 0]);
  });
});

describe('pipe heating coil', () => {
  it('on only at exactly 1; colour from the stroke, the record, else red', () => {
    expect([coilOn(1), coilOn('1'), coilOn(2), coilOn(0)]).toEqual([true, true, false, false]);
    expect([coilColour({ style: { strokeColor: '#00f' }, color: '#0f0' }), coilColour({ color: '#0f0' }), coilColour({})]).toEqual(['#00f', '#0f0', '#ef4444']);
  });

  it('five loops between 20 and w - 20, strokes by height, dash offset from time', () => {
    const g = coilGeometry(140, 60);
    expect(g.front).toEqual([
      [20, 51, 34, 9],
      [40, 51, 54, 9],
      [60, 51, 74, 9],
      [80, 51, 94, 9],
      [100, 51, 114, 9],
    ]);
    expect(g.back.length).toBe(4);
    expect(g.back[0]).toEqual([34, 9, 40, 51]);
    expect([g.frontWidth, g.coreWidth, g.backWidth]).toEqual([7, 3, 5]);
    const low = coilGeometry(140, 50);
    expect([low.frontWidth, low.coreWidth, low.backWidth]).toEqual([4, 2, 3]);
    expect(coilDashOffset(150)).toBe(-10);
  });
});

describe('registration', () => {
  it('every type of the family draws, and the family has these types only', () => {
    registerAllSymbols();
    const family = [...kTypeRows.values()].filter((r) => r.family === 'tanks').map((r) => r.type).sort();
    expect(family).toEqual([...kTankFamilyTypes].sort());
    expect(kTankFamilyTypes.filter((type) => symbolRegistry.lookup(type) === undefined)).toEqual([]);
  });
});
