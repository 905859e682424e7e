import { describe, expect, it } from 'vitest';

import { centredAt, imageComponent, placement, polylinePoints, takeArmedPress, type PlacementContext } from '../../../../../src/canvas/editor/commands/placementRules';
import { useArmedItem } from '../../../../../src/canvas/tools/placement';

const sizes: Record<string, { w: number; h: number }> = { LampLED: { w: 50, h: 80 }, Arrow: { w: 150, h: 30 }, Button: { w: 100, h: 40 }, Text: { w: 100, h: 20 }, DashboardCard: { w: 400, h: 300 }, Pipe: { w: 200, h: 20 } };
const texts: Record<string, string> = { 'palette.text': '텍스트', 'palette.boiler': '보일러', 'palette.imageLabel': '이미지', 'palette.userGraphicLabel': '사용자 그래픽' };
const ctx = (mode: 'drop' | 'click', page: unknown[] = []): PlacementContext => ({
  mode,
  page,
  canvas: { width: 1920, height: 1080 },
  sizeOf: (type) => sizes[type] ?? { w: 60, h: 60 },
  t: (key) => texts[key] ?? key,
  now: 42,
  random: () => 0,
});
const place = (mode: 'drop' | 'click', payload: Record<string, string>, at = { x: 500, y: 500 }, page: unknown[] = []) => {
  const result = placement(payload as never, at, ctx(mode, page));
  return result?.kind === 'component' ? result.component : result;
};

