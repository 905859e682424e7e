// What the tag picker is opened with for each binding role, and what the choice writes.
import type { ComponentRecord } from '../../../canvas/model';

export const kComboRole = 'action_val_combo';
export const kTableCellPrefix = 'table_cell_';
export const kMarkerPrefix = 'marker_';

export interface PickerSetup {
  filterTypes: readonly string[] | undefined;
  defaultGroups: readonly string[] | undefined;
  // The dictionary key of the picker's title.
  titleKey: string;
}

const kAnalogue = ['AI', 'AO', 'VA', 'AD'];
const kAnalogueGroups = ['AI', 'AO', 'AD'];

export function pickerSetup(role: string): PickerSetup {
  if (role === kComboRole) return { filterTypes: ['AO', 'BO', 'VA', 'VD', 'AD', 'BD'], defaultGroups: ['BO', 'BD'], titleKey: 'props.picker.combo' };
  if (role === 'action') return { filterTypes: ['BO', 'VD', 'BD', 'AO', 'VA', 'AD'], defaultGroups: ['BO', 'BD'], titleKey: 'props.picker.action' };
  if (['val', 'val2', 'x1', 'x2', 'y1', 'y2'].includes(role)) return { filterTypes: kAnalogue, defaultGroups: kAnalogueGroups, titleKey: 'props.picker.analog' };
  if (role === 'temp') return { filterTypes: kAnalogue, defaultGroups: kAnalogueGroups, titleKey: 'props.picker.temp' };
  if (role === 'lvl') return { filterTypes: kAnalogue, defaultGroups: kAnalogueGroups, titleKey: 'props.picker.level' };
  if (role.startsWith('sts') || role === 'alarm') return { filterTypes: ['BI', 'BD', 'VD', 'AI', 'AD', 'VA'], defaultGroups: ['BI', 'BD'], titleKey: 'props.picker.status' };
  if (role.startsWith(kMarkerPrefix)) return { filterTypes: undefined, defaultGroups: undefined, titleKey: 'props.picker.marker' };
  return { filterTypes: undefined, defaultGroups: undefined, titleKey: 'props.picker.other' };
}

const tagName = (tag: Record<string, unknown> | undefined) => (tag && typeof tag.name === 'string' && tag.name !== '' ? tag.name : undefined);

// The copy after the picker handed back id (empty: unbound) and its record.
export function applyPicked(copy: ComponentRecord, role: string, id: string, tag?: Record<string, unknown>): ComponentRecord {
  const next: ComponentRecord = { ...copy, tags: { ...(copy.tags ?? {}) } };
  const tags = next.tags!;
  const name = tagName(tag);
  const notify = () => {
    if (name === undefined) return;
    next.toastOn = `${name} ON`;
    next.toastOff = `${name} OFF`;
  };
  if (role === kComboRole) {
    tags.action = id;
    tags.val = id;
    tags.sts = null;
    notify();
  } else if (role.startsWith(kTableCellPrefix)) {
    const key = role.slice(kTableCellPrefix.length);
    const config = { ...((next.config as Record<string, unknown> | undefined) ?? {}) };
    const cells = { ...((config.cells as Record<string, Record<string, unknown>> | undefined) ?? {}) };
    cells[key] = { ...(cells[key] ?? {}), tagId: id };
    next.config = { ...config, cells };
  } else if (role.startsWith(kMarkerPrefix)) {
    const index = Number(role.slice(kMarkerPrefix.length));
    const markers = Array.isArray(next.markers) ? [...(next.markers as Record<string, unknown>[])] : [];
    if (markers[index]) markers[index] = { ...markers[index], tagSts: id };
    next.markers = markers;
  } else {
    tags[role] = id;
    if (role === 'action') notify();
  }
  return next;
}

// The id the picker opens on for a role.
export function currentPicked(copy: ComponentRecord, role: string): string | null {
  const text = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);
  if (role === kComboRole) return text(copy.tags?.action) ?? text(copy.tags?.val);
  if (role.startsWith(kTableCellPrefix)) {
    const cells = (copy.config as { cells?: Record<string, { tagId?: unknown }> } | undefined)?.cells;
    return text(cells?.[role.slice(kTableCellPrefix.length)]?.tagId);
  }
  if (role.startsWith(kMarkerPrefix)) {
    const markers = copy.markers as Array<{ tagSts?: unknown }> | undefined;
    return text(markers?.[Number(role.slice(kMarkerPrefix.length))]?.tagSts);
  }
  return text(copy.tags?.[role]);
}

// A bound id is shown by the name of the tag whose id or key it is, else as itself.
export function tagDisplay(id: unknown, grouped: Record<string, Record<string, Record<string, unknown>>> | undefined): string {
  if (typeof id !== 'string' || id === '') return '';
  for (const group of Object.values(grouped ?? {})) {
    if (!group || typeof group !== 'object') continue;
    for (const [key, record] of Object.entries(group)) {
      if (!record || typeof record !== 'object') continue;
      if (record.id === id || record.key === id || (record.id === undefined && key === id)) {
        return typeof record.name === 'string' && record.name !== '' ? record.name : id;
      }
    }
  }
  return id;
}
