import { describe, expect, it } from 'vitest';

import { placement, type PlacementContext, type PlacementMode } from '../../../../../src/canvas/editor/commands/placementRules';
import type { PlacementPayload } from '../../../../../src/canvas/tools/placement';
import { translate } from '../../../../../src/i18n/translate';
import { symbolRegistry } from '../../../../../src/symbols/registry';

// Placement with the application's own default sizes and Korean texts: a new component's label
// is its type's name in the interface's language.
const ctx = (mode: PlacementMode, page: unknown[] = []): PlacementContext => ({
  mode,
  page,
  canvas: { width: 1920, height: 1080 },
  sizeOf: (type) => symbolRegistry.defaultSize(type),
  t: (key) => translate('ko', key),
  now: 1700000000000,
  random: () => 0.5,
});
const place = (mode: PlacementMode, payload: PlacementPayload, at = { x: 500, y: 500 }, page: unknown[] = []) => {
  const result = placement(payload, at, ctx(mode, page));
  return result?.kind === 'component' ? result.component : result;
};
const drop = (type: string, at?: { x: number; y: number }, page?: unknown[]) => place('drop', { componentType: type }, at, page);

describe('creation defaults of a drop', () => {
  it.each([
    ['LampLED', { type: 'Lamp', width: 40, height: 40, x: 480, y: 480, style: { lampShape: 'led' }, label: '램프', name: 'Lamp' }],
    ['LampDome', { type: 'Lamp', width: 50, height: 80, style: { lampShape: 'dome' } }],
    ['LampPanel', { type: 'Lamp', width: 60, height: 60, style: { lampShape: 'panel' } }],
    ['Boiler', { width: 120, height: 200, x: 440, y: 400, label: '보일러', name: 'Boiler' }],
    ['SettingButton', { width: 160, height: 45, text: '설정', style: { backgroundColor: '#3b82f6' }, label: '설정버튼' }],
    ['ScheduleButton', { text: '스케줄', style: { backgroundColor: '#059669' } }],
    ['Button3D', { width: 100, height: 45, text: '버튼', style: { backgroundColor: '#3b82f6' } }],
    ['Table', { width: 60, height: 60, style: { strokeColor: '#64748b' } }],
    ['Pipe', { width: 150, height: 10, points: 'M 0 0 L 150 0', style: { strokeColor: '#94a3b8', strokeWidth: 6, lineType: 'solid' } }],
    ['PipeHeatingCoil', { width: 160, height: 50, style: { strokeColor: '#94a3b8', strokeWidth: 6, lineType: 'solid' } }],
    ['Arrow', { width: 150, height: 30, points: 'M 0 15 L 150 15', style: { arrowHeadStyle: 'open', strokeColor: '#94a3b8' } }],
    ['Polyline', { width: 200, height: 100, points: 'M 0 100 L 40 20 L 80 70 L 120 30 L 160 80 L 200 10' }],
    ['ChangeImage', { width: 200, height: 200, frames: [], frameInterval: 1000, label: '프레임 그래픽', name: 'ChangeImage' }],
    ['Trend', { width: 60, height: 60, label: '트렌드', style: {} }],
  ])('%s', (type, want) => {
    const c = drop(type);
    expect(c).toMatchObject({ id: 'comp_1700000000000_iiiiii', tags: {}, showLabel: false, ...want });
  });

  it.each([
    ['far up and left', { x: -5000, y: -5000 }, { x: -1500, y: -1500 }],
    ['far down and right', { x: 99999, y: 99999 }, { x: 1920 + 1500 - 120, y: 1080 + 1500 - 200 }],
    ['inside: centred', { x: 300, y: 400 }, { x: 240, y: 300 }],
  ])('a boiler dropped %s lies at %j', (_n, at, want) => expect(drop('Boiler', at)).toMatchObject(want));

  it.each([
    [
      'an SVG picture',
      { customImageName: '펌프 A-1', customSvgContent: '<svg><text>가</text></svg>' },
      { src: `data:image/svg+xml;charset=utf-8,${encodeURIComponent('<svg><text>가</text></svg>')}`, isCustomSvg: true, customSvgName: '펌프 A-1', label: '펌프 A-1', name: 'A1' },
    ],
    ['a raster picture', { customImageName: 'tower_3d', customRasterSrc: 'data:image/webp;base64,AA' }, { src: 'data:image/webp;base64,AA', customSvgName: 'tower_3d', label: 'tower_3d', name: 'tower_3d' }],
    ['a nameless one', { customRasterSrc: 'graphics/x.webp' }, { label: '사용자 그래픽', name: 'CustomImage' }],
  ])('a library or user image: %s', (_n, payload, want) => {
    const c = place('drop', { componentType: 'CustomImage', ...payload }, { x: 500, y: 500 });
    expect(c).toMatchObject({ type: 'Image', width: 100, height: 100, x: 450, y: 450, style: { enableZoomOnClick: false }, tags: {}, showLabel: false, ...want });
    if (!('customSvgContent' in payload)) expect(c && 'isCustomSvg' in c).toBe(false);
  });
});

