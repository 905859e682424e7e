import { describe, expect, it } from 'vitest';

import { placement, type PlacementContext, type PlacementMode } from '../../../../../src/canvas/editor/commands/placementRules';
import type { PlacementPayload } from '../../../../../src/canvas/tools/placement';
import { translate } from '../../../../../src/i18n/translate';
import { symbolRegistry } from '../../../../../src/symbols/registry';

// Placement with the application's own default sizes and Korean texts.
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
    ['LampLED', { type: 'Lamp', width: 40, height: 40, x: 480, y: 480, style: { lampShape: 'led' }, label: 'Lamp', name: 'Lamp' }],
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
    ['ChangeImage', { width: 200, height: 200, frames: [], frameInterval: 1000, label: 'FrameImage', name: 'ChangeImage' }],
    ['Trend', { width: 60, height: 60, label: 'Trend', style: {} }],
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
    ['Text', { width: 100, height: 20, text: '텍스트', style: { fontSize: 20 }, label: 'Text' }],
    ['SymbolText', { text: '텍스트', style: { fontSize: 20 } }],
    ['DashboardCard', { width: 400, height: 300, color: 'transparent', style: { backgroundColor: 'transparent', strokeColor: '#ffffff', strokeWidth: 1, cornerRadius: 8, textColor: '#ffffff', fontSize: 16 } }],
    ['Arrow', { points: 'M 0 15 L 150 15', style: { arrowHeadStyle: 'open' } }],
    ['Pipe', { points: 'M 0 0 L 150 0', style: {} }],
    ['LampLED', { type: 'Lamp', width: 40, height: 40, style: { lampShape: 'led' } }],
    ['Boiler', { label: 'Boiler', style: {} }],
    ['SettingButton', { label: 'SettingButton', style: {} }],
    ['ChangeImage', { label: 'ChangeImage', style: {} }],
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

describe('numbering', () => {
  const rec = (label: string, name = label) => ({ id: `id_${label}_${name}`, type: 'X', label, name });
  it.each([
    ['an empty page', 'drop', 'Pump', [], 'Pump', 'Pump'],
    ['Pump and Pump3 on the page', 'drop', 'Pump', [rec('Pump'), rec('Pump3', 'Pump_3')], 'Pump4', 'Pump_4'],
    ['only Pump: it counts as 1', 'drop', 'Pump', [rec('Pump')], 'Pump2', 'Pump_2'],
    ['only numbered ones', 'drop', 'Pump', [rec('Pump7', 'Pump_7')], 'Pump8', 'Pump_8'],
    ['other types do not count', 'drop', 'Pump', [rec('PumpX', 'Pump_x'), rec('Valve3', 'Valve_3')], 'Pump', 'Pump'],
    ['a boiler by its Korean name', 'drop', 'Boiler', [rec('보일러', 'Boiler')], '보일러2', 'Boiler_2'],
    ['a frame graphic', 'drop', 'ChangeImage', [rec('FrameImage', 'ChangeImage')], 'FrameImage2', 'ChangeImage_2'],
    ['a settings button', 'drop', 'SettingButton', [], '설정버튼', 'SettingButton'],
    ['a boiler by click: the type string', 'click', 'Boiler', [rec('보일러', 'Boiler'), rec('Boiler2', 'Boiler_2')], 'Boiler3', 'Boiler_3'],
    ['a lamp variant counts as Lamp', 'click', 'LampFlat', [rec('Lamp', 'Lamp')], 'Lamp2', 'Lamp_2'],
  ] as const)('%s', (_n, mode, type, page, label, name) => {
    expect(place(mode, { componentType: type }, undefined, [...page])).toMatchObject({ label, name });
  });
});
