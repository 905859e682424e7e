import { describe, expect, it } from 'vitest';

import {
  colourInputValue,
  fieldValue,
  parseFontSize,
  parseStrokeWidth,
  toolbarFields,
  withStyle,
  type StyleField,
} from '../../../../src/canvas/tools/toolbar/styleFamilies';

const kFont: StyleField[] = ['fontFamily', 'fontSize', 'fontWeight', 'textAlign'];

describe('toolbar fields by family', () => {
  it.each([
    ['Pipe', ['backgroundColor', 'strokeColor', 'strokeWidth']],
    ['PipeElbow', ['backgroundColor', 'strokeColor', 'strokeWidth']],
    ['Arrow', ['strokeColor', 'strokeWidth']],
    ['Polyline', ['strokeColor', 'strokeWidth']],
    ['ShapeRect', ['backgroundColor', 'strokeColor', 'strokeWidth']],
    ['ShapeEllipse', ['backgroundColor', 'strokeColor', 'strokeWidth']],
    ['SymbolPump', ['backgroundColor', 'strokeColor', 'strokeWidth']],
    ['SymbolText', ['textColor', ...kFont]],
    ['PageTitle', ['textColor', ...kFont]],
    ['ValueBox', ['textColor', ...kFont]],
    ['Button', ['textColor', ...kFont]],
    ['Pump', []],
    ['AnglePipe', []],
  ] as const)('%s offers %j', (type, fields) => expect(toolbarFields(type)).toEqual(fields));
});

describe('field defaults and fallbacks', () => {
  it.each([
    ['Text', 'textColor', '#ffffff'],
    ['ShapeRect', 'backgroundColor', 'transparent'],
    ['SymbolFan', 'backgroundColor', 'transparent'],
    ['Pipe', 'backgroundColor', '#94a3b8'],
    ['ShapeCircle', 'strokeColor', '#000000'],
    ['Line', 'strokeColor', '#000000'],
    ['Pipe', 'strokeColor', '#94a3b8'],
    ['SymbolFan', 'strokeColor', '#94a3b8'],
    ['Line', 'strokeWidth', 2],
    ['Label', 'fontFamily', 'Inter, sans-serif'],
    ['PageTitle', 'fontSize', 32],
    ['ValueBox', 'fontSize', 30],
    ['Text', 'fontSize', 14],
    ['Text', 'fontWeight', 500],
    ['Text', 'textAlign', 'center'],
  ] as const)('%s %s defaults to %j', (type, field, want) => expect(fieldValue({ id: 'c', type }, field)).toBe(want));

  it('a stored value wins over the default', () => {
    expect(fieldValue({ id: 'c', type: 'Text', style: { fontSize: 40, textColor: '#123456' } }, 'fontSize')).toBe(40);
    expect(fieldValue({ id: 'c', type: 'Text', style: { textColor: '#123456' } }, 'textColor')).toBe('#123456');
  });

  it.each([
    ['5', 5],
    ['25', 20],
    ['-3', 0],
    ['abc', 0],
    ['', 0],
    ['1.5', 1.5],
  ])('thickness %j -> %d', (typed, want) => expect(parseStrokeWidth(typed)).toBe(want));

  it.each([
    ['PageTitle', 'x', 32],
    ['ValueBox', '', 30],
    ['Text', 'big', 14],
    ['Text', '4', 8],
    ['Label', '500', 200],
    ['Button', '24', 24],
  ])('%s size %j -> %d', (type, typed, want) => expect(parseFontSize(typed, type)).toBe(want));

  it.each([
    ['#A0B1C2', '#a0b1c2'],
    ['transparent', '#000000'],
    ['red', '#000000'],
  ])('colour input shows %j as %s', (value, want) => expect(colourInputValue(value)).toBe(want));
});

describe('a change is a copy', () => {
  it('background also sets color; other style keys and fields stay; the record is untouched', () => {
    const before = { id: 'r', type: 'ShapeRect', x: 4, style: { strokeWidth: 3 } };
    const after = withStyle(before, 'backgroundColor', '#ff0000');
    expect(after).toEqual({ id: 'r', type: 'ShapeRect', x: 4, color: '#ff0000', style: { strokeWidth: 3, backgroundColor: '#ff0000' } });
    expect(before).toEqual({ id: 'r', type: 'ShapeRect', x: 4, style: { strokeWidth: 3 } });
    expect(withStyle(before, 'strokeColor', '#00ff00')).not.toHaveProperty('color');
  });
});
