import { describe, expect, it } from 'vitest';

import { fittedTextSize, isBold, labelLook, symbolTextLook, textResize, titleLook } from '../../../../src/symbols/foundation/textRules';
import { getTextWidth } from '../../../../src/symbols/foundation/textWidth';

describe('text width', () => {
  it('without a document: length x size x 0.6', () => {
    expect(getTextWidth('Hello', 20, 'Inter, sans-serif', 'bold')).toBe(60);
    expect(getTextWidth('', 20, 'Inter')).toBe(0);
  });

  it('with a context: measured in the font made of weight, size px and family', () => {
    const fonts: string[] = [];
    const width = getTextWidth('냉동기', 14, 'Noto Sans KR', 'bold', { measure: (font, text) => (fonts.push(font), text.length * 10) });
    expect([width, fonts]).toEqual([30, ['bold 14px Noto Sans KR']]);
  });
});

describe('texts', () => {
  it.each([
    ['text first', { text: 'A', label: 'B' }, 'dark', { text: 'A', colour: '#ffffff', size: 20, family: 'Inter, sans-serif', bold: false, align: 'center' }],
    ['label next', { label: 'B' }, 'light', { text: 'B', colour: '#000000' }],
    ['"Text" last', {}, 'cyber', { text: 'Text', colour: '#ffffff' }],
    ['style colour and size first', { fill: '#111111', color: '#222222', fontSize: 30, style: { textColor: '#333333', fontSize: 12 } }, 'dark', { colour: '#333333', size: 12 }],
    ['fill before color', { fill: '#111111', color: '#222222', fontSize: 30 }, 'dark', { colour: '#111111', size: 30 }],
    ['weight 600 is bold', { style: { fontWeight: 600, textAlign: 'left' } }, 'dark', { bold: true, align: 'left' }],
  ])('Text: %s', (_, comp, theme, wanted) => {
    expect(symbolTextLook(comp, theme)).toMatchObject(wanted);
  });

  it('Label: its text, else the caption; record colour, 12 by default', () => {
    expect(labelLook({ text: 'L', color: '#abcdef' }, 'dark', 'C')).toMatchObject({ text: 'L', colour: '#abcdef', size: 12 });
    expect(labelLook({ label: 'hidden' }, 'light', undefined)).toMatchObject({ text: '', colour: '#000000' });
    expect(labelLook({ label: 'shown' }, 'dark', 'shown').text).toBe('shown');
  });

  it('Title: "제목", sky blue, size within 32 and 0.7 of the height', () => {
    expect(titleLook({}, 40, '제목')).toMatchObject({ text: '제목', colour: '#38bdf8', size: 28, bold: true });
    expect(titleLook({}, 100, '제목').size).toBe(32);
  });

  it.each([[599, false], [600, true], ['700', true], ['bold', true], [undefined, false]])('weight %j bold: %j', (w, bold) => {
    expect(isBold(w)).toBe(bold);
  });

  it.each([
    ['one more character past 3 units widens', { w: 60, h: 26 }, { w: 56, h: 26 }, { w: 56, h: 26 }, { w: 60, h: 26 }],
    ['within 3 units stays', { w: 59, h: 26 }, { w: 56, h: 26 }, { w: 56, h: 26 }, undefined],
    ['far from drawn but near stored stays', { w: 60, h: 26 }, { w: 40, h: 26 }, { w: 59, h: 26 }, undefined],
    ['height too', { w: 56, h: 40 }, { w: 56, h: 26 }, { w: 56, h: 26 }, { w: 56, h: 40 }],
    ['no stored size', { w: 80, h: 26 }, { w: 60, h: 60 }, {}, { w: 80, h: 26 }],
  ])('edit-mode resize: %s', (_, fitted, drawn, stored, wanted) => {
    expect(textResize(fitted, drawn, stored)).toEqual(wanted);
  });

  it('fitted size: text width + 6, max(1.3 size, size + 6), rounded up', () => {
    expect(fittedTextSize(50.2, 20)).toEqual({ w: 57, h: 26 });
    expect(fittedTextSize(10, 10)).toEqual({ w: 16, h: 16 });
  });
});
