import { describe, expect, it } from 'vitest';

import { csvField, csvQuoted, fromSpreadsheetSafe, spreadsheetSafe } from '../../../src/kit/csv';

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
