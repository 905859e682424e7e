// The rule editor's steps as functions of the list, the working copy and the tags. A refusal is
// a dictionary key with the values to fill in; the dialog words it.
import { newRule, wholeSeconds, type AlarmRule } from './alarmRule';
import { severityText } from './historyView';

export interface Refusal {
  key: string;
  values?: Record<string, string | number>;
}

export interface EditorTag {
  id: string;
  name?: string;
  key?: string;
}

// Opening: later duplicates of an id dropped; the selection kept while its id exists.
export function openList(rules: readonly AlarmRule[], selectedId: string | null): { rules: AlarmRule[]; selectedId: string | null } {
  const seen = new Set<string>();
  const unique = rules.filter((r) => (seen.has(r.id) ? false : (seen.add(r.id), true)));
  const keep = selectedId !== null && unique.some((r) => r.id === selectedId);
  return { rules: unique, selectedId: keep ? selectedId : (unique[0]?.id ?? null) };
}

// A list that arrives from elsewhere (the project's rules read, a save, another window) replaces
// the shown one, but rules added here and not yet saved are the user's work and stay at its end;
// the working copy stays while its rule is shown. `before` is the list that arrived last.
export function takeList(
  before: readonly AlarmRule[],
  incoming: readonly AlarmRule[],
  rules: readonly AlarmRule[],
  working: AlarmRule | null,
): { rules: AlarmRule[]; working: AlarmRule | null } {
  const opened = openList(incoming, working?.id ?? null);
  const known = new Set(before.map((r) => r.id));
  const arrived = new Set(opened.rules.map((r) => r.id));
  const local = working && !rules.some((r) => r.id === working.id) ? [...rules, working] : rules;
  const drafts = local.filter((r) => !known.has(r.id) && !arrived.has(r.id));
  const next = [...opened.rules, ...drafts];
  if (working && next.some((r) => r.id === working.id)) return { rules: next, working };
  return { rules: next, working: next.find((r) => r.id === opened.selectedId) ?? null };
}

export function showsTypedThreshold(threshold: number): boolean {
  return threshold !== 0 && threshold !== 1;
}

// A message that still follows the old name follows the new one.
export function renameRule(rule: AlarmRule, name: string): AlarmRule {
  const follows = rule.message === '' || rule.message === `${rule.name} 발생` || rule.message === `${rule.name} 경보 발생`;
  return { ...rule, name, message: follows ? (name === '' ? '' : `${name} 발생`) : rule.message };
}

export function tagDisplayName(tag: { id?: unknown; name?: unknown }): string {
  return (typeof tag.name === 'string' && tag.name) || (typeof tag.id === 'string' ? tag.id : '');
}

export function chooseTag(rule: AlarmRule, tag: { id: string; name?: unknown }): AlarmRule {
  const display = tagDisplayName(tag);
  const name = rule.name === '' || rule.name.startsWith('새 경보') ? `${display} 경보` : rule.name;
  const message = rule.message === '' ? `${display} 경보 발생` : rule.message;
  return { ...rule, tagName: tag.id, name, message };
}

const sameCondition = (a: AlarmRule, b: AlarmRule) =>
  a.tagName === b.tagName && a.condition === b.condition && String(a.threshold) === String(b.threshold);

const nameOr = (r: AlarmRule) => r.name || '(이름없음)';

export function refuseApply(working: AlarmRule, rules: readonly AlarmRule[]): Refusal | null {
  if (working.tagName.trim() === '') return { key: 'alarms.refuse.noTag' };
  if (working.message.trim() === '') return { key: 'alarms.refuse.noMessage' };
  const twin = rules.find((r) => r.id !== working.id && sameCondition(r, working));
  if (twin) return { key: 'alarms.refuse.sameCondition', values: { name: nameOr(twin) } };
  return null;
}

export function replaceRule(rules: readonly AlarmRule[], working: AlarmRule): AlarmRule[] {
  const at = rules.findIndex((r) => r.id === working.id);
  if (at < 0) return [...rules, working];
  const next = rules.slice();
  next[at] = working;
  return next;
}

export function addRule(rules: readonly AlarmRule[], now: number): AlarmRule[] {
  return [...rules, newRule(now, rules.length)];
}

const firstText = (...values: unknown[]) => values.find((v): v is string => typeof v === 'string' && v !== '');

export function bulkRules(tags: readonly Record<string, unknown>[], now: number): AlarmRule[] {
  return tags.map((tag, index) => ({
    ...newRule(now, 0),
    id: `alarm_${now}_${index}`,
    name: `${firstText(tag.name, tag.id, tag.key) ?? '새 경보'} 경보`,
    message: `${firstText(tag.name, tag.id, tag.key) ?? '태그'} 경보 발생`,
    tagName: firstText(tag.id, tag.key) ?? '',
    severity: '위험',
  }));
}

export function soundToAll(rules: readonly AlarmRule[], working: AlarmRule): AlarmRule[] {
  const sound = {
    sound: working.sound,
    soundDuration: wholeSeconds(working.soundDuration),
    customSoundName: working.customSoundName,
    customSoundData: working.customSoundData,
  };
  return rules.map((r) => ({ ...r, ...sound }));
}

const noSpace = (s: string) => s.replace(/\s+/g, '');

// A rule entered with the tag's name is stored with the tag's id.
export function nameToId(tagName: string, tags: readonly EditorTag[]): string {
  if (tagName === '' || tags.some((t) => t.id === tagName)) return tagName;
  const byName = tags.find((t) => typeof t.name === 'string' && (t.name === tagName || noSpace(t.name) === noSpace(tagName)));
  return byName ? byName.id : tagName;
}

export type SaveOutcome = { refusal: Refusal } | { rules: AlarmRule[] };

export function saveAll(rules: readonly AlarmRule[], working: AlarmRule | null, tags: readonly EditorTag[] | null): SaveOutcome {
  if (working) {
    if (working.tagName.trim() === '') return { refusal: { key: 'alarms.refuse.saveNoTag' } };
    if (working.message.trim() === '') return { refusal: { key: 'alarms.refuse.saveNoMessage' } };
  }
  const blank = rules.find(
    (r) => r.id !== working?.id && r.enabled && (r.tagName.trim() === '' || r.message.trim() === ''),
  );
  if (blank) return { refusal: { key: 'alarms.refuse.ruleBlank', values: { name: blank.name } } };
  const merged = (working ? replaceRule(rules, working) : rules.slice()).map((r) => ({
    ...r,
    soundDuration: wholeSeconds(r.soundDuration),
  }));
  const tagged = merged.filter((r) => r.tagName !== '');
  for (let i = 0; i < tagged.length; i++) {
    for (let j = 0; j < i; j++) {
      if (sameCondition(tagged[i]!, tagged[j]!)) return { refusal: { key: 'alarms.refuse.duplicate', values: { name: nameOr(tagged[i]!) } } };
    }
  }
  if (!tags || tags.length === 0) return { rules: merged };
  return { rules: merged.map((r) => ({ ...r, tagName: nameToId(r.tagName, tags) })) };
}

// The rule as one line, its fixed words in the UI language.
export function previewLine(rule: AlarmRule, tagDisplay: string | null, t: (key: string) => string): string {
  return `[${severityText(rule.severity, t)}] ${tagDisplay || t('alarms.preview.tag')} ${rule.condition} ${rule.threshold} → ${rule.message || t('alarms.preview.raised')}`;
}

export function savedCounts(rules: readonly AlarmRule[]): { count: number; enabled: number } {
  return { count: rules.length, enabled: rules.filter((r) => r.enabled).length };
}