describe('click placement', () => {
  it.each([
    ['Text', { width: 100, height: 20, text: '텍스트', style: { fontSize: 20 }, label: '문자' }],
    ['SymbolText', { text: '텍스트', style: { fontSize: 20 } }],
    ['DashboardCard', { width: 400, height: 300, color: 'transparent', style: { backgroundColor: 'transparent', strokeColor: '#ffffff', strokeWidth: 1, cornerRadius: 8, textColor: '#ffffff', fontSize: 16 } }],
    ['Arrow', { points: 'M 0 15 L 150 15', style: { arrowHeadStyle: 'open' } }],
    ['Pipe', { points: 'M 0 0 L 150 0', style: {} }],
    ['LampLED', { type: 'Lamp', width: 40, height: 40, style: { lampShape: 'led' } }],
    ['Boiler', { label: '보일러', style: {} }],
    ['SettingButton', { label: '설정버튼', style: {} }],
    ['ChangeImage', { label: '프레임 그래픽', style: {} }],
    ['Table', { style: {} }],
    ['StatusIndicator', { style: {} }],
  ])('%s', (type, want) => {
    const c = place('click', { componentType: type });
    expect(c).toMatchObject({ id: 'comp_1700000000000_iiiiii', ...want });
  });

  it('drop-only fields stay off a clicked component', () => {
    const c = place('click', { componentType: 'StatusIndicator' }) as Record<string, unknown>;
    expect(['statusMode', 'frames', 'text'].filter((k) => k in c)).toEqual([]);
    expect(place('click', { componentType: 'ChangeImage' })).not.toHaveProperty('frames');
  });

  it('a library image by click: the time id, no name, the same image fields', () => {
    const c = place('click', { componentType: 'CustomImage', customImageName: 'tank', customSvgContent: '<svg/>' });
    expect(c).toMatchObject({ id: 'comp_1700000000000', type: 'Image', width: 100, height: 100, label: 'tank', isCustomSvg: true, customSvgName: 'tank', style: { enableZoomOnClick: false } });
    expect(c).not.toHaveProperty('name');
  });
});

describe('labels in English', () => {
  it.each([
    ['Text', 'Text'],
    ['CentrifugalPump', 'Centrifugal pump'],
    ['SettingButton', 'Set-point entry'],
    ['Boiler', 'Boiler'],
    ['NoSuchType', 'NoSuchType'],
  ])('%s is labelled %j', (type, label) => {
    const c = placement({ componentType: type }, { x: 500, y: 500 }, { ...ctx('drop'), t: (key) => translate('en', key) });
    expect(c?.kind === 'component' && c.component.label).toBe(label);
  });
});

describe('numbering', () => {
  const rec = (label: string, name = label) => ({ id: `id_${label}_${name}`, type: 'X', label, name });
  it.each([
    ['an empty page', 'drop', 'Pump', [], '펌프', 'Pump'],
    ['펌프 and 펌프3 on the page', 'drop', 'Pump', [rec('펌프', 'Pump'), rec('펌프3', 'Pump_3')], '펌프4', 'Pump_4'],
    ['only 펌프: it counts as 1', 'drop', 'Pump', [rec('펌프', 'Pump')], '펌프2', 'Pump_2'],
    ['only numbered ones', 'drop', 'Pump', [rec('펌프7', 'Pump_7')], '펌프8', 'Pump_8'],
    ['other types do not count', 'drop', 'Pump', [rec('펌프X', 'Pump_x'), rec('밸브3', 'Valve_3')], '펌프', 'Pump'],
    ['a boiler by its Korean name', 'drop', 'Boiler', [rec('보일러', 'Boiler')], '보일러2', 'Boiler_2'],
    ['a frame graphic', 'drop', 'ChangeImage', [rec('프레임 그래픽', 'ChangeImage')], '프레임 그래픽2', 'ChangeImage_2'],
    ['a settings button', 'drop', 'SettingButton', [], '설정버튼', 'SettingButton'],
    ['a boiler by click: its Korean name too', 'click', 'Boiler', [rec('보일러', 'Boiler'), rec('Boiler2', 'Boiler_2')], '보일러2', 'Boiler_3'],
    ['a lamp variant counts as Lamp', 'click', 'LampFlat', [rec('램프', 'Lamp')], '램프2', 'Lamp_2'],
  ] as const)('%s', (_n, mode, type, page, label, name) => {
    expect(place(mode, { componentType: type }, undefined, [...page])).toMatchObject({ label, name });
  });
});
