import { describe, expect, it } from 'vitest';

import { cardLook, edgeStrips, isTransparentColour } from '../../../../src/symbols/buildings/cardRules';

describe('DashboardCard looks', () => {
  const cases: Array<[string, Record<string, unknown>, 'light' | 'dark' | 'cyber', Record<string, unknown>]> = [
    ['light defaults', {}, 'light', { fill: 'rgba(255,255,255,0.95)', stroke: 'rgba(203, 213, 225, 0.6)', titleColour: '#000000', cornerRadius: 12, strokeWidth: 1, fontSize: 16, align: 'left' }],
    ['dark defaults', {}, 'dark', { fill: 'rgba(255,255,255,0.05)', stroke: 'rgba(255,255,255,0.1)', titleColour: '#ffffff' }],
    ['cyber draws as dark', {}, 'cyber', { fill: 'rgba(255,255,255,0.05)', stroke: 'rgba(255,255,255,0.1)' }],
    ['dark: a light fill becomes glass', { color: '#F1F5F9' }, 'dark', { fill: 'rgba(255,255,255,0.05)' }],
    ['dark: a light background colour becomes glass', { style: { backgroundColor: 'white' } }, 'dark', { fill: 'rgba(255,255,255,0.05)' }],
    ['light keeps a light fill', { color: '#f1f5f9' }, 'light', { fill: '#f1f5f9' }],
    ['color before backgroundColor', { color: '#123456', style: { backgroundColor: '#654321' } }, 'dark', { fill: '#123456' }],
    ['dark: a light border becomes 10 % white', { style: { strokeColor: '#e2e8f0' } }, 'dark', { stroke: 'rgba(255,255,255,0.1)' }],
    ['light: a white border becomes slate', { style: { strokeColor: '#ffffff' } }, 'light', { stroke: '#cbd5e1' }],
    ['light keeps a coloured border', { style: { strokeColor: '#3b82f6' } }, 'light', { stroke: '#3b82f6' }],
    ['dark: slate title becomes white', { style: { textColor: '#1e293b' } }, 'dark', { titleColour: '#ffffff' }],
    ['light: white title becomes slate', { style: { textColor: 'white' } }, 'light', { titleColour: '#1e293b' }],
    ['light keeps a black title', { style: { textColor: '#000000' } }, 'light', { titleColour: '#000000' }],
    ['own radius, width, size and alignment', { style: { cornerRadius: 4, strokeWidth: 3, fontSize: 20, textAlign: 'center' } }, 'light', { cornerRadius: 4, strokeWidth: 3, fontSize: 20, align: 'center' }],
  ];
  it.each(cases)('%s', (_, comp, theme, want) => {
    expect(cardLook(comp, theme)).toMatchObject(want);
  });

  it('has a header only with a title and useHeader not false; its height is max(40, font + 24)', () => {
    expect(cardLook({ label: 'A' }, 'dark').headerHeight).toBe(40);
    expect(cardLook({ label: 'A', style: { fontSize: 30 } }, 'dark').headerHeight).toBe(54);
    expect(cardLook({ label: '' }, 'dark').headerHeight).toBe(0);
    expect(cardLook({ label: 'A', style: { useHeader: false } }, 'dark').headerHeight).toBe(0);
  });

  it('knows a see-through colour', () => {
    const cases: Array<[unknown, boolean]> = [
      ['transparent', true],
      ['rgba(0, 0, 0, 0)', true],
      ['rgba(255,255,255,0.0)', true],
      ['rgba(255,255,255,0.05)', false],
      ['#ffffff00', true],
      ['#fff0', true],
      ['#ffffff', false],
      ['hsla(0, 0%, 0%, 0)', true],
      [undefined, false],
    ];
    for (const [colour, want] of cases) expect([colour, isTransparentColour(colour)]).toEqual([colour, want]);
    expect(cardLook({ color: 'transparent' }, 'light').transparent).toBe(true);
  });

  it('is hit on four edge strips of width max(border + 4, 6)', () => {
    expect(edgeStrips(400, 300, 1)).toEqual([
      { x: 0, y: 0, width: 400, height: 6 },
      { x: 0, y: 294, width: 400, height: 6 },
      { x: 0, y: 6, width: 6, height: 288 },
      { x: 394, y: 6, width: 6, height: 288 },
    ]);
    expect(edgeStrips(400, 300, 5)[0]!.height).toBe(9);
  });
});
