import { describe, expect, it } from 'vitest';

import { canvasLook, mergeCanvasSettings, targetPageRows } from '../../../../src/screens/systemSettings/rules/canvasSettings';
import { hoursOnOperationMode, idleMinutesFrom, intervalSecondsFrom, refreshHoursFrom } from '../../../../src/screens/systemSettings/rules/fields';
import { kModuleRows, toggleModule } from '../../../../src/screens/systemSettings/rules/modules';
import type { SettingsStore } from '../../../../src/settings/useSettingsStore';

describe('number fields', () => {
  const tables: Array<[string, (entry: unknown) => number, Array<[string, number]>]> = [
    ['refresh hours', refreshHoursFrom, [['5', 5], ['0', 1], ['-3', 1], ['30', 24], ['', 3], ['abc', 3], ['2.5', 2.5]]],
    ['idle minutes', idleMinutesFrom, [['1', 1], ['0', 1], ['', 10], ['x', 10], ['90', 90], ['7.9', 7]]],
    ['interval seconds', intervalSecondsFrom, [['5', 5], ['2', 5], ['', 60], ['x', 60], ['300', 300]]],
  ];
  it.each(tables)('%s', (_name, rule, cases) => {
    for (const [entry, want] of cases) expect(rule(entry), entry).toBe(want);
  });

  it.each([
    [true, '', 0, 3],
    [true, '', -1, 3],
    [true, '', 5, undefined],
    [true, '03:00', 0, undefined],
    [false, '', 0, undefined],
  ])('operation mode on=%s, time %j, hours %j -> hours %j', (on, time, hours, want) => expect(hoursOnOperationMode(on, time, hours)).toBe(want));
});

describe('module switches', () => {
  const fake = () => {
    const state: Record<string, boolean> = {};
    const store = new Proxy(state, {
      get: (target, key: string) => (key.startsWith('toggle') ? () => undefined : (target[key] ?? false)),
    }) as unknown as SettingsStore;
    return { state, store };
  };

  it.each(kModuleRows.map((row) => [row.label, row] as const))('%s toasts by the state it turns to', (_label, row) => {
    const { state, store } = fake();
    state[row.setting] = false;
    const on = toggleModule(store, row);
    state[row.setting] = true;
    const off = toggleModule(store, row);
    if (row.setting === 'isAiAssistantEnabled') {
      expect([on, off]).toEqual([undefined, undefined]);
    } else {
      expect(on).toMatchObject({ type: 'success', message: `${row.label}On`, detail: `${row.label}OnDetail` });
      expect(off).toMatchObject({ type: 'info', message: `${row.label}Off`, detail: `${row.label}OffDetail` });
    }
  });
});

describe('canvas settings', () => {
  it.each([
    [{}, 'light', { bgColor: '#f1f5f9', showGrid: true, gridColor: '#000000' }],
    [{}, 'dark', { bgColor: '#1e293b', showGrid: true, gridColor: '#ffffff' }],
    [{ bgColor: 'transparent', showGrid: false }, 'light', { bgColor: '#f1f5f9', showGrid: false, gridColor: '#000000' }],
    [{ bgColor: '#123456', gridColor: '#abcdef', showGrid: true }, 'dark', { bgColor: '#123456', showGrid: true, gridColor: '#abcdef' }],
  ])('%j in %s', (canvasSettings, theme, want) => expect(canvasLook({ id: 'p', canvasSettings }, theme)).toEqual(want));

  it('merges into the active page only, keeping its other fields; undefined removes a field', () => {
    const pages = [
      { id: 'p1', canvasSettings: { basePrefix: 'AHU', bgColor: '#111111' }, extra: 1 },
      { id: 'p2', canvasSettings: { bgColor: '#222222' } },
    ];
    const once = mergeCanvasSettings(pages, 'p1', { gridColor: '#ff0000', showGrid: false });
    expect(once[0]).toEqual({ id: 'p1', extra: 1, canvasSettings: { basePrefix: 'AHU', bgColor: '#111111', gridColor: '#ff0000', showGrid: false } });
    expect(once[1]).toBe(pages[1]);
    expect(mergeCanvasSettings(once, 'p1', { bgColor: undefined })[0]!.canvasSettings).toEqual({ basePrefix: 'AHU', gridColor: '#ff0000', showGrid: false });
    expect(mergeCanvasSettings([{ id: 'p3' }], 'p3', { bgColor: '#333333' })[0]!.canvasSettings).toEqual({ bgColor: '#333333' });
  });

  it('lists rotation targets as top-level pages each followed by their children, folders without a box', () => {
    const rows = targetPageRows([
      { id: 'c1', name: 'Child 1', parentId: 'a' },
      { id: 'a', name: 'A' },
      { id: 'f', name: 'Folder', isFolder: true },
      { id: 'b', name: 'B', parentId: 'f' },
      { id: 'o', name: 'Orphan', parentId: 'gone' },
      { id: 'g', name: 'Grandchild', parentId: 'c1' },
    ]);
    expect(rows.map((r) => [r.id, r.depth])).toEqual([
      ['a', 0],
      ['c1', 1],
      ['g', 2],
      ['b', 0],
      ['o', 0],
    ]);
  });
});
