// The report's CSV text: a byte-order mark, then lines ending with a line feed; a field holding a
// comma, a quote or a line break is quoted, its quotes doubled.
export function csvField(text: string): string {
  return /[",\r\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

export function csvText(header: readonly string[], body: readonly (readonly string[])[]): string {
  const lines = [header, ...body].map((fields) => `${fields.map(csvField).join(',')}\n`);
  return `\uFEFF${lines.join('')}`;
}
