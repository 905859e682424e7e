// A dictionary text with named places ("{reason}") filled in, in one pass: a value that itself
// holds "{...}" or "$" is put in as it is.
export function fillText(template: string, values: Readonly<Record<string, string | number>>): string {
  return template.replace(/\{(\w+)\}/g, (place, name: string) => (Object.hasOwn(values, name) ? String(values[name]) : place));
}
