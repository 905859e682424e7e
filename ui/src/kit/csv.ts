// CSV fields that a spreadsheet opens as data. A text beginning with "=", "+", "-", "@", a tab or
// a carriage return would be read as a formula, so it is written after an apostrophe (a number
// such as "-5", and the lone dash of an empty value, stay as they are); a text that already begins with apostrophes before one of those
// gets one more, so reading takes exactly one away. A field holding a comma, a quote or a line
// break is quoted, its quotes doubled.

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
