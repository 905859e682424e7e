// What the log window shows of the audit rows: texts per column, counters, filters and search.
import type { AccessEntry, ControlEntry } from '../../api/logs';

export const kDash = '—';

export type AccessFilter = 'all' | 'LOGIN' | 'LOGOUT';
export type ControlFilter = 'all' | 'BO' | 'AO' | 'VD' | 'VA';

const kDigitalTypes = new Set(['BO', 'DO', 'BI', 'VD']);
const kAnalogTypes = new Set(['AO', 'AI', 'VA']);

export const isDigitalType = (tagType: string) => kDigitalTypes.has(String(tagType).toUpperCase());
export const isAnalogType = (tagType: string) => kAnalogTypes.has(String(tagType).toUpperCase());

type Texts = (key: string) => string;

// The mode column: a mode only for a login that names one, in the UI language.
export function accessModeText(entry: Pick<AccessEntry, 'action' | 'mode'>, t: Texts): string {
  if (entry.action !== 'LOGIN' || !entry.mode) return kDash;
  return t(entry.mode === 'edit' ? 'logs.modeEdit' : 'logs.modeMonitoring');
}

export const accessActionText = (action: string, t: Texts) => t(action === 'LOGIN' ? 'logs.login' : 'logs.logout');
export const clientText = (isDesktop: unknown) => (isDesktop === true ? 'App' : 'Browser');
export const feedbackText = (feedback: unknown) => (feedback === true ? 'RTU' : 'TCP');

// A control value as read: ON/OFF for a digital kind, "—" for nothing, else the value as text.
export function controlValueText(value: unknown, tagType: string): string {
  if (value === null || value === undefined || value === '') return kDash;
  if (isDigitalType(tagType)) {
    if (value === 1 || value === '1' || value === true || value === 'true') return 'ON';
    if (value === 0 || value === '0' || value === false || value === 'false') return 'OFF';
  }
  return typeof value === 'object' ? JSON.stringify(value) : String(value);
}

const lower = (value: unknown) => String(value ?? '').toLowerCase();

export function filterAccess(entries: readonly AccessEntry[], filter: AccessFilter, search: string): AccessEntry[] {
  const needle = search.trim().toLowerCase();
  return entries.filter((e) => {
    if (filter !== 'all' && e.action !== filter) return false;
    if (needle === '') return true;
    return lower(e.user_id).includes(needle) || lower(e.mode).includes(needle) || String(e.timestamp ?? '').includes(search.trim());
  });
}

export function filterControl(entries: readonly ControlEntry[], filter: ControlFilter, search: string): ControlEntry[] {
  const needle = search.trim().toLowerCase();
  return entries.filter((e) => {
    if (filter !== 'all' && String(e.tag_type).toUpperCase() !== filter) return false;
    if (needle === '') return true;
    return (
      lower(e.user_id).includes(needle) ||
      lower(e.tag_id).includes(needle) ||
      lower(e.tag_type).includes(needle) ||
      String(e.timestamp ?? '').includes(search.trim())
    );
  });
}

export function accessCounts(entries: readonly AccessEntry[]) {
  return {
    all: entries.length,
    login: entries.filter((e) => e.action === 'LOGIN').length,
    logout: entries.filter((e) => e.action === 'LOGOUT').length,
  };
}

export function controlCounts(entries: readonly ControlEntry[]) {
  return {
    all: entries.length,
    digital: entries.filter((e) => isDigitalType(e.tag_type)).length,
    analog: entries.filter((e) => isAnalogType(e.tag_type)).length,
  };
}
