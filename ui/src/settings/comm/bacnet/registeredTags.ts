// The device view's lower table: the real tags, sorted by a column that toggles between
// ascending and descending (values as numbers, the rest as lower-case text).
import type { TagRow } from '../../../api/tagRecords/tagRows';

export const kRegisteredKinds = ['AI', 'AO', 'BI', 'BO', 'AD', 'BD'] as const;

export type RegisteredColumn = 'name' | 'key' | 'type' | 'address' | 'value' | 'status';

export interface RegisteredSort {
  column: RegisteredColumn;
  ascending: boolean;
}

export const kInitialRegisteredSort: RegisteredSort = { column: 'name', ascending: true };

export function toggledSort(sort: RegisteredSort, column: RegisteredColumn): RegisteredSort {
  return sort.column === column ? { column, ascending: !sort.ascending } : { column, ascending: true };
}

function asNumber(value: string): number {
  const n = Number(value);
  return Number.isFinite(n) ? n : Number.NEGATIVE_INFINITY;
}

export function sortRegistered<T extends Pick<TagRow, RegisteredColumn>>(rows: readonly T[], sort: RegisteredSort): T[] {
  const sign = sort.ascending ? 1 : -1;
  const { column } = sort;
  return [...rows].sort((a, b) => {
    if (column === 'value') return sign * (asNumber(a.value) - asNumber(b.value) || 0);
    const x = a[column].toLowerCase();
    const y = b[column].toLowerCase();
    return sign * (x < y ? -1 : x > y ? 1 : 0);
  });
}
