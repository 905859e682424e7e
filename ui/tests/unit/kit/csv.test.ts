import { describe, expect, it } from 'vitest';

import { csvDocument, csvField, csvQuoted, csvRow, fromSpreadsheetSafe, parseCsv, spreadsheetSafe } from '../../../src/kit/csv';

describe('spreadsheet-safe CSV fields', () => {
  it.each([
    ['=HYPERLINK("x")', `"'=HYPERLINK(""x"")"`],
    ['+1', '+1'],
    ['+A1', "'+A1"],
    ['-1e3', '-1e3'],
    ['-A1', "'-A1"],
    ['@cmd', "'@cmd"],
    ['\tcmd', "'\tcmd"],
    ['plain', 'plain'],
    ["'kept", "'kept"],
    ["'=was guarded", "''=was guarded"],
  ])('%j is written %j', (text, want) => expect(csvField(text)).toBe(want));

  it('a quoted field is guarded too', () => expect(csvQuoted('=1')).toBe(`"'=1"`));

  it.each(['=1+2', "'=1", "''@x", "'plain", '-5', '-', '>=', '==', "'"])('%j reads back as it was', (text) =>
    expect(fromSpreadsheetSafe(spreadsheetSafe(text))).toBe(text),
  );
});

describe('CSV files', () => {
  it.each([
    [['a,b', '1,2'], false, '\uFEFFa,b\n1,2'],
    [['a,b', '1,2'], true, '\uFEFFa,b\n1,2\n'],
    [['a'], true, '\uFEFFa\n'],
    [[], false, '\uFEFF'],
  ] as const)('%j (last line end %s) is written as %j', (lines, last, text) => {
    expect(csvDocument(lines, last)).toBe(text);
    expect(csvDocument(lines, last, '\r\n')).toBe(text.replaceAll('\n', '\r\n'));
  });

  it.each([
    ['a\n\nb\n', [['a'], ['b']], [['a'], [''], ['b']]],
    ['a\r\n\r\n', [['a']], [['a'], ['']]],
    ['""\n', [['']], [['']]],
    ['a\n""', [['a'], ['']], [['a']]],
    ['', [], []],
  ])('%j reads as %j, with blank records kept as %j', (text, dropped, kept) => {
    expect(parseCsv(text)).toEqual(dropped);
    expect(parseCsv(text, 'keep')).toEqual(kept);
  });

  it('reads back the rows it writes', () => {
    const rows = [
      ['name', 'note', 'value'],
      ['펌프 1', 'a, "quoted"\nline', '-5'],
      ['=SUM(A1)', '', '@x'],
    ];
    const text = csvDocument(rows.map(csvRow), true);
    expect(parseCsv(text).map((r) => r.map(fromSpreadsheetSafe))).toEqual(rows);
    expect(parseCsv(text.replaceAll('\n', '\r\n')).map((r) => r.map(fromSpreadsheetSafe))).toEqual(rows.map((r) => r.map((f) => f.replaceAll('\n', '\r\n'))));
  });
});
