import { describe, expect, it } from 'vitest';

import { saveComponentSettings, savedLabel, type ComponentRecord, type PageRecord } from '../../../../src/canvas/model';
import { ko } from '../../../../src/i18n/ko/index';
import { en } from '../../../../src/i18n/en/index';
import { getPath, writeField, type FieldSpec } from '../../../../src/screens/properties/rules/fieldSpec';
import { addFrames, kMaxFrames } from '../../../../src/screens/properties/rules/frames';
import { optionKeys, withOption } from '../../../../src/canvas/model/nativeDashboards';
import { nativeComponentOf } from '../../../../src/screens/properties/rules/nativePage';
import { numericInput } from '../../../../src/screens/properties/rules/numericField';
import { applyPicked, currentPicked, kComboRole, pickerSetup, tagDisplay } from '../../../../src/screens/properties/rules/pickerRoles';
import { previewTags, showsOnOff, zoomIn, zoomOut } from '../../../../src/screens/properties/rules/preview';
import { actionValueMode, addableRoles, addRole, removeRole, roleList, withActionValueMode } from '../../../../src/screens/properties/rules/roleList';
import { styleSections } from '../../../../src/screens/properties/rules/styleSections';
import { resizeTable, tableConfig } from '../../../../src/screens/properties/rules/tableConfig';
import { firstTab, shownName, tabCaptionKey, tabsFor, titleKind } from '../../../../src/screens/properties/rules/tabs';
import { makeWorkingCopy } from '../../../../src/screens/properties/rules/workingCopy';

const comp = (type: string, extra: Partial<ComponentRecord> = {}): ComponentRecord => ({ id: 'c', type, ...extra });

describe('working copy', () => {
  it.each([
    ['a Button with only fill takes it as its background', comp('Button', { fill: '#ff0000' }), { backgroundColor: '#ff0000', textColor: '#ff0000' }],
    ['a Button with colour only', comp('Button', { color: '#00ff00' }), { backgroundColor: '#00ff00', strokeColor: '#00ff00', textColor: '#00ff00' }],
    ['a bare Button gets the blue', comp('Button'), { backgroundColor: '#3b82f6' }],
    ['a SettingButton with fill', comp('SettingButton', { fill: '#123456' }), { backgroundColor: '#123456', textColor: '#123456' }],
    ['a Pump takes no background from fill', comp('Pump', { fill: '#111111' }), { textColor: '#111111' }],
    ['top-level font size', comp('Text', { fontSize: 22 }), { fontSize: 22 }],
    ['an own style wins', comp('Button', { fill: '#ff0000', style: { backgroundColor: '#000000' } }), { backgroundColor: '#000000', textColor: '#ff0000' }],
  ])('%s', (_, record, style) => {
    const copy = makeWorkingCopy(record);
    expect(copy.style).toEqual(style);
    expect(copy.tags).toEqual({});
    expect(copy.alarms).toEqual({});
    expect(copy.animations).toEqual({});
  });

  it('the copy is not the record: editing it leaves the record alone', () => {
    const record = comp('Pump', { tags: { sts: 'a' }, style: { strokeColor: '#000' } });
    const copy = makeWorkingCopy(record);
    copy.tags!.sts = 'b';
    (copy.style as Record<string, unknown>).strokeColor = '#fff';
    expect(record).toEqual(comp('Pump', { tags: { sts: 'a' }, style: { strokeColor: '#000' } }));
  });

  it('a Button with only fill is saved with it in style.backgroundColor', () => {
    const pages: PageRecord[] = [{ id: 'p', name: 'P', components: [comp('Button', { fill: '#ff0000' })] }];
    const saved = (saveComponentSettings(pages, 'p', makeWorkingCopy(pages[0]!.components![0] as ComponentRecord))[0]!.components![0] as ComponentRecord).style;
    expect(saved?.backgroundColor).toBe('#ff0000');
  });
});

