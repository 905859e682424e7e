import { describe, expect, it } from 'vitest';

import { lineDash } from '../../../../src/canvas/tools/pipes/lineStyle';
import { borderRing, cornerRadiusOf, genericShape, pathPaint, shapeActive, shapeBlinkOpacity, shapePaint } from '../../../../src/symbols/foundation/shapeRules';

describe('basic shapes', () => {
  it.each([
    ['dashed', 4, [8, 6]],
    ['longDash', 4, [16, 8]],
    ['dotted', 4, [2, 4]],
    ['dashDot', 2, [6, 2, 1, 2]],
    ['dashDotDot', 2, [6, 2, 1, 2, 1, 2]],
    ['solid', 2, undefined],
    [undefined, 2, undefined],
  ])('%s at width %d', (lineType, t, dash) => {
    expect(lineDash(lineType, t)).toEqual(dash);
  });

  it.each([
    ['record first', { color: '#111111', strokeWidth: 5, fill: '#222222', style: { strokeColor: '#333333', strokeWidth: 1, backgroundColor: '#444444' } }, { stroke: '#111111', strokeWidth: 5, fill: '#222222' }],
    ['then style', { style: { strokeColor: '#333333', strokeWidth: 1, backgroundColor: '#444444', lineType: 'dashed' } }, { stroke: '#333333', strokeWidth: 1, fill: '#444444', dash: [2, 1.5] }],
    ['defaults', {}, { stroke: '#000000', strokeWidth: 2, fill: undefined, gradient: undefined }],
    ['gradient defaults', { style: { useGradient: true } }, { gradient: ['#3b82f6', '#ef4444'] }],
  ])('paint: %s', (_, comp, wanted) => {
    expect(shapePaint(comp)).toMatchObject(wanted);
  });

  it.each([
    ['RoundRect', {}, 8],
    ['RoundRect', { style: { cornerRadius: 0 } }, 8],
    ['RoundRect', { style: { cornerRadius: 3 } }, 3],
    ['ShapeRect', {}, 0],
    ['ShapeRect', { style: { cornerRadius: 6 } }, 6],
  ])('%s %j corner %d', (type, comp, radius) => {
    expect(cornerRadiusOf(comp, type)).toBe(radius);
  });

  it.each([
    [{}, true, 1, false],
    [{}, false, 0, true],
    [{ tags: { val: 't' } }, false, 0, false],
    [{ tags: { val: 't' } }, false, '1.0', true],
  ])('active %j edit %j val %j: %j', (comp, edit, val, active) => {
    expect(shapeActive(comp, edit, val)).toBe(active);
  });

  it('border ring: width max(3, t + 2), dashes max(12, 4.5t) and max(12, 3.5t)', () => {
    expect(borderRing({}, 2)).toEqual({ colour: '#10b981', width: 4, dash: [12, 12], opacity: 0.85 });
    expect(borderRing({ animations: { ringColor: '#f00' } }, 4)).toEqual({ colour: '#f00', width: 6, dash: [18, 14], opacity: 0.85 });
    expect(borderRing({}, 0.5).width).toBe(3);
  });

  it('blink alternates 1 and 0.3 every 500 ms', () => {
    expect([0, 600, 1100].map(shapeBlinkOpacity)).toEqual([1, 0.3, 1]);
  });

  it('path paint: record, then stroke, then style', () => {
    expect(pathPaint({ stroke: '#0000ff', style: { strokeColor: '#ff0000', backgroundColor: '#00ff00' } })).toEqual({ fill: '#00ff00', stroke: '#0000ff', strokeWidth: 2 });
  });

  it('generic shape: gray by default, circle by shapeType', () => {
    expect(genericShape({})).toMatchObject({ circle: false, fill: 'gray' });
    expect(genericShape({ shapeType: 'circle', style: { backgroundColor: '#123', shadowColor: '#000' } })).toMatchObject({ circle: true, fill: '#123', shadowColor: '#000' });
  });
});
