// How often and how lately each palette item was placed, kept in local storage across sessions and
// projects; the favourites tab is built from it.
import { readLocal, writeLocal } from '../../../platform/storage';

export const kUsageKey = 'scada_component_usage';
export const kRecentKey = 'scada_component_recent';
export const kRecentKept = 20;

export interface PaletteUsage {
  // item key -> number of placements
  counts: Readonly<Record<string, number>>;
  // item key -> time of the last placement (ms since 1970)
  recent: Readonly<Record<string, number>>;
}

export const kNoUsage: PaletteUsage = { counts: {}, recent: {} };

// A stored value that does not parse, or is not an object of numbers, counts as empty.
export function parseNumberMap(text: string | null): Record<string, number> {
  if (text === null) return {};
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return {};
  }
  if (!value || typeof value !== 'object' || Array.isArray(value)) return {};
  const out: Record<string, number> = {};
  for (const [key, n] of Object.entries(value)) if (typeof n === 'number' && Number.isFinite(n)) out[key] = n;
  return out;
}

export const readUsage = (): PaletteUsage => ({ counts: parseNumberMap(readLocal(kUsageKey)), recent: parseNumberMap(readLocal(kRecentKey)) });

export function writeUsage(usage: PaletteUsage): void {
  writeLocal(kUsageKey, JSON.stringify(usage.counts));
  writeLocal(kRecentKey, JSON.stringify(usage.recent));
}

// One placement: its count goes up by one and its time is stamped; only the 20 latest times stay.
export function recordUse(usage: PaletteUsage, key: string, now: number): PaletteUsage {
  const counts = { ...usage.counts, [key]: (usage.counts[key] ?? 0) + 1 };
  const latest = Object.entries({ ...usage.recent, [key]: now })
    .sort((a, b) => b[1] - a[1])
    .slice(0, kRecentKept);
  return { counts, recent: Object.fromEntries(latest) };
}

// Keys by last placement, newest first.
export function recentKeys(usage: PaletteUsage): string[] {
  return Object.entries(usage.recent)
    .sort((a, b) => b[1] - a[1])
    .map(([key]) => key);
}

// Keys placed at least once, most placed first (ties: the later placed first).
export function frequentKeys(usage: PaletteUsage): string[] {
  return Object.entries(usage.counts)
    .filter(([, n]) => n > 0)
    .sort((a, b) => b[1] - a[1] || (usage.recent[b[0]] ?? 0) - (usage.recent[a[0]] ?? 0))
    .map(([key]) => key);
}