describe('tabs by family', () => {
  it.each([
    ['PipeH', ['style'], 'style'],
    ['Pipe', ['style'], 'style'],
    ['PipeHeatingCoil', ['tag', 'behavior', 'style'], 'tag'],
    ['NavButtonDark', ['style'], 'style'],
    ['Casing2D', ['style'], 'style'],
    ['Casing2DDark', ['style'], 'style'],
    ['PageTitle', ['behavior', 'style'], 'style'],
    ['Text', ['behavior', 'style'], 'style'],
    ['ShapeRect', ['behavior', 'style'], 'style'],
    ['Polyline', ['behavior', 'style'], 'style'],
    ['DashboardCard', ['behavior', 'style'], 'style'],
    ['ValueBox', ['valuebox', 'behavior'], 'valuebox'],
    ['Table', ['table', 'style'], 'table'],
    ['Pump', ['tag', 'behavior', 'style'], 'tag'],
    ['ToggleSwitch', ['tag', 'behavior', 'style'], 'tag'],
  ])('%s', (type, tabs, first) => {
    expect(tabsFor(type)).toEqual(tabs);
    expect(firstTab(type)).toBe(first);
  });

  it('captions, the schedule button its own', () => {
    expect(['tag', 'behavior', 'valuebox', 'table', 'style'].map((tab) => ko[tabCaptionKey(tab as never, 'Pump')])).toEqual([
      '데이터 연동',
      '동작 & 고급',
      '태그 값 설정',
      '표(Table) 설정',
      '스타일 설정',
    ]);
    expect(ko[tabCaptionKey('tag', 'ScheduleButton')]).toBe('스케줄 설정');
  });

  it.each([
    [comp('SettingButton'), '설정버튼'],
    [comp('Image', { src: '/img/CoolingTowerIsometric.png' }), 'CoolingTowerIsometric (Legacy)'],
    [comp('Image', { src: '/img/AbsorptionChillerIsometric.webp' }), 'AbsorptionChillerIsometric (Legacy)'],
    [comp('Image', { src: 'data:image/svg+xml;base64,AAAA' }), 'SVG'],
    [comp('Image', { src: 'data:image/png;base64,AAAA' }), 'Image'],
    [comp('Pump'), 'Pump'],
  ])('title kind of %j', (record, kind) => expect(titleKind(record, (key) => ko[key] ?? key)).toBe(kind));

  it.each([
    [comp('Pump', { name: 'P-1', label: 'Pump3' }), 'P-1'],
    [comp('Pump', { label: 'Pump3' }), 'Pump3'],
    [comp('Pump'), 'Pump'],
  ])('name field of %j', (record, shown) => expect(shownName(record)).toBe(shown));
});

