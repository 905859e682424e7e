// The 3-D blocks' colours: each variant's main and shadow colour, the record's override on the faces.

export interface BlockColours {
  face: string;
  shadow: string;
}

export const kBlockVariants: Readonly<Record<string, BlockColours>> = {
  Blue: { face: '#3b82f6', shadow: '#1e3a8a' },
  Purple: { face: '#8b5cf6', shadow: '#4c1d95' },
  Green: { face: '#14b8a6', shadow: '#134e4a' },
  Red: { face: '#ef4444', shadow: '#7f1d1d' },
  Orange: { face: '#f97316', shadow: '#7c2d12' },
  Yellow: { face: '#eab308', shadow: '#713f12' },
  Cyan: { face: '#06b6d4', shadow: '#164e63' },
  Gray: { face: '#64748b', shadow: '#1e293b' },
};

export const kBlockTypes: readonly string[] = Object.keys(kBlockVariants).map((v) => `Building3D${v}`);

function text(value: unknown): string | undefined {
  return typeof value === 'string' && value.trim() !== '' ? value : undefined;
}

// The record's `color`, else its style's `backgroundColor`.
export function overrideColour(comp: { color?: unknown; style?: Record<string, unknown> | null }): string | undefined {
  return text(comp.color) ?? text(comp.style?.backgroundColor);
}

// The override only paints the faces; the ground shadow keeps the variant's colour.
export function blockColours(type: string, comp: { color?: unknown; style?: Record<string, unknown> | null }): BlockColours {
  const variant = kBlockVariants[type.replace(/^Building3D/, '')] ?? kBlockVariants.Blue!;
  return { face: overrideColour(comp) ?? variant.face, shadow: variant.shadow };
}
