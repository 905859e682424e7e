import { describe, expect, it } from 'vitest';

import {
  keepUndrawn,
  labelBase,
  nextLabel,
  nextName,
  parseCanvasSize,
  parseTemplate,
  pastedBase,
  saveComponentSettings,
  setPageTitle,
  shownComponents,
  templateFileName,
  templateNameFromPath,
  templateText,
  TemplateError,
  writeComponents,
  type PageRecord,
} from '../../../../src/canvas/model';
import { createProjectStore } from '../../../../src/session/project/projectStore';

describe('page setup size', () => {
  it.each([
    ['1920 x 1080', { ok: true, width: 1920, height: 1080 }],
    ['1024*768', { ok: true, width: 1024, height: 768 }],
    ['1280,720', { ok: true, width: 1280, height: 720 }],
    ['1600×900', { ok: true, width: 1600, height: 900 }],
    ['800', { ok: true, width: 800, height: 800 }],
    ['300x200', { ok: false }],
    ['300 x 200', { ok: false }],
    ['320 x 239', { ok: false }],
    ['320 x 240', { ok: true, width: 320, height: 240 }],
    ['abc', { ok: false }],
    ['1024 x abc', { ok: false }],
    ['', { ok: false }],
  ])('%j', (text, want) => {
    expect(parseCanvasSize(text)).toEqual(want);
  });
});

describe('label numbering', () => {
  it.each([
    [pastedBase('Pump3'), ['Pump', 'Pump2', 'Pump3'], 'Pump4'],
    [pastedBase('Pump (Copy)'), ['Pump'], 'Pump2'],
    [pastedBase('Fan2 (dup)'), ['fan', 'FAN5'], 'Fan6'],
    ['Chiller', [], 'Chiller'],
    ['Chiller', ['Chiller'], 'Chiller2'],
    ['Chiller', ['ChillerPlant'], 'Chiller'],
  ])('%s among %j is %s', (base, labels, want) => {
    expect(nextLabel(base, labels)).toBe(want);
  });

  it('names count base_2, base_3', () => {
    expect(nextName('Pump', [])).toBe('Pump');
    expect(nextName('Pump', ['Pump'])).toBe('Pump_2');
    expect(nextName('Pump', ['Pump', 'pump_4', 'Pump3'])).toBe('Pump_5');
  });

  it('a type is labelled by its name in the dictionary without the note in parentheses, else by itself', () => {
    const texts: Record<string, string> = { 'palette.boiler': '보일러', 'symbol.Boiler': '보일러 (난방/급탕)', 'symbol.SettingButton': '설정버튼', 'symbol.Pump': '펌프' };
    const t = (key: string) => texts[key] ?? key;
    expect(['Boiler', 'SettingButton', 'Pump', 'Unnamed'].map((type) => labelBase(type, t))).toEqual(['보일러', '설정버튼', '펌프', 'Unnamed']);
  });
});

describe('saving component settings', () => {
  const pages = (components: unknown[]): PageRecord[] => [{ id: 'p', name: 'P', components }];
  const saved = (list: PageRecord[], id: string) => (list[0]!.components as Array<{ id: string; label?: string }>).find((c) => c.id === id)!;

  it('a third Pump beside Pump and Pump2 becomes Pump3, a Text keeps its label', () => {
    const list = pages([
      { id: 'a', type: 'Pump', label: 'Pump' },
      { id: 'b', type: 'Pump', label: 'Pump2' },
      { id: 'c', type: 'Pump' },
      { id: 't1', type: 'Text', label: 'Note' },
      { id: 't2', type: 'Text', label: 'Other' },
    ]);
    expect(saved(saveComponentSettings(list, 'p', { id: 'c', type: 'Pump', label: 'Pump' }), 'c').label).toBe('Pump3');
    expect(saved(saveComponentSettings(list, 'p', { id: 't2', type: 'Text', label: 'Note' }), 't2').label).toBe('Note');
    expect(saved(saveComponentSettings(list, 'p', { id: 'b', type: 'Pump', label: 'Pump2' }), 'b').label).toBe('Pump2');
  });

  it('on an instance page the edit lands in the source page, undrawn records in place', () => {
    const list: PageRecord[] = [
      { id: 'src', name: 'S', components: [{ id: 'a', type: 'Pump', label: 'Pump' }, { id: 7, label: 'old' }, { id: 'b', type: 'Fan' }] },
      { id: 'inst', name: 'I', components: [], canvasSettings: { sourcePageId: 'src', fixedPrefix: 'AHU_2F' } },
    ];
    const next = saveComponentSettings(list, 'inst', { id: 'b', type: 'Fan', label: 'Supply', tags: { sts: 'X' } });
    expect(next[0]!.components).toEqual([{ id: 'a', type: 'Pump', label: 'Pump' }, { id: 7, label: 'old' }, { id: 'b', type: 'Fan', label: 'Supply', tags: { sts: 'X' } }]);
    expect(next[1]).toBe(list[1]);
  });
});

