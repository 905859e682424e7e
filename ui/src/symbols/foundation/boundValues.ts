// Values of a component's own bindings, as its drawing reads them.
import type { SymbolInputs } from '../../canvas/symbol';

export function boundId(comp: Record<string, unknown>, role: string): string | undefined {
  const id = (comp.tags as Record<string, unknown> | null | undefined)?.[role];
  return typeof id === 'string' && id.trim() !== '' ? id : undefined;
}

// The bound sts tag's value in monitoring (the stored status while editing), 0 without one.
export function stsTagValue(inputs: SymbolInputs): unknown {
  const id = boundId(inputs.comp, 'sts');
  if (id === undefined) return 0;
  return inputs.isEditMode ? inputs.sts ?? 0 : inputs.getVal(String(inputs.comp.type ?? ''), id);
}

export function str(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

export function styleOf(comp: Record<string, unknown>): Record<string, unknown> {
  const style = comp.style;
  return style !== null && typeof style === 'object' ? (style as Record<string, unknown>) : {};
}
