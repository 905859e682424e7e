import { describe, expect, it } from 'vitest';

import { isLit, kSamplePumps, mapPicture, markerPoint, markersOf, markerText } from '../../../../src/symbols/buildings/minimapRules';
import { controllerRunning, inverterDisplay, plcModuleLed } from '../../../../src/symbols/buildings/controllerRules';
import { fanCardOn } from '../../../../src/symbols/buildings/SymbolFanCard';

describe('BuildingMinimap', () => {
  const [m, bare] = markersOf({
    markers: [
      { id: 'a', x: 25, y: '50', label: 'DP-A', color: '#123456', tagSts: 'T1', textColor: '#ff0000', fontSize: 14, zoomFontSize: 22, fontWeight: 'normal', fontFamily: 'Serif', extra: 1 },
      { id: 'b', x: 10, y: 10 },
      { id: 'c', x: 'left', y: 10 },
      null,
    ],
  });
  it('keeps well-formed markers only', () => {
    expect(markersOf({ markers: 'no' })).toEqual([]);
    expect([m!.id, bare!.id, bare!.label, bare!.colour]).toEqual(['a', 'b', '', undefined]);
    expect(markersOf({ markers: [{ x: 1, y: 2 }, { x: 3, y: 4 }] }).length).toBe(2);
  });
  it.each([
    ['marker fields', 'm', {}, true, false, { colour: '#ff0000', size: 14, weight: 'normal', family: 'Serif' }],
    ['marker zoom size', 'm', {}, true, true, { size: 22 }],
    ['style fields', 'bare', { markerTextColor: '#00ff00', markerFontSize: 11, zoomMarkerFontSize: 19, markerFontWeight: '500', markerFontFamily: 'Mono' }, true, false, { colour: '#00ff00', size: 11, weight: '500', family: 'Mono' }],
    ['style zoom size', 'bare', { zoomMarkerFontSize: 19 }, true, true, { size: 19 }],
    ['light defaults', 'bare', {}, true, false, { colour: '#1e293b', size: 10, weight: 'bold', family: "Pretendard, 'Noto Sans KR', sans-serif" }],
    ['dark defaults, enlarged', 'bare', {}, false, true, { colour: '#f8fafc', size: 16 }],
  ] as const)('label text: %s', (_, which, style, light, enlarged, want) => {
    expect(markerText(which === 'm' ? m! : bare!, style, light, enlarged)).toMatchObject(want);
  });
  it('lights a marker while its tag is truthy', () => {
    const cases: Array<[unknown, boolean]> = [[1, true], [0, false], ['1', true], ['0', false], [true, true], ['true', true], [undefined, false], ['', false], [-1, true]];
    for (const [value, want] of cases) expect([value, isLit(value)]).toEqual([value, want]);
  });
  it('takes the picture from the style first', () => {
    expect(mapPicture({ src: 'b.png', style: { mapImageSrc: 'a.png' } })).toBe('a.png');
    expect(mapPicture({ src: 'b.png', style: { mapImageSrc: '' } })).toBe('b.png');
    expect(mapPicture({})).toBeUndefined();
  });
  it('has five sample pumps, on 1, 2 and 4', () => {
    expect(kSamplePumps.map((p) => `${p.label}:${p.on}`)).toEqual(['DP-01:true', 'DP-02:true', 'DP-03:false', 'DP-04:true', 'DP-05:false']);
  });
  it('places markers by percent of the area', () => {
    expect(markerPoint({ x: 50, y: 25 }, { x: 8, y: 24, width: 200, height: 100 })).toEqual({ x: 108, y: 49 });
  });
});

describe('controllers and the fan card', () => {
  it('run while val > 0', () => {
    expect([1, '2', 0, -1, 'x', undefined].map(controllerRunning)).toEqual([true, true, false, false, false, false]);
    expect([inverterDisplay(true), inverterDisplay(false)]).toEqual([{ text: ' 60.0', colour: '#e2e8f0' }, { text: '  0.0', colour: '#ef4444' }]);
    expect([0, 1, 2, 3, 4, 5, 6].map(plcModuleLed)).toEqual(['#22c55e', '#22c55e', '#22c55e', '#22c55e', '#ef4444', '#ef4444', '#ef4444']);
  });
  it('FanCard with val 1 is lit, drawn off while edited', () => {
    expect([fanCardOn(1, false), fanCardOn(1, true), fanCardOn(0, false)]).toEqual([true, false, false]);
  });
});
