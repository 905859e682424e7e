import { describe, expect, it } from 'vitest';

import type { TagStore } from '../../../../src/polling/tagValues';
import { conditionEffect, editInputs, monitoringInputs, textVisible, type RuntimeComponent } from '../../../../src/canvas/runtime/componentInputs';
import { offersPrefixChoice, pageFixedTo, prefixSubstitution, selectPrefix, substituteTagId } from '../../../../src/canvas/runtime/tagPrefix';
import { buildTagIndex, getTagName, getTagUnit, getVal, isStale, type TagSources } from '../../../../src/canvas/runtime/tagLookup';

function sources(store: TagStore, substitute = (id: string) => id, virtuals = {}): TagSources {
  return { store, index: buildTagIndex(store.nested), substitute, virtuals };
}

const kStore: TagStore = {
  values: { 'AHU_1F.OA_Temp': 21.5, 'AHU_2F.OA_Temp': 19, pump_sts: 1, blank: 0 },
  qualities: { bad_tag: 'bad', v_bad: 'bad' },
  nested: {
    AI: {
      'AHU_1F.OA_Temp': { id: 'AHU_1F.OA_Temp', name: '1층 외기온도', unit: '℃', value: '21.5' },
      bad_tag: { id: 'bad_tag', name: 'Bad', value: '3', quality: 'bad', address: '40001' },
    },
    VA: { v_bad: { id: 'v_bad', name: 'Virtual', value: '5', quality: 'bad', address: 'virtual' } },
    Pump: { grouped_only: { id: 'grouped_only', key: 'gk', name: 'Grouped', value: '7.0' } },
  },
};

describe('device prefixes of template pages', () => {
  it.each([
    ['fixed wins', { basePrefix: 'AHU_BASE', fixedPrefix: 'AHU_2F', prefixOptions: 'AHU_1F, AHU_3F' }, 'AHU_2F'],
    ['first option', { basePrefix: 'AHU_BASE', prefixOptions: ' AHU_1F , AHU_2F, AHU_3F' }, 'AHU_1F'],
    ['base alone', { basePrefix: 'AHU_BASE' }, 'AHU_BASE'],
    ['nothing', {}, ''],
  ])('%s', (_name, settings, want) => {
    expect(selectPrefix(settings)).toBe(want);
  });

  it.each([
    ['AHU_BASE.OA_Temp', 'AHU_BASE', 'AHU_1F', 'AHU_1F.OA_Temp'],
    // Only a leading prefix: an inner match names another device.
    ['AHU.AHU_T', 'AHU', 'AHU_2F', 'AHU_2F.AHU_T'],
    ['X.AHU_BASE', 'AHU_BASE', 'AHU_1F', 'X.AHU_BASE'],
    ['AHU_BASE.T', 'AHU_BASE', '', 'AHU_BASE.T'],
  ])('%s with %s -> %s gives %s', (id, base, selected, want) => {
    expect(substituteTagId(id, base, selected)).toBe(want);
  });

  it('the selector shows only with a base and several options; a choice finds the fixed page', () => {
    expect(offersPrefixChoice({ basePrefix: 'B', prefixOptions: 'A, C' })).toBe(true);
    expect(offersPrefixChoice({ basePrefix: 'B', prefixOptions: 'A' })).toBe(false);
    expect(offersPrefixChoice({ prefixOptions: 'A, C' })).toBe(false);
    const pages = [
      { id: 'p1', canvasSettings: { basePrefix: 'B', fixedPrefix: 'A' } },
      { id: 'p2', canvasSettings: { basePrefix: 'B', fixedPrefix: 'C' } },
    ];
    expect(pageFixedTo(pages, { basePrefix: 'B' }, 'C')?.id).toBe('p2');
    expect(pageFixedTo(pages, { basePrefix: 'Z' }, 'C')).toBeUndefined();
  });

  it('a multi page bound to AHU_BASE first reads AHU_1F', () => {
    const settings = { basePrefix: 'AHU_BASE', prefixOptions: 'AHU_1F, AHU_2F, AHU_3F' };
    const s = sources(kStore, prefixSubstitution(settings, selectPrefix(settings)));
    expect(getVal(s, 'ValueBox', 'AHU_BASE.OA_Temp')).toBe(21.5);
    expect(getTagName(s, 'AHU_BASE.OA_Temp')).toBe('1층 외기온도');
    expect(getTagUnit(s, 'AHU_BASE.OA_Temp')).toBe('℃');
  });
});

describe('value lookup', () => {
  it.each([
    ['flat map first', 'AI', 'pump_sts', 1],
    ['blank in the flat map reads 0', 'AI', 'blank', 0],
    ['grouped under the component type', 'Pump', 'grouped_only', 7],
    ['index by key', 'Valve', 'gk', 7],
    ['index by name', 'Valve', 'Grouped', 7],
    ['virtual tag of the logic runtime', 'AI', 'logic_v', 42],
    ['unknown', 'AI', 'nope', 0],
  ])('%s', (_name, type, id, want) => {
    expect(getVal(sources(kStore, (i) => i, { logic_v: { value: 42 } }), type, id)).toBe(want);
  });
});

