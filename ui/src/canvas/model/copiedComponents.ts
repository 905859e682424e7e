// Components copied under fresh ids with the connected pipes' bound ends following their
// equipment to the copies, so a copied page keeps its pipes attached.
import { templateComponentId, uniqueId, type Random } from './ids';

type Record_ = Record<string, unknown>;

const kPipeEnds = ['startComponentId', 'endComponentId'] as const;
const isRecord = (value: unknown): value is Record_ => !!value && typeof value === 'object' && !Array.isArray(value);

// `idOf` gives each record (an object) its new id, or null to leave it as it is; the ids
// answered are made unique among themselves. A pipe end bound to a copied component is bound to
// the copy; one bound elsewhere keeps its value.
export function copyWithFreshIds(components: readonly unknown[], idOf: (record: Record_) => string | null): unknown[] {
  const renamed = new Map<string, string>();
  const taken = new Set<string>();
  const copies = components.map((c) => {
    if (!isRecord(c)) return c;
    const wanted = idOf(c);
    if (wanted === null) return { ...c };
    const id = uniqueId(wanted, taken);
    taken.add(id);
    if (typeof c.id === 'string' && !renamed.has(c.id)) renamed.set(c.id, id);
    return { ...c, id };
  });
  return copies.map((c) => {
    if (!isRecord(c) || c.type !== 'ConnectedPipe') return c;
    for (const end of kPipeEnds) {
      const bound = c[end];
      if (typeof bound === 'string' && renamed.has(bound)) c[end] = renamed.get(bound);
    }
    return c;
  });
}

// An imported template's components: type + "_" + time + "_" + 9 random base-36 characters.
export function importedComponents(components: readonly unknown[], now: number, random?: Random): unknown[] {
  return copyWithFreshIds(components, (c) => templateComponentId(typeof c.type === 'string' ? c.type : 'component', now, random));
}
