import { describe, expect, it } from 'vitest';

import { cellContent, cellLook, tableConfig, tagCellText } from '../../../../src/symbols/foundation/tableRules';

describe('table', () => {
  it('without configuration: 4 rows, 3 columns, cyan look, header on', () => {
    const c = tableConfig({});
    expect([c.rows, c.cols, c.headerRow, c.boldHeader, c.boldCol1, c.look.border, c.look.table, c.fontSize, c.fontFamily, c.lineWidth]).toEqual([4, 3, true, true, false, '#00f3ff', 'rgba(12, 16, 23, 0.85)', 14, 'sans-serif', 1]);
  });

  it.each([
    ['classic', { table: '#ffffff', text: '#0f172a', border: '#64748b', headerFrom: '#f8fafc', headerTo: '#e2e8f0', headerText: '#0f172a', firstColumn: '#f8fafc', grid: '#94a3b8', stripe: '#f8fafc' }],
    ['steel', { table: '#1e293b', text: '#f8fafc', border: '#475569', headerFrom: '#334155', headerTo: '#1e293b', headerText: '#38bdf8', firstColumn: 'rgba(51, 65, 85, 0.3)', grid: '#334155' }],
    ['orange', { table: 'rgba(15, 13, 10, 0.9)', text: '#f59e0b', border: '#f59e0b', headerText: '#fbbf24', grid: 'rgba(245, 158, 11, 0.3)' }],
    ['other', { table: 'rgba(12, 16, 23, 0.85)', text: '#e2e8f0', headerText: '#00f3ff', grid: 'rgba(0, 243, 255, 0.3)' }],
  ])('template %s', (template, look) => {
    expect(tableConfig({ config: { template } }).look).toMatchObject(look);
  });

  it.each([
    [{ backgroundColor: '#101010', textColor: '#abcdef', strokeColor: '#ff0000', strokeWidth: 3 }, { table: '#101010', text: '#abcdef', border: '#ff0000', grid: '#ff0000' }],
    [{ backgroundColor: 'transparent', strokeColor: '#ffffff' }, { table: '#ffffff', border: '#64748b', grid: '#94a3b8' }],
  ])('overrides %j', (style, look) => {
    expect(tableConfig({ config: { template: 'classic' }, style }).look).toMatchObject(look);
  });

  it('cells: values, tag bindings, header, first column and stripes', () => {
    const c = tableConfig({ config: { rows: 3, cols: 2, boldCol1: true, cells: { '0_0': { value: '항목' }, '1_1': { value: 5, isTagBinding: true, tagId: 't1' }, '2_1': { value: 7 } } } });
    expect([cellContent(c, 0, 0), cellContent(c, 1, 1), cellContent(c, 2, 1), cellContent(c, 2, 0)]).toEqual([
      { kind: 'text', text: '항목' },
      { kind: 'tag', tagId: 't1' },
      { kind: 'text', text: '7' },
      { kind: 'text', text: '' },
    ]);
    expect(cellLook(c, 0, 1)).toEqual({ fill: 'header', text: '#00f3ff', bold: true });
    expect(cellLook(c, 1, 0)).toMatchObject({ fill: c.look.firstColumn, bold: true });
    expect(cellLook(c, 1, 1).fill).toBe(c.look.stripe);
    expect(cellLook(c, 2, 1).fill).toBeUndefined();
    const noHeader = tableConfig({ config: { headerRow: false, boldHeader: false } });
    expect(cellLook(noHeader, 0, 1)).toEqual({ fill: undefined, text: '#e2e8f0', bold: false });
  });

  it.each([['3.14159', '3.1'], [2, '2.0'], ['ON', 'ON'], [undefined, '']])('tag cell %j shows %j', (value, text) => {
    expect(tagCellText(value)).toBe(text);
  });
});
