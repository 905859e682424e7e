// The scale ("가상 소수점") inputs: the suggestions and the arrow keys.

export const kScaleSuggestions: ReadonlyArray<{ value: string; labelKey: string }> = [
  { value: '1', labelKey: 'tags.scale.x1' },
  { value: '0.1', labelKey: 'tags.scale.x01' },
  { value: '0.01', labelKey: 'tags.scale.x001' },
  { value: '0.001', labelKey: 'tags.scale.x0001' },
  { value: '10', labelKey: 'tags.scale.x10' },
  { value: '100', labelKey: 'tags.scale.x100' },
];

// ArrowUp multiplies by 10, ArrowDown divides by 10; empty counts as 1; rounded to 5 decimals.
// A text that is not a number stays as it is.
export function stepScale(text: string, direction: 'up' | 'down'): string {
  const trimmed = text.trim();
  const current = trimmed === '' ? 1 : Number(trimmed);
  if (!Number.isFinite(current)) return text;
  const next = direction === 'up' ? current * 10 : current / 10;
  return String(Math.round(next * 1e5) / 1e5);
}

// Outside edit mode a scale other than 1 shows as "x" + scale.
export function scaleLabel(scale: unknown): string {
  if (scale === undefined || scale === null || scale === '') return '';
  const number = Number(scale);
  if (Number.isFinite(number) && number === 1) return '';
  return `x${String(scale)}`;
}
