import { describe, expect, it } from 'vitest';

import { tagItemRoute, tagsApi } from '../../../../src/api/tags';
import { ko } from '../../../../src/i18n/ko/index';
import { editedBody, storedFields, tagBody } from '../../../../src/api/tagRecords/tagBody';
import { buildTree, initialNode, nodeKinds, findNode } from '../../../../src/api/tagRecords/tagKinds';
import { nextTagKey, nextTagKeys } from '../../../../src/screens/tags/rules/tagKey';
import { allKeys, buildRow, buildRows, filterRows, nextSort, sortRows } from '../../../../src/api/tagRecords/tagRows';
import { stepScale } from '../../../../src/screens/tags/rules/scale';
import { kNoSelection, selectionReducer, type SelectionState } from '../../../../src/screens/tags/rules/selection';
import { planTagEdits, runTagSaves, type EditableTag, type PendingEdits } from '../../../../src/screens/tags/rules/tagEdits';

const text = (key: string) => ko[key] ?? key;

describe('nextTagKey', () => {
  it.each([
    ['VA', ['analog_virtual_3'], 'analog_virtual_4'],
    ['VA', ['analog_virtual_2', 'analog_virtual_10', 'analog_virtual_x', 'analog_virtual_7b'], 'analog_virtual_11'],
    ['AD', ['analog_virtual_5'], 'analog_virtual_6'],
    ['BD', ['digital_virtual_1'], 'digital_virtual_2'],
    ['SV', [], 'string_virtual_1'],
    ['AI', ['analog_input_1', 'analog_output_9'], 'analog_input_2'],
    ['XY', ['xy_4'], 'xy_5'],
    ['VA', ['my.analog_virtual_9', 'analog_virtual_1'], 'analog_virtual_2'],
  ])('%s among %j gives %s', (kind, keys, want) => expect(nextTagKey(kind, keys)).toBe(want));

  it('VA rows beside an AD tag count every key of the list, and each other in one batch', () => {
    const answer = { AD: { analog_virtual_3: { id: 'analog_virtual_3', type: 'AD' } }, VA: {} };
    expect(nextTagKeys(['VA', 'VA', 'AD', 'VD'], allKeys(answer))).toEqual([
      'analog_virtual_4',
      'analog_virtual_5',
      'analog_virtual_6',
      'digital_virtual_1',
    ]);
  });
});

describe('tag rows', () => {
  it.each([
    [{ id: 'tag_502_8', type: 'AI' }, 'AI', '8'],
    [{ id: 'pump_a', type: 'BO' }, 'BO', 'BO:pump_a'],
    [{ id: 'v1', type: 'VA' }, 'VA', 'VA:virtual'],
    [{ id: 'v1' }, 'AD', 'AD:virtual'],
    [{ id: 'x_12', type: 'AO', address: '40001' }, 'AO', '40001'],
  ])('%j in %s shows address %s', (record, group, want) => expect(buildRow(record, group, 'k').address).toBe(want));

  it('keeps the served record untouched beside the display fields', () => {
    const record = { id: 'a.b', name: 'N', type: 'AI', value: null, scale: 0.1, comment: 'old', description: '', mobile_expose: 0, extra: 7 };
    const row = buildRow(record, 'AI', 'a.b');
    expect(row).toMatchObject({ key: 'a.b', name: 'N', value: '0', status: 'OK', scale: '0.1', note: 'old', mobileExpose: false });
    expect(row.raw).toBe(record);
    expect(buildRow({ id: 'r', value: '3.14159' }, 'AI', 'r', 'restapi').value).toBe('3.14');
    expect(buildRow({ id: 'r', value: 'ON' }, 'AI', 'r', 'restapi').value).toBe('ON');
  });

  it('lists the node kinds in order and sorts with numeric awareness and without case', () => {
    const answer = { VA: { t10: { id: 't10', name: 'b' }, t9: { id: 't9', name: 'B' } }, AI: { T2: { id: 'T2', name: 'a' } }, XX: { q: { id: 'q' } } };
    const tree = buildTree('tcp');
    const rows = buildRows(answer, nodeKinds(findNode(tree, 'all')!));
    expect(rows.map((r) => r.key)).toEqual(['T2', 't10', 't9']);
    expect(sortRows(rows, { column: 'key', direction: 'asc' }).map((r) => r.key)).toEqual(['T2', 't9', 't10']);
    expect(sortRows(rows, { column: 'key', direction: 'desc' }).map((r) => r.key)).toEqual(['t10', 't9', 'T2']);
    expect(filterRows(rows, ' VA:VIR').length).toBe(2);
    expect(nextSort(null, 'name')).toEqual({ column: 'name', direction: 'asc' });
    expect(nextSort({ column: 'name', direction: 'asc' }, 'name')).toEqual({ column: 'name', direction: 'desc' });
    expect(nextSort({ column: 'name', direction: 'desc' }, 'name')).toBeNull();
  });

  it.each([
    ['bacnet_ip', null, 'devices'],
    ['tcp', 'group_VA', 'group_VA'],
    ['tcp', 'root', 'all'],
    ['tcp', 'gone', 'all'],
  ])('%s with stored node %s opens on %s', (comm, stored, want) => expect(initialNode(buildTree(comm), stored, comm)?.id).toBe(want));
});