describe('tag picker roles', () => {
  it.each([
    [kComboRole, ['AO', 'BO', 'VA', 'VD', 'AD', 'BD'], ['BO', 'BD'], '명령/값 태그'],
    ['action', ['BO', 'VD', 'BD', 'AO', 'VA', 'AD'], ['BO', 'BD'], '명령태그'],
    ['val', ['AI', 'AO', 'VA', 'AD'], ['AI', 'AO', 'AD'], '아날로그 태그'],
    ['y2', ['AI', 'AO', 'VA', 'AD'], ['AI', 'AO', 'AD'], '아날로그 태그'],
    ['temp', ['AI', 'AO', 'VA', 'AD'], ['AI', 'AO', 'AD'], '온도태그'],
    ['lvl', ['AI', 'AO', 'VA', 'AD'], ['AI', 'AO', 'AD'], '수위태그'],
    ['sts', ['BI', 'BD', 'VD', 'AI', 'AD', 'VA'], ['BI', 'BD'], '상태태그'],
    ['sts5', ['BI', 'BD', 'VD', 'AI', 'AD', 'VA'], ['BI', 'BD'], '상태태그'],
    ['alarm', ['BI', 'BD', 'VD', 'AI', 'AD', 'VA'], ['BI', 'BD'], '상태태그'],
    ['marker_2', undefined, undefined, '마커태그'],
    ['val3', undefined, undefined, '컴포넌트설정'],
    ['custom_1', undefined, undefined, '컴포넌트설정'],
  ])('%s', (role, filterTypes, defaultGroups, title) => {
    const { titleKey, ...rest } = pickerSetup(role);
    expect([rest, ko[titleKey]]).toEqual([{ filterTypes, defaultGroups }, title]);
  });

  const pump1 = { id: 'P1_RUN', name: 'Pump 1 Run', type: 'BO' };
  it.each([
    ['the combined field of a switch', comp('ToggleSwitch', { tags: { sts: 'old' } }), kComboRole, { tags: { sts: null, action: 'P1_RUN', val: 'P1_RUN' }, toastOn: 'Pump 1 Run ON', toastOff: 'Pump 1 Run OFF' }],
    ['the action role', comp('Button', { tags: {} }), 'action', { tags: { action: 'P1_RUN' }, toastOn: 'Pump 1 Run ON', toastOff: 'Pump 1 Run OFF' }],
    ['another role', comp('Pump', { tags: {} }), 'sts', { tags: { sts: 'P1_RUN' } }],
    [
      'a table cell',
      comp('Table', { tags: {}, config: { cells: { '1_2': { value: 'x' } } } }),
      'table_cell_1_2',
      { tags: {}, config: { cells: { '1_2': { value: 'x', tagId: 'P1_RUN' } } } },
    ],
    ['a marker', comp('BuildingMinimap', { tags: {}, markers: [{ id: 'm0' }, { id: 'm1' }] }), 'marker_1', { tags: {}, markers: [{ id: 'm0' }, { id: 'm1', tagSts: 'P1_RUN' }] }],
  ])('%s', (_, record, role, changed) => {
    const { id, type, ...rest } = applyPicked(record, role, pump1.id, pump1);
    expect({ id, type }).toEqual({ id: 'c', type: record.type });
    expect(rest).toEqual({ ...Object.fromEntries(Object.entries(record).filter(([k]) => k !== 'id' && k !== 'type')), ...changed });
  });

  it('a tag without a name sets no notifications; the picker opens on the bound id', () => {
    const next = applyPicked(comp('ToggleSwitch', { tags: {} }), kComboRole, 'X', { id: 'X' });
    expect(next.toastOn).toBeUndefined();
    expect(currentPicked(next, kComboRole)).toBe('X');
    expect(currentPicked(comp('Table', { config: { cells: { '0_0': { tagId: 'T' } } } }), 'table_cell_0_0')).toBe('T');
  });

  it.each([
    ['AI.x', 'x of type AI by key', { AI: { 'AI.x': { id: 'AI.x', name: 'Dotted' } } }, 'Dotted'],
    ['k1', 'by key', { AI: { k1: { id: 'other', key: 'k1', name: 'Keyed' } } }, 'Keyed'],
    ['gone', 'missing: the id', { AI: {} }, 'gone'],
    ['noname', 'no name: the id', { AI: { noname: { id: 'noname' } } }, 'noname'],
  ])('tag display of %s (%s)', (id, _, map, shown) => expect(tagDisplay(id, map)).toBe(shown));
});

