// CSV fields that a spreadsheet opens as data. A text beginning with "=", "+", "-", "@", a tab or
// a carriage return would be read as a formula, so it is written after an apostrophe (a number
// such as "-5", and the lone dash of an empty value, stay as they are); a text that already begins with apostrophes before one of those
// gets one more, so reading takes exactly one away. A field holding a comma, a quote or a line
// break is quoted, its quotes doubled. Every CSV file the front end writes or reads goes through
// here.

const kNumber = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;
const kGuarded = /^'*[=+\-@\t\r]/;

export function spreadsheetSafe(text: string): string {
  return kGuarded.test(text) && !kNumber.test(text) && text !== '-' ? `'${text}` : text;
}

// The text a field written by `csvField` held.
export function fromSpreadsheetSafe(text: string): string {
  return text.startsWith("'") && kGuarded.test(text) ? text.slice(1) : text;
}

export function csvQuoted(text: string): string {
  return `"${spreadsheetSafe(text).replaceAll('"', '""')}"`;
}

export function csvField(text: string): string {
  const safe = spreadsheetSafe(text);
  return /[",\r\n]/.test(safe) ? `"${safe.replaceAll('"', '""')}"` : safe;
}

export const csvRow = (fields: readonly string[]) => fields.map(csvField).join(',');

// A file's text: a byte-order mark (so a spreadsheet reads UTF-8), the lines joined by the file
// form's line end, and a last one where the form has it.
export function csvDocument(lines: readonly string[], lastLineEnd: boolean, lineEnd: '\n' | '\r\n' = '\n'): string {
  return `\uFEFF${lines.join(lineEnd)}${lastLineEnd ? lineEnd : ''}`;
}

// Records of the text: commas and line breaks inside double quotes belong to the field, a
// doubled quote inside is one quote; a record ends at a line feed, a carriage return or both.
// Blank records are dropped, or kept as one empty field where the caller counts lines.
export function parseCsv(text: string, blankRecords: 'drop' | 'keep' = 'drop'): string[][] {
  const src = text.replace(/^\uFEFF/, '');
  const records: string[][] = [];
  let fields: string[] = [];
  let cur = '';
  let quoted = false;
  let touched = false;
  const endRecord = () => {
    fields.push(cur);
    if (blankRecords === 'keep' || touched || fields.length > 1 || fields[0] !== '') records.push(fields);
    fields = [];
    cur = '';
    touched = false;
  };
  for (let i = 0; i < src.length; i++) {
    const c = src[i]!;
    if (quoted) {
      if (c === '"') {
        if (src[i + 1] === '"') {
          cur += '"';
          i++;
        } else quoted = false;
      } else cur += c;
    } else if (c === '"') {
      quoted = true;
      touched = true;
    } else if (c === ',') {
      fields.push(cur);
      cur = '';
    } else if (c === '\n' || c === '\r') {
      if (c === '\r' && src[i + 1] === '\n') i++;
      endRecord();
    } else cur += c;
  }
  if (cur !== '' || fields.length > 0 || (touched && blankRecords === 'drop')) endRecord();
  return records;
}