describe('tag body', () => {
  const stored = {
    id: 'T1', name: 'old', type: 'AI', alias: 'al', mobile_expose: true, address: '30001', unit: '°C', scale: 0.1, deadband: 0.5,
    description: 'note', value: '21.5', comment: null, range_min: '10', range_max: '90', off_label: 'off', on_label: 'on',
    priority: '8', ai_anomaly: true, data_type: 'Float32', comm_port: 'COM2', read_expr: 'x*2', write_expr: 'x/2', bems_category: 'lighting',
  };

  it('sends every stored column as PUT reads it, with only the changes replaced', () => {
    expect(editedBody(stored, { name: 'new' })).toEqual({
      name: 'new', type: 'AI', address: '30001', unit: '°C', description: 'note', alias: 'al', mobileExpose: true, scale: 0.1,
      deadband: 0.5, range_min: '10', range_max: '90', off_label: 'off', on_label: 'on', priority: '8', ai_anomaly: true,
      data_type: 'Float32', comm_port: 'COM2', read_expr: 'x*2', write_expr: 'x/2', bems_category: 'lighting', value: '21.5',
    });
  });

  it.each([
    [{ mobile_expose: 0 }, { mobileExpose: false }],
    [{ mobileExpose: false }, { mobileExpose: false }],
    [{}, { mobileExpose: true, priority: '16', data_type: 'Int16', scale: null, deadband: 0, value: '0' }],
    [{ range_min: 10, rangeMax: 5 }, { range_min: '10', range_max: '5' }],
    [{ priority: 8, scale: '0.01', deadband: '2' }, { priority: '8', scale: 0.01, deadband: 2 }],
    [{ ai_anomaly: 'true', aiAnomaly: false }, { ai_anomaly: true }],
    [{ description: '', comment: 'from comment' }, { description: 'from comment' }],
    [{ scale: '' }, { scale: null }],
  ])('a stored %j goes out as %j', (record, want) => expect(tagBody(storedFields(record))).toMatchObject(want));

  it('leaves out a range never set', () => {
    const body = tagBody(storedFields({ id: 'x' }), 'x');
    expect(body.key).toBe('x');
    expect('range_min' in body || 'range_max' in body).toBe(false);
  });

  it('routes single tags through the item path with the key encoded', async () => {
    expect(tagItemRoute('all')).toBe('/tags/item/all');
    expect(tagItemRoute('a/b %')).toBe('/tags/item/a%2Fb%20%25');
    const calls: string[] = [];
    const api = tagsApi({
      get: async (p) => (calls.push('GET ' + p), {}) as never,
      post: async (p) => (calls.push('POST ' + p), {}) as never,
      put: async (p) => (calls.push('PUT ' + p), {}) as never,
      delete: async (p) => (calls.push('DELETE ' + p), {}) as never,
    });
    await api.remove('all');
    await api.save('all', {});
    await api.removeAll();
    await api.list();
    expect(calls).toEqual(['DELETE /tags/item/all', 'PUT /tags/item/all', 'DELETE /tags/all', 'GET /tags?all=true']);
  });
});

describe('scale arrows', () => {
  it.each([
    ['', 'up', '10'],
    ['', 'down', '0.1'],
    ['0.001', 'down', '0.0001'],
    ['0.1', 'up', '1'],
    ['0.00001', 'down', '0'],
    ['x', 'up', 'x'],
  ] as const)('%j %s gives %s', (from, dir, want) => expect(stepScale(from, dir)).toBe(want));
});