describe('generic role list', () => {
  it.each([
    ['a Pump: its default roles', comp('Pump'), ['sts', 'val', 'alarm']],
    ['a Boiler', comp('Boiler'), ['sts', 'temp']],
    ['a dual water tank', comp('WaterTank3D', { tankMode: 'dual' }), ['val', 'val2']],
    ['a single water tank', comp('WaterTank', { tankMode: 'single' }), ['val']],
    ['customTags win, bound roles join', comp('Pump', { customTags: ['temp'], tags: { sts2: 'X', actionValue: '1' } }), ['temp', 'sts2']],
    ['an unknown type: sts', comp('Fancy'), ['sts']],
    ['a text: its value role', comp('Text'), ['val']],
    ['an image: nothing', comp('Image'), []],
    ['a switch without split tags hides sts, val and action', comp('ToggleSwitch', { tags: { sts: 'a', val: 'b', alarm: 'c' } }), ['alarm']],
    ['a switch with split tags keeps them', comp('ToggleSwitch', { useSplitTags: true, tags: { sts: 'a' } }), ['sts']],
  ])('%s', (_, record, roles) => expect(roleList(record)).toEqual(roles));

  it('removing a role takes it out of the list and deletes its binding', () => {
    const record = comp('Pump', { tags: { sts: 'S', val: 'V', alarm: 'A' } });
    const removed = removeRole(record, 'val');
    expect(removed.tags).toEqual({ sts: 'S', alarm: 'A' });
    expect(removed.customTags).toEqual(['sts', 'alarm']);
    expect(roleList(removed)).toEqual(['sts', 'alarm']);
    const pages: PageRecord[] = [{ id: 'p', name: 'P', components: [record] }];
    const stored = saveComponentSettings(pages, 'p', removed)[0]!.components![0] as ComponentRecord;
    expect(stored.tags).toEqual({ sts: 'S', alarm: 'A' });
  });

  it('the adder offers the missing roles in its order and appends the choice', () => {
    const record = comp('Pump', { customTags: ['sts', 'alarm', 'val'] });
    expect(addableRoles(record)).toEqual(['temp', 'lvl', 'action', 'sts2', 'sts3', 'sts4', 'sts5', 'sts6', 'val2', 'val3', 'alarm2', 'alarm3', 'custom_1', 'custom_2', 'custom_3']);
    expect(addRole(record, 'custom_2').customTags).toEqual(['sts', 'alarm', 'val', 'custom_2']);
    // The combined field covers these for a switch.
    expect(addableRoles(comp('ToggleSwitch')).slice(0, 4)).toEqual(['alarm', 'temp', 'lvl', 'sts2']);
  });

  it.each([
    [{ actionValueMode: 'custom', actionValue: '1' }, 'custom'],
    [{ actionValue: '0' }, '0'],
    [{ actionValue: 0 }, '0'],
    [{ actionValue: '1' }, '1'],
    [{ actionValue: 1 }, '1'],
    [{ actionValue: '' }, 'toggle'],
    [{}, 'toggle'],
    [undefined, 'toggle'],
    [{ actionValue: '42' }, 'custom'],
    [{ actionValueMode: 'bogus', actionValue: 1 }, '1'],
  ])('actionValueMode of %j is %s', (tags, mode) => expect(actionValueMode(tags)).toBe(mode));

  it.each([
    ['toggle', undefined, { actionValueMode: 'toggle', actionValue: '' }],
    ['1', undefined, { actionValueMode: '1', actionValue: '1' }],
    ['custom', '55', { actionValueMode: 'custom', actionValue: '55' }],
  ] as const)('mode %s stores its pair', (mode, value, stored) => expect(withActionValueMode({ action: 'A' }, mode, value)).toEqual({ action: 'A', ...stored }));
});

describe('label rule on save', () => {
  const others = [comp('Pump', { id: 'a', label: 'Pump' }), comp('Pump', { id: 'b', label: 'Pump2' }), comp('Valve', { id: 'v', label: 'V7x' }), comp('Fan', { id: 'f' }), comp('Pump', { id: 'h', label: 'PumpHouse9' })];
  it.each<[string, ComponentRecord, string]>([
    ['a free label stays', comp('Pump', { label: 'P-100' }), 'P-100'],
    ['a taken label gets one more than the largest', comp('Pump', { label: 'Pump' }), 'Pump3'],
    ['trailing digits are the number', comp('Pump', { label: 'Pump2' }), 'Pump3'],
    ['without a label the type shows', comp('Fan'), 'Fan2'],
    ['a label equal to the base counts 1', comp('Valve', { label: 'V7x' }), 'V7x2'],
    ['other continuations are ignored', comp('Pump', { id: 'n', label: 'Pump' }), 'Pump3'],
    ...['DashboardCard', 'Text', 'Label', 'Title', 'SymbolText', 'ValueBox'].map((type) => [`${type} may share`, comp(type, { label: 'Pump' }), 'Pump'] as [string, ComponentRecord, string]),
  ])('%s', (_, record, label) => expect(savedLabel(record, others)).toBe(label));
});

