import { describe, expect, it } from 'vitest';

import { approvalSecondsLeft, useApprovalStore } from '../../../../src/canvas/runtime/approval';
import { componentWriteValue, handleComponentControl, type SetValuePrompt } from '../../../../src/canvas/runtime/componentControl';
import type { ComponentMeta } from '../../../../src/canvas/runtime/controlRules';
import type { NestedTags } from '../../../../src/polling/tagValues';
import { ko } from './harness';

describe('value of a control symbol', () => {
  it.each([
    ['Button', 'AO', '55', '0.0', 55],
    ['Button', 'AO', 'auto', '0.0', 'auto'],
    ['Button', 'AO', '', '0.0', 100],
    ['Button', 'AI', undefined, '12.0', 0],
    ['Button3D', 'Analog', null, 0, 100],
    ['Button', 'BO', '', '1.0', 0],
    ['Button', 'BO', '', '0.0', 1],
    ['Button', 'BO', undefined, 'true', 0],
    ['Button', 'BO', undefined, false, 1],
    ['Button', 'BO', undefined, undefined, 1],
    ['Slider', 'AO', 40, '0.0', 50],
    ['Slider', 'VA', '95', '0.0', 0],
    ['Slider', 'Analog', 90, '0.0', 100],
    ['analog', 'BO', 1, '0.0', 0],
    ['analog', 'BO', 0, '0.0', 1],
    ['analog', '', 'true', undefined, 0],
  ])('%s on %s, given %j, current %j -> %j', (component, type, given, current, want) =>
    expect(componentWriteValue(component, type, given, current)).toEqual(want),
  );
});

function setup(tags: NestedTags) {
  const writes: Array<[string, string, unknown]> = [];
  const stored: Array<[string, unknown]> = [];
  const prompts: SetValuePrompt[] = [];
  const errors: string[] = [];
  const deps = {
    store: { nested: tags },
    text: ko,
    toast: { error: (m: string) => void errors.push(m) },
    controlWrite: async (type: string, id: string, value: unknown) => {
      writes.push([type, id, value]);
      return 'written' as const;
    },
    prompt: (request: SetValuePrompt) => void prompts.push(request),
    storeComponentValue: (id: string, value: unknown) => void stored.push([id, value]),
  };
  const run = (component: string, id: string, value: unknown, meta?: ComponentMeta) => handleComponentControl(deps, component, id, value, meta);
  return { run, writes, stored, prompts, errors };
}

describe('handleComponentControl', () => {
  const tags: NestedTags = { AI: {}, BO: { pump: { value: '1.0' } }, AO: { sp: { value: '20.0', write_expr: 'x*10' } } };

  it.each<[string, string, unknown, ComponentMeta | undefined, [string, string, unknown]]>([
    ['type from the group that holds the tag', 'pump', '', undefined, ['BO', 'pump', 0]],
    ['type from the symbol when no group holds it', 'ghost', '', { resolvedType: 'AO' }, ['AO', 'ghost', 0]],
    ['no type at all', 'ghost', '', undefined, ['', 'ghost', 1]],
  ])('Button: %s', async (_name, id, value, meta, want) => {
    const s = setup(tags);
    await s.run('Button', id, value, meta);
    expect(s.writes).toEqual([want]);
  });

  it.each<[string, ComponentMeta, unknown]>([
    ['tag expression', { id: 'c1' }, 50],
    ['symbol expression', { id: 'c1', style: { writeExpression: 'x+1' } }, 6],
  ])('SettingButtonDirect stores the value through the %s and writes the entered one', async (_name, meta, storedValue) => {
    const s = setup(tags);
    await s.run('SettingButtonDirect', 'sp', 5, meta);
    expect(s.stored).toEqual([['c1', storedValue]]);
    expect(s.writes).toEqual([['AO', 'sp', 5]]);
  });

  it('SettingButtonDirect without a group or symbol type writes as AO', async () => {
    const s = setup({});
    await s.run('SettingButtonDirect', 'x1', 3, { id: 'c2' });
    expect(s.writes).toEqual([['AO', 'x1', 3]]);
  });

  it('SettingButton asks for the value, refuses text and writes numbers', async () => {
    const s = setup(tags);
    expect(await s.run('SettingButton', 'sp', undefined)).toBeUndefined();
    expect(s.prompts.map(({ title, label, defaultValue }) => ({ title, label, defaultValue }))).toEqual([
      { title: '태그 값 설정', label: 'sp', defaultValue: '20.0' },
    ]);
    s.prompts[0]!.onConfirm('abc');
    s.prompts[0]!.onConfirm('');
    s.prompts[0]!.onConfirm(' 22.5 ');
    expect(s.errors).toEqual(['숫자만 입력 가능합니다.', '숫자만 입력 가능합니다.']);
    expect(s.writes).toEqual([['AO', 'sp', 22.5]]);
  });
});

describe('approval dialog', () => {
  it.each([
    [0, 3],
    [1, 3],
    [1000, 2],
    [2001, 1],
    [2999, 1],
    [3000, 0],
    [9000, 0],
  ])('%d ms after opening, %d s are left', (elapsed, left) => expect(approvalSecondsLeft(elapsed)).toBe(left));

  it('answers the open request; a newer request cancels the older one', async () => {
    const store = useApprovalStore.getState();
    const first = store.ask('AO_1', 5);
    const second = store.ask('AO_2', 6);
    expect(useApprovalStore.getState().request).toMatchObject({ isOpen: true, tag: 'AO_2', val: 6 });
    useApprovalStore.getState().answer(true);
    expect([await first, await second]).toEqual([false, true]);
    expect(useApprovalStore.getState().request).toBeNull();
  });
});
