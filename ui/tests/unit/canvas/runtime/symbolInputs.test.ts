import { describe, expect, it } from 'vitest';

import { editInputs, isRunning, monitoringInputs, type RuntimeComponent } from '../../../../src/canvas/runtime/componentInputs';
import { hasRole, typesWithRole } from '../../../../src/canvas/symbol';

// Symbol inputs as the registry's drawings receive them.
const reader = (values: Record<string, number | string>) => ({
  getVal: (_type: string, id: string) => values[id] ?? 0,
  isStale: () => false,
});

describe('symbol inputs in edit mode', () => {
  const kTanks = ['WaterTank3D', 'WaterTank', 'FireTank3D', 'SepticTank3D', 'FireWaterTankLP', 'SepticTankLP'];
  const kFans = ['ExhaustFan', 'InductionFan', 'InductionFanCard', 'HVACFanAnimated', 'Blower', 'SiroccoFan', 'RoofFan', 'WellPump', 'FanCard'];

  it('knows the tank types and the fan family', () => {
    for (const t of kTanks) expect(hasRole(t, 'levelTank')).toBe(true);
    expect([...typesWithRole('restsInEdit')].sort()).toEqual([...kFans].sort());
  });

  it.each<[string, RuntimeComponent, Record<string, unknown>]>([
    ['a tank without a stored value has none', { type: 'FireWaterTankLP', tags: { lvl: 'lvl' } }, { val: undefined, sts: undefined, lvl: undefined }],
    ['a tank keeps its stored value', { type: 'WaterTank', val: 40 }, { val: 40 }],
    ['others take 0', { type: 'Pump', tags: { sts: 'sts' } }, { val: 0, sts: 0 }],
    ['others keep their stored value', { type: 'Pump', val: 1, val2: 7, val3: 'x' }, { val: 1, val2: 7, val3: 'x', val4: undefined }],
    ['invertAction swaps a stored 1', { type: 'Pump', val: 1, invertAction: true }, { val: 0, sts: 0 }],
    ['invertAction swaps the default 0', { type: 'Valve', invertAction: true }, { val: 1 }],
    ['invertAction leaves other values', { type: 'Valve', val: 55, invertAction: true }, { val: 55 }],
    ['no tag values while edited', { type: 'Boiler', tags: { temp: 't', lvl: 'l' } }, { temp: undefined, lvl: undefined, stale: false }],
    ['the caption: text before label, only with showLabel', { type: 'Pump', showLabel: true, label: 'P1', text: '펌프 1' }, { effectiveLabel: '펌프 1' }],
    ['no caption without showLabel', { type: 'Pump', label: 'P1' }, { effectiveLabel: undefined }],
  ])('%s', (_n, component, want) => expect(editInputs(component)).toMatchObject(want));

  it.each(kFans)('%s receives 0 whatever it stores', (type) => {
    expect(editInputs({ type, val: 1 }).val).toBe(0);
    expect(editInputs({ type, invertAction: true }).val).toBe(0);
  });
});

describe('symbol inputs in monitoring', () => {
  const values = { sts: 1, act: 0, v: 5, lvl: 62, v2: 9, t: 21 };
  it.each<[string, RuntimeComponent, number | undefined, Record<string, unknown>]>([
    ['sts before action and val', { type: 'Pump', tags: { sts: 'sts', action: 'act', val: 'v' } }, undefined, { val: 1, sts: 1 }],
    ['a tank reads lvl before val', { type: 'SepticTankLP', tags: { lvl: 'lvl', val: 'v' } }, undefined, { val: 62, lvl: 62 }],
    ['a fan turns in monitoring', { type: 'RoofFan', tags: { sts: 'sts' } }, undefined, { val: 1 }],
    ['unbound: the stored value, inverted', { type: 'Pump', val: 0, invertAction: true }, undefined, { val: 1 }],
    ['a held control value goes first', { type: 'ToggleSwitch', tags: { sts: 'sts' } }, 0, { val: 0 }],
    ['HeatExchangerLP: its val tag is val2', { type: 'HeatExchangerLP', tags: { val: 'v2' }, val2: 3 }, undefined, { val: 0, val2: 9 }],
    ['val2 tag before the stored val2', { type: 'Pump', tags: { val2: 'v2' }, val2: 3 }, undefined, { val2: 9 }],
    ['stored val2 without a tag; temp from its tag', { type: 'Boiler', tags: { temp: 't' }, val2: 3 }, undefined, { val2: 3, temp: 21 }],
  ])('%s', (_n, component, override, want) => expect(monitoringInputs(component, reader(values), override)).toMatchObject(want));
});

describe('on values', () => {
  it.each([
    [1, true],
    [0.01, true],
    [0, false],
    [-1, false],
    [true, true],
    [false, false],
    ['true', true],
    ['1', true],
    ['false', false],
    [null, false],
    [undefined, false],
  ])('%j is on: %s', (value, want) => expect(isRunning(value)).toBe(want));
});