describe('numeric fields never store NaN', () => {
  it.each([
    ['a number', '12.5', {}, { kind: 'set', value: 12.5 }],
    ['emptied: keep', '', {}, { kind: 'keep' }],
    ['unreadable: keep', 'abc', {}, { kind: 'keep' }],
    ['Infinity: keep', 'Infinity', {}, { kind: 'keep' }],
    ['1e999: keep', '1e999', {}, { kind: 'keep' }],
    ['min/max emptied: drop', '  ', { emptyDrops: true }, { kind: 'drop' }],
    ['min/max unreadable: keep', '-', { emptyDrops: true }, { kind: 'keep' }],
    ['value box size emptied: 16', '', { fallback: 16, min: 8, max: 200 }, { kind: 'set', value: 16 }],
    ['table rows emptied: 1', '', { fallback: 1, min: 1, integer: true }, { kind: 'set', value: 1 }],
    ['table rows 0: 1', '0', { fallback: 1, min: 1, integer: true }, { kind: 'set', value: 1 }],
    ['table font 100: 72', '100', { fallback: 14, min: 8, max: 72 }, { kind: 'set', value: 72 }],
    ['table font emptied: 14', '', { fallback: 14, min: 8, max: 72 }, { kind: 'set', value: 14 }],
  ])('%s', (_, text, rule, outcome) => expect(numericInput(text, rule)).toEqual(outcome));

  it('the written record holds no NaN', () => {
    const field: FieldSpec = { id: 'min', path: 'style.min', kind: 'number', numeric: { emptyDrops: true } };
    let copy = comp('SettingButton', { style: { min: 5 } });
    for (const text of ['', 'x', '7', '']) {
      const o = numericInput(text, field.numeric);
      if (o.kind === 'set') copy = writeField(copy, field, o.value);
      if (o.kind === 'drop') copy = writeField(copy, field, undefined);
      expect(JSON.stringify(copy)).not.toContain('null');
    }
    expect(getPath(copy, 'style.min')).toBeUndefined();
    expect(Object.hasOwn(copy.style!, 'min')).toBe(false);
  });
});

describe('table', () => {
  it('rows 4 -> 2 keep the cells of rows 2 and 3; back to 4 shows them', () => {
    const cells = { '0_0': { value: 'a' }, '2_1': { value: 'b', isTagBinding: true, tagId: 'T' }, '3_2': { value: 'c' } };
    const small = resizeTable({ rows: 4, cols: 3, cells }, 2, 3);
    expect(small.rows).toBe(2);
    expect(small.cells).toEqual(cells);
    expect(resizeTable(small, 4, 3).cells['3_2']).toEqual({ value: 'c' });
  });
  it('defaults', () => expect(tableConfig(undefined)).toEqual({ rows: 4, cols: 3, cells: {}, template: 'classic', headerRow: true, boldHeader: true, boldCol1: false }));
});

describe('frames and the preview', () => {
  it.each([
    [0, 3, 3, 0],
    [6, 3, 8, 1],
    [8, 1, 8, 1],
    [0, 10, 8, 2],
  ])('%i frames + %i files', (have, added, total, dropped) => {
    const outcome = addFrames(Array.from({ length: have }, (_, i) => `f${i}`), Array.from({ length: added }, (_, i) => `n${i}`));
    expect(outcome.frames.length).toBe(total);
    expect(outcome.frames.length).toBeLessThanOrEqual(kMaxFrames);
    expect(outcome.dropped).toBe(dropped);
  });

  it.each([
    [comp('Pump', { tags: { sts: 'S', temp: 'T' } }), { sts: 'SIM', val: 'SIM', alarm: 'SIM', action: 'SIM', temp: 'T' }],
    [comp('ChangeImage', { useStsTag: true }), { sts: 'SIM' }],
    [comp('ChangeImage'), {}],
    [comp('StatusIndicator', { tags: { val: 'V' } }), { val: 'V', sts: 'SIM' }],
  ])('simulated roles of %j', (record, tags) => {
    const shown = Object.fromEntries(Object.entries(previewTags(record)).map(([k, v]) => [k, v === '__property_preview__' ? 'SIM' : v]));
    expect(shown).toEqual(tags);
  });

  it.each([
    ['Pump', true],
    ['ToggleSwitch', true],
    ['WaterTank', false],
    ['ValueBox', false],
    ['DashboardCard', false],
    ['Table', false],
    ['ShapeRect', false],
    ['Text', false],
    ['PipeH', false],
  ])('ON/OFF for %s: %s', (type, shown) => expect(showsOnOff(type)).toBe(shown));

  it('zoom runs from 20 % to 300 % in steps of 20 %', () => {
    let z = 1;
    for (let i = 0; i < 20; i++) z = zoomOut(z);
    expect(z).toBe(0.2);
    for (let i = 0; i < 20; i++) z = zoomIn(z);
    expect(z).toBe(3);
    expect(zoomIn(1)).toBe(1.2);
  });
});