describe('selection', () => {
  const order = ['a', 'b', 'c', 'd', 'e'];
  const run = (actions: Parameters<typeof selectionReducer>[1][], start: SelectionState = kNoSelection) =>
    [...actions.reduce(selectionReducer, start).selected].sort();

  it.each([
    ['plain press', [{ type: 'press', key: 'b', order }], ['b']],
    ['shift range from the anchor', [{ type: 'press', key: 'b', order }, { type: 'release' }, { type: 'press', key: 'd', order, shift: true }], ['b', 'c', 'd']],
    ['ctrl toggles', [{ type: 'press', key: 'b', order }, { type: 'press', key: 'd', order, ctrl: true }, { type: 'press', key: 'b', order, ctrl: true }], ['d']],
    ['right press deselects', [{ type: 'setAll', keys: order, on: true }, { type: 'press', key: 'c', order, right: true }], ['a', 'b', 'd', 'e']],
    ['plain press keeps pending rows', [{ type: 'setAll', keys: ['a', 'c'], on: true }, { type: 'press', key: 'e', order, pending: new Set(['c']) }], ['c', 'e']],
    ['drag sets rows to the first row state', [{ type: 'press', key: 'a', order }, { type: 'enter', key: 'b' }, { type: 'enter', key: 'c' }, { type: 'release' }, { type: 'enter', key: 'd' }], ['a', 'b', 'c']],
    ['drag from a deselected box clears', [{ type: 'setAll', keys: order, on: true }, { type: 'press', key: 'b', order, onBox: true }, { type: 'enter', key: 'c' }, { type: 'release' }], ['a', 'd', 'e']],
    ['double-click selects', [{ type: 'doubleClick', key: 'e' }], ['e']],
    ['header box clears the shown rows', [{ type: 'setAll', keys: order, on: true }, { type: 'setAll', keys: ['a', 'b'], on: false }], ['c', 'd', 'e']],
  ] as const)('%s', (_name, actions, want) => expect(run(actions as never)).toEqual(want));
});

describe('applyTagEdits', () => {
  const tag = (key: string, name: string, type = 'VA', raw: Record<string, unknown> = {}): EditableTag => ({
    key, name, type, group: type, raw: { id: key, name, type, ...raw },
  });
  const listed = [tag('k1', 'A'), tag('k2', 'B'), tag('k3', 'C', 'AI', { scale: 0.1, comm_port: 'COM3' })];
  const tags = new Map(listed.map((t) => [t.key, t]));
  const names = new Map(listed.map((t) => [t.key, t.name]));
  const edits = (n: [string, string][] = [], s: [string, string][] = [], t: [string, string][] = []): PendingEdits => ({
    names: new Map(n), scales: new Map(s), types: new Map(t),
  });

  it.each([
    ['a swap of two names', edits([['k1', 'B'], ['k2', 'A']]), ['k1', 'k2']],
    ['an unchanged name and scale', edits([['k1', 'A']], [['k3', '0.1']]), []],
    ['a scale only', edits([], [['k3', '']]), ['k3']],
    ['a kind only', edits([], [], [['k2', 'VD']]), ['k2']],
  ])('%s is accepted', (_name, pending, want) => {
    const plan = planTagEdits(tags, names, pending, text);
    expect('saves' in plan && plan.saves.map((s) => s.key)).toEqual(want);
  });

  it.each([
    ['an empty name', edits([['k1', ' ']]), '태그 이름은 비워둘 수 없습니다.'],
    ['a name twice in the batch', edits([['k1', 'Z'], ['k2', 'Z']]), '수정 중인 태그 목록 내에 중복된 이름이 있습니다: Z\n(태그 ID: k1, k2)'],
    ['a name another tag keeps', edits([['k1', 'C']]), "태그 이름 중복 오류: 'C'\n동일한 이름을 가진 태그(태그 ID: k3)가 이미 존재합니다."],
  ])('%s is refused', (_name, pending, want) => expect(planTagEdits(tags, names, pending, text)).toEqual({ error: want }));

  it('sends the stored fields with the new name, kind and scale', () => {
    const plan = planTagEdits(tags, names, edits([['k3', 'C2']], [['k3', '']], [['k3', 'AO']]), text);
    expect('saves' in plan && plan.saves[0]!.body).toMatchObject({ name: 'C2', type: 'AO', scale: null, comm_port: 'COM3' });
  });

  it('stops at the first failed save and keeps those before it', async () => {
    const saved: string[] = [];
    const outcome = await runTagSaves(
      [{ key: 'k1', body: {} }, { key: 'k2', body: {} }, { key: 'k3', body: {} }],
      async (key) => (saved.push(key), key === 'k2' ? { status: 'error', message: 'locked' } : { status: 'success' }),
      text,
    );
    expect(saved).toEqual(['k1', 'k2']);
    expect(outcome).toEqual({ written: ['k1'], failed: true, message: '이름 수정 실패: locked' });
    expect(await runTagSaves([], async () => ({ status: 'success' }), text)).toEqual({ written: [], failed: false, message: '변경된 태그가 없습니다.' });
  });
});