describe('template binding', () => {
  const list: PageRecord[] = [
    { id: 'src', name: 'S', components: [{ id: 's1', type: 'Pump' }] },
    { id: 'inst', name: 'I', components: [{ id: 'own', type: 'Text' }], canvasSettings: { sourcePageId: 'src' } },
    { id: 'lost', name: 'L', components: [{ id: 'l1', type: 'Text' }], canvasSettings: { sourcePageId: 'gone' } },
    { id: 'm1', name: 'M1', components: [{ id: 'x', type: 'Fan' }], canvasSettings: { sourcePageId: 'm2' } },
    { id: 'm2', name: 'M2', components: [{ id: 'y', type: 'Fan' }], canvasSettings: { sourcePageId: 'm1' } },
  ];
  it.each([
    ['src', ['s1']],
    ['inst', ['s1']],
    ['lost', ['l1']],
    ['m1', ['y']],
    ['m2', ['x']],
  ])('%s shows %j', (id, want) => {
    expect(shownComponents(list, id).map((c) => (c as { id: string }).id)).toEqual(want);
  });

  it('the writer puts the list back where it came from and shares the rest', () => {
    const next = writeComponents(list, 'inst', [{ id: 's1', type: 'Pump', x: 10 }]);
    expect(next[0]!.components).toEqual([{ id: 's1', type: 'Pump', x: 10 }]);
    expect(next[1]).toBe(list[1]);
    expect(list[0]!.components).toEqual([{ id: 's1', type: 'Pump' }]);
  });

  it('undrawn records keep their place after the record they followed', () => {
    const stored = [{ id: 1 }, { id: 'a', type: 'T' }, { type: 'T' }, { id: 'b', type: 'T' }, { id: 'c', type: 'T' }, 'junk'];
    expect(keepUndrawn(stored, [{ id: 'c', type: 'T' }, { id: 'a', type: 'T' }])).toEqual([{ id: 1 }, { id: 'c', type: 'T' }, 'junk', { id: 'a', type: 'T' }, { type: 'T' }]);
  });

  it('the title edit sets the title text and the page name', () => {
    const titled: PageRecord[] = [{ id: 'p', name: 'Old', components: [{ id: 't', type: 'PageTitle', text: 'Old' }] }];
    const next = setPageTitle(titled, 'p', '  New  ')!;
    expect(next[0]).toEqual({ id: 'p', name: 'New', components: [{ id: 't', type: 'PageTitle', text: 'New' }] });
    expect(setPageTitle(titled, 'p', ' ')).toBeNull();
  });
});

describe('template files', () => {
  it.each([
    ['AHU 1/2: Main*?', 'AHU 1_2_ Main__.sgx'],
    ['a\\b"c<d>e|f', 'a_b_c_d_e_f.sgx'],
    ['보일러실', '보일러실.sgx'],
  ])('%s is saved as %s', (name, want) => {
    expect(templateFileName(name)).toBe(want);
  });

  it('an exported page reads back', () => {
    const text = templateText({ id: 'p', name: 'Plant', components: [{ id: 'a', type: 'Pump' }], canvasSettings: { basePrefix: 'AHU' } });
    expect(text).toBe(JSON.stringify({ version: '1.0', type: 'scada_template', name: 'Plant', components: [{ id: 'a', type: 'Pump' }], canvasSettings: { basePrefix: 'AHU' } }, null, 2));
    expect(parseTemplate(text, 'file')).toEqual({ name: 'Plant', components: [{ id: 'a', type: 'Pump' }] });
  });

  it('a bare array is named after its file; other shapes are refused', () => {
    expect(parseTemplate('[{"id":"a","type":"Pump"}]', templateNameFromPath('/tmp/x/Boiler Room.sgx'))).toEqual({ name: 'Boiler Room', components: [{ id: 'a', type: 'Pump' }] });
    expect(() => parseTemplate('{"name":"x"}', 'f')).toThrow(TemplateError);
    expect(() => parseTemplate('{oops', 'f')).toThrow(SyntaxError);
  });
});

describe('undo history', () => {
  it('keeps 30 lists, coalesces continuous edits within 800 ms, and redoes', () => {
    let now = 0;
    const store = createProjectStore(() => now);
    const set = (n: number) => store.getState().setPages([{ id: String(n), name: '', components: [] }]);
    const current = () => store.getState().pages[0]!.id;
    set(0);
    for (let i = 1; i <= 35; i++) {
      store.getState().pushUndo();
      set(i);
    }
    expect(store.getState().history.undo).toHaveLength(30);
    expect(store.getState().history.undo[0]![0]!.id).toBe('5');

    store.getState().clearHistory();
    set(100);
    for (const [t, n] of [[1000, 101], [1500, 102], [2300, 103], [3200, 104]] as const) {
      now = t;
      store.getState().pushUndo(true);
      set(n);
    }
    // 1000, 1500 and 2300 are one run (gaps 500 and 800); 3200 is 900 after it.
    expect(store.getState().history.undo.map((l) => l[0]!.id)).toEqual(['100', '103']);
    expect(store.getState().undo()).toBe(true);
    expect(current()).toBe('103');
    expect(store.getState().undo()).toBe(true);
    expect(current()).toBe('100');
    expect(store.getState().undo()).toBe(false);
    expect(store.getState().redo()).toBe(true);
    expect(current()).toBe('103');
    // Undo ends the run: the next continuous edit is a step of its own.
    now = 3300;
    store.getState().pushUndo(true);
    set(105);
    expect(store.getState().history.redo).toEqual([]);
    expect(store.getState().history.undo.map((l) => l[0]!.id)).toEqual(['100', '103']);
  });
});
