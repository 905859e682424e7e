import { describe, expect, it } from 'vitest';

import { renderKindOf } from '../../../../src/canvas/render/renderKinds';

describe('render kinds', () => {
  it.each([
    ['Rect', undefined, 10],
    ['ShapeRect', undefined, 10],
    ['SymbolShape', 'rect', 10],
    ['SymbolShape', undefined, 10],
    ['RoundRect', undefined, 11],
    ['Circle', undefined, 12],
    ['ShapeCircle', undefined, 12],
    ['SymbolShape', 'circle', 12],
    ['ShapeEllipse', undefined, 13],
    ['ShapePath', undefined, 15],
    ['Lamp', undefined, 3],
    ['DashboardCard', undefined, 4],
    ['Table', undefined, 5],
    ['Arrow', undefined, 6],
    ['PipeH', undefined, 7],
    ['PipeReducer', undefined, 7],
    ['ConnectedPipe', undefined, 7],
    ['Line', undefined, 8],
    ['ValueBox', undefined, 9],
    ['Text', undefined, 9],
    ['SymbolText', undefined, 9],
    ['Title', undefined, 9],
    ['Label', undefined, 9],
    ['Image', undefined, 14],
    ['UrlImage', undefined, 14],
    ['Pump', undefined, 2],
    ['', undefined, 2],
  ])('%s (shapeType %s) is kind %i', (type, shapeType, kind) => {
    expect(renderKindOf(type, shapeType)).toBe(kind);
  });
});