describe('drop and click placement', () => {
  it.each([
    ['LampLED -> Lamp led', 'drop', 'LampLED', { type: 'Lamp', style: { lampShape: 'led' }, width: 50, height: 80, x: 475, y: 460, label: 'Lamp', name: 'Lamp', tags: {}, showLabel: false }],
    ['LampDome by click', 'click', 'LampDome', { type: 'Lamp', style: { lampShape: 'dome' } }],
    ['Button', 'drop', 'Button', { text: '버튼', style: { backgroundColor: '#3b82f6' } }],
    ['Button by click: no defaults', 'click', 'Button', { style: {} }],
    ['Boiler label from the dictionary', 'drop', 'Boiler', { label: '보일러', name: 'Boiler' }],
    ['Boiler by click: the dictionary too', 'click', 'Boiler', { label: '보일러' }],
    ['Arrow', 'drop', 'Arrow', { points: 'M 0 15 L 150 15', style: { arrowHeadStyle: 'open', strokeColor: '#94a3b8' } }],
    ['Arrow by click', 'click', 'Arrow', { points: 'M 0 15 L 150 15', style: { arrowHeadStyle: 'open' } }],
    ['Pipe', 'drop', 'Pipe', { points: 'M 0 0 L 200 0', style: { strokeColor: '#94a3b8', strokeWidth: 6, lineType: 'solid' } }],
    ['PipeH', 'drop', 'PipeH', { style: { strokeColor: '#94a3b8', strokeWidth: 6, lineType: 'solid' } }],
    ['Text by click', 'click', 'Text', { text: '텍스트', style: { fontSize: 20 } }],
    ['DashboardCard by click', 'click', 'DashboardCard', { color: 'transparent', style: { backgroundColor: 'transparent', strokeColor: '#ffffff', strokeWidth: 1, cornerRadius: 8, textColor: '#ffffff', fontSize: 16 } }],
    ['StatusIndicator', 'drop', 'StatusIndicator', { statusMode: 'text', onText: '', offText: '', onTextColor: '#10b981', offTextColor: '#ef4444', onTextSize: 14, offTextSize: 14, onBgColor: 'transparent', offBgColor: 'transparent' }],
    ['ChangeImage', 'drop', 'ChangeImage', { frames: [], frameInterval: 1000, label: 'ChangeImage' }],
    ['ValueBox', 'drop', 'ValueBox', { style: { fontSize: 30 } }],
  ] as const)('%s', (_n, mode, type, want) => {
    const component = place(mode, { componentType: type });
    expect(component).toMatchObject(want);
    expect(component && 'id' in component && component.id).toBe('comp_42_000000');
  });

  it('a second of a type is numbered', () => {
    expect(place('drop', { componentType: 'Pump' }, undefined, [{ id: 'x', type: 'Pump', label: 'Pump', name: 'Pump' }])).toMatchObject({ label: 'Pump2', name: 'Pump_2' });
  });

  it('a plain Image asks for a file first; the file becomes a 100 x 100 image', () => {
    expect(placement({ componentType: 'Image' }, { x: 0, y: 0 }, ctx('drop'))).toEqual({ kind: 'pickImage' });
    expect(imageComponent('data:image/png;base64,AA', { x: 300, y: 300 }, ctx('drop'))).toMatchObject({ type: 'Image', x: 250, y: 250, width: 100, height: 100, label: '이미지', src: 'data:image/png;base64,AA', style: { enableZoomOnClick: false } });
  });

  it.each([
    ['dropped SVG', 'drop', { customImageName: 'My Tank-1', customSvgContent: '<svg/>' }, { id: 'comp_42_000000', src: 'data:image/svg+xml;charset=utf-8,%3Csvg%2F%3E', isCustomSvg: true, label: 'My Tank-1', name: 'MyTank1', customSvgName: 'My Tank-1' }],
    ['dropped raster without a name', 'drop', { customRasterSrc: 'graphics/x.webp' }, { src: 'graphics/x.webp', label: '사용자 그래픽', name: 'CustomImage' }],
    ['clicked SVG', 'click', { customImageName: 'Tank', customSvgContent: '<svg/>' }, { id: 'comp_42', label: 'Tank', isCustomSvg: true }],
  ] as const)('user graphic: %s', (_n, mode, payload, want) => {
    const component = place(mode, { componentType: 'CustomImage', ...payload });
    expect(component).toMatchObject({ type: 'Image', width: 100, height: 100, style: { enableZoomOnClick: false }, ...want });
    if (mode === 'click') expect(component && 'name' in component).toBe(false);
  });

  it('a drop without a type is no placement', () => expect(placement({ componentType: '' }, { x: 0, y: 0 }, ctx('drop'))).toBeNull());

  it.each([
    [{ x: -5000, y: -5000 }, { x: -1500, y: -1500 }],
    [{ x: 9000, y: 9000 }, { x: 1920 + 1500 - 100, y: 1080 + 1500 - 60 }],
    [{ x: 50, y: 30 }, { x: 0, y: 0 }],
  ])('centred at %j and clamped: %j', (point, want) => expect(centredAt(point, 100, 60, { width: 1920, height: 1080 })).toEqual(want));

  it('the polyline zig-zag', () => expect(polylinePoints(100, 50)).toBe('M 0 50 L 20 10 L 40 35 L 60 15 L 80 40 L 100 5'));
});

describe('click placement of the armed item', () => {
  it.each([
    ['a left press in edit mode places and disarms', true, 0, { componentType: 'LampFlat' }, null],
    ['a right press leaves it armed', true, 2, null, 'LampFlat'],
    ['monitoring leaves it armed', false, 0, null, 'LampFlat'],
  ] as const)('%s', (_n, isEditMode, button, want, armedAfter) => {
    useArmedItem.getState().arm({ type: 'LampFlat' });
    const payload = takeArmedPress(useArmedItem, isEditMode, button);
    expect(payload && { componentType: payload.componentType }).toEqual(want);
    expect(useArmedItem.getState().armed?.type ?? null).toBe(armedAfter);
  });

  it('nothing armed, nothing placed', () => {
    useArmedItem.getState().arm(null);
    expect(takeArmedPress(useArmedItem, true, 0)).toBeNull();
  });

  it('the armed lamp placed by click: a Lamp of flat shape centred on the press', () => {
    useArmedItem.getState().arm({ type: 'LampFlat' });
    const payload = takeArmedPress(useArmedItem, true, 0)!;
    expect(placement(payload, { x: 100, y: 100 }, ctx('click'))).toMatchObject({ kind: 'component', component: { type: 'Lamp', x: 70, y: 70, style: { lampShape: 'flat' } } });
  });
});