describe('style tab rows', () => {
  const ids = (record: ComponentRecord) => styleSections(record).flatMap((s) => (s.widget ? [s.widget] : (s.fields ?? []).map((f) => f.id)));
  it.each([
    ['Button', ['buttonText', 'background', 'bgOpacity', 'borderColor', 'borderWidth', 'useAnimation', 'textColor', 'fontSize', 'fontFamily', 'flipX', 'flipY', 'showLabel', 'labelFontSize', 'labelColor', 'labelFontFamily', 'labelFontWeight', 'strokeColor', 'strokeWidth', 'lineType']],
    ['PipeH', ['pipeColor', 'pipeSize', 'animationType', 'flowDirection']],
    ['Arrow', ['arrowColor', 'arrowSize', 'lineType', 'arrowHeadSize', 'arrowHeadStyle', 'doubleArrow', 'animationType', 'animationSpeed']],
    ['ChangeImage', ['changeImage', 'enableZoomOnClick', 'flipX', 'flipY', 'showLabel', 'labelFontSize', 'labelColor', 'labelFontFamily', 'labelFontWeight']],
    ['_native_matrix', ['native']],
  ])('%s', (type, fields) => expect(ids(comp(type))).toEqual(fields));

  it('a caption writes text and label together; a card background also writes color', () => {
    const caption = styleSections(comp('Text')).flatMap((s) => s.fields ?? []).find((f) => f.id === 'labelText')!;
    expect(writeField(comp('Text'), caption, 'Hall')).toMatchObject({ text: 'Hall', label: 'Hall' });
    const bg = styleSections(comp('DashboardCard')).flatMap((s) => s.fields ?? []).find((f) => f.id === 'cardBackground')!;
    expect(writeField(comp('DashboardCard'), bg, 'transparent')).toMatchObject({ color: 'transparent', style: { backgroundColor: 'transparent' } });
  });

  it('every caption and option text is in both dictionaries', () => {
    const types = ['Button', 'SettingButton', 'PipeH', 'Arrow', 'ShapeRect', 'DashboardCard', 'Table', 'NavButtonDark', 'Lamp', 'RedLamp', 'WaterTank3D', 'BoosterPump', 'Pump', 'Image', 'Sensor', 'Text', 'OutdoorResetChart'];
    for (const type of types) {
      for (const field of styleSections(comp(type)).flatMap((s) => s.fields ?? [])) {
        const keys = [field.caption ?? `props.f.${field.id}`, ...(field.options ?? []).flatMap((o) => (o.key ? [o.key] : []))];
        for (const key of keys) {
          expect(ko[key], `${type} ${key}`).toBeDefined();
          expect(en[key], `${type} ${key}`).toBeDefined();
        }
      }
    }
  });
});

describe('native dashboards', () => {
  it.each([
    ['_native_cyber', ['mainTitle', 'subTitle', 'panel1Title', 'loadLabel', 'memLabel', 'syncLabel', 'panel2Title', 'threatTitle', 'threatStatus', 'btnText']],
    ['_native_dystopia_city', ['mainTitle', 'subTitle', 'leftPanelTitle', 'rightPanelTitle', 'data1Label', 'data2Label', 'threatLevel']],
    ['_plugin_iframe', ['url']],
  ])('%s offers the keys its dashboard reads', (type, keys) => {
    expect(optionKeys(type).map((k) => k.key)).toEqual(keys);
    for (const key of keys) expect(ko[`props.dash.${key}`]).toBeDefined();
  });

  it('the smart-building hub offers as many cards as its count', () => {
    expect(optionKeys('_native_smart_building', { navCount: 2 }).map((k) => k.key)).toEqual(['mainTitle', 'siteImage', 'navCount', 'nav1Label', 'nav1Target', 'nav2Label', 'nav2Target']);
    expect(optionKeys('_native_smart_building').length).toBe(3 + 12);
  });

  it('a native page holds only its one component; options and the frame address are written in place', () => {
    expect(nativeComponentOf([comp('_native_matrix')])?.type).toBe('_native_matrix');
    expect(nativeComponentOf([comp('_native_matrix'), comp('Pump')])).toBeUndefined();
    expect(nativeComponentOf([comp('Pump')])).toBeUndefined();
    expect(withOption(comp('_native_matrix', { options: { a: 1 } }), 'mainTitle', 'X').options).toEqual({ a: 1, mainTitle: 'X' });
    expect(withOption(comp('_plugin_iframe'), 'url', 'http://127.0.0.1/').url).toBe('http://127.0.0.1/');
  });
});
