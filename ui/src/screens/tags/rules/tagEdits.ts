// Applying the pending name, kind and scale edits of the table: the name checks over the whole
// list, then one save per tag that really changed, stopping at the first failure.
import { fillText } from '../../../canvas/runtime/controlTexts';
import { asScale, editedBody, type TagRecord } from '../../../api/tagRecords/tagBody';

export interface PendingEdits {
  names: ReadonlyMap<string, string>;
  types: ReadonlyMap<string, string>;
  scales: ReadonlyMap<string, string>;
}

export const kNoEdits: PendingEdits = { names: new Map(), types: new Map(), scales: new Map() };

export function hasPending(edits: PendingEdits): boolean {
  return edits.names.size > 0 || edits.types.size > 0 || edits.scales.size > 0;
}

export function pendingKeys(edits: PendingEdits): Set<string> {
  return new Set([...edits.names.keys(), ...edits.types.keys(), ...edits.scales.keys()]);
}

export interface EditableTag {
  key: string;
  name: string;
  type: string;
  group: string;
  raw: TagRecord;
}

export interface PlannedSave {
  key: string;
  body: Record<string, unknown>;
}

export type EditPlan = { error: string } | { saves: PlannedSave[]; keys: string[] };

export type Text = (key: string) => string;

// names: every listed tag's name by key (the whole list, not only the node shown).
export function planTagEdits(
  tags: ReadonlyMap<string, EditableTag>,
  names: ReadonlyMap<string, string>,
  edits: PendingEdits,
  text: Text,
): EditPlan {
  const keys = [...pendingKeys(edits)].filter((key) => tags.has(key));
  const renamed = (key: string) => {
    const pending = edits.names.get(key);
    return pending !== undefined && pending !== names.get(key);
  };
  const firstKeyOfName = new Map<string, string>();
  for (const key of keys) {
    const tag = tags.get(key)!;
    const name = edits.names.get(key) ?? tag.name;
    if (name.trim() === '') return { error: text('tags.edit.emptyName') };
    const first = firstKeyOfName.get(name);
    if (first !== undefined) return { error: fillText(text('tags.edit.batchDuplicate'), { name, first, key }) };
    firstKeyOfName.set(name, key);
    if (name !== tag.name) {
      for (const [other, otherName] of names) {
        if (other === key || otherName !== name) continue;
        if (renamed(other) && keys.includes(other)) continue;
        return { error: fillText(text('tags.edit.existingDuplicate'), { name, key: other }) };
      }
    }
  }
  const saves: PlannedSave[] = [];
  for (const key of keys) {
    const tag = tags.get(key)!;
    const name = edits.names.get(key) ?? tag.name;
    const type = edits.types.get(key) ?? tag.type;
    const storedScale = asScale(tag.raw.scale) ?? 1;
    const pendingScale = edits.scales.get(key);
    const scale = pendingScale === undefined ? asScale(tag.raw.scale) : asScale(pendingScale);
    const scaleChanged = pendingScale !== undefined && (scale ?? 1) !== storedScale;
    if (name === tag.name && type === tag.type && !scaleChanged) continue;
    saves.push({ key, body: editedBody(tag.raw, { name, type, scale }, tag.group) });
  }
  return { saves, keys };
}

export interface ApplyOutcome {
  written: string[];
  // The alert to show, when there is one.
  message: string;
  failed: boolean;
}

// Saves in order; a failed save stops the rest (those before it stay written).
export async function runTagSaves(
  saves: readonly PlannedSave[],
  save: (key: string, body: Record<string, unknown>) => Promise<{ status?: string; message?: string }>,
  text: Text,
): Promise<ApplyOutcome> {
  const written: string[] = [];
  for (const { key, body } of saves) {
    let message: string | undefined;
    try {
      const reply = await save(key, body);
      if (reply?.status === 'success') {
        written.push(key);
        continue;
      }
      message = reply?.message ?? '';
    } catch (error) {
      message = error instanceof Error ? error.message : String(error);
    }
    return { written, failed: true, message: fillText(text('tags.edit.failed'), { message }) };
  }
  if (written.length === 0) return { written, failed: false, message: text('tags.edit.nothing') };
  return { written, failed: false, message: fillText(text('tags.edit.done'), { count: written.length }) };
}