describe('stale test', () => {
  it.each([
    ['bad quality', 'bad_tag', true],
    ['virtual address is never stale, whatever its quality', 'v_bad', false],
    ['a good tag', 'AHU_1F.OA_Temp', false],
    ['after the first poll, a bound id found nowhere', 'deleted_tag', true],
  ])('%s', (_name, id, want) => {
    expect(isStale(sources(kStore), 'AI', id)).toBe(want);
  });

  it('before the first answer nothing unknown is stale', () => {
    expect(isStale(sources({}), 'AI', 'deleted_tag')).toBe(false);
  });
});

describe('component inputs', () => {
  const reader = (store: TagStore) => {
    const s = sources(store);
    return { getVal: (type: string, id: string) => getVal(s, type, id), isStale: (type: string, id: string) => isStale(s, type, id) };
  };
  const values: TagStore = {
    values: { lvl: 64, val: 3, sts: 0, act: 1, v2: 9, t: 55 },
    nested: { AI: {} },
  };

  it.each<[string, RuntimeComponent, Record<string, unknown>]>([
    ['a tank reads its level', { type: 'WaterTank', tags: { lvl: 'lvl', val: 'val' } }, { val: 64, lvl: 64 }],
    ['a tank without level reads val', { type: 'WaterTank', tags: { val: 'val' } }, { val: 3 }],
    ['others read sts before action and val', { type: 'Pump', tags: { sts: 'sts', action: 'act', val: 'val' } }, { val: 0, sts: 0 }],
    ['then action', { type: 'Pump', tags: { action: 'act', val: 'val' } }, { val: 1 }],
    ['invert swaps 1 and 0', { type: 'Pump', tags: { action: 'act' }, invertAction: true }, { val: 0 }],
    ['static value when unbound', { type: 'Pump', val: 5, tags: { sts: ' ' } }, { val: 5 }],
    ['HeatExchangerLP: val tag is val2, never the main value', { type: 'HeatExchangerLP', tags: { val: 'v2', val2: 'val' } }, { val: 0, val2: 9 }],
    ['temp and label', { type: 'Boiler', tags: { temp: 't' }, showLabel: true, label: 'B1', text: 'Boiler 1' }, { temp: 55, effectiveLabel: 'Boiler 1' }],
    ['label hidden without showLabel', { type: 'Boiler', label: 'B1' }, { effectiveLabel: undefined }],
  ])('%s', (_name, component, want) => {
    expect(monitoringInputs(component, reader(values))).toMatchObject(want);
  });

  it('an override stands in for the tag', () => {
    expect(monitoringInputs({ type: 'ToggleSwitch', tags: { sts: 'sts' } }, reader(values), 1).val).toBe(1);
  });

  it('stale when any binding is stale', () => {
    expect(monitoringInputs({ type: 'Pump', tags: { sts: 'sts', val: 'gone' } }, reader(values)).stale).toBe(true);
    expect(monitoringInputs({ type: 'Pump', tags: { sts: 'sts' } }, reader(values)).stale).toBe(false);
  });

  it.each<[string, RuntimeComponent, unknown]>([
    ['own value', { type: 'Pump', val: 4 }, 4],
    ['a tank without value has none', { type: 'WaterTank' }, undefined],
    ['others 0', { type: 'Pump' }, 0],
    ['fans never spin while edited', { type: 'RoofFan', val: 1 }, 0],
  ])('edit mode: %s', (_name, component, want) => {
    expect(editInputs(component).val).toBe(want);
  });
});

describe('conditions', () => {
  const reader = (value: unknown) => ({ getVal: () => value as number, isStale: () => false });
  const button = (style: Record<string, unknown>): RuntimeComponent => ({ type: 'Button', tags: { disableCondition: 'c' }, style });

  it.each<[string, Record<string, unknown>, unknown, string | undefined]>([
    ['default "== 1" holds for 1', { conditionType: 'disable' }, 1, 'disable'],
    ['text equality', { conditionType: 'hide', conditionValue: 'ON' }, 'ON', 'hide'],
    ['number equality across forms', { conditionType: 'hide', conditionValue: '1.0' }, 1, 'hide'],
    ['!= holds when both differ', { conditionType: 'hide', conditionOperator: '!=', conditionValue: '2' }, 1, 'hide'],
    ['> compares numbers', { conditionType: 'disable', conditionOperator: '>', conditionValue: '10' }, 11, 'disable'],
    ['> fails on a text', { conditionType: 'disable', conditionOperator: '>', conditionValue: '10' }, 'high', undefined],
    ['< holds', { conditionType: 'disable', conditionOperator: '<', conditionValue: '10' }, 3, 'disable'],
    ['"none" is no condition', { conditionType: 'none' }, 1, undefined],
  ])('%s', (_name, style, value, want) => {
    // A button is not an image or an equipment symbol, and its condition still applies.
    expect(conditionEffect(button(style), reader(value))).toBe(want);
  });

  it('an unbound condition tag is no condition', () => {
    expect(conditionEffect({ type: 'Button', style: { conditionType: 'hide' } }, reader(1))).toBeUndefined();
  });

  it.each([
    [{ useAdvancedVisibility: true }, 1, true],
    [{ useAdvancedVisibility: true }, 0, false],
    [{ useAdvancedVisibility: true, visibilityInvert: true }, 0, true],
    [{}, 0, true],
  ])('text visibility %o at %s', (style, value, want) => {
    expect(textVisible({ type: 'Text', tags: { sts: 's' }, style }, reader(value))).toBe(want);
  });
});
