// The browser's own check of the rules against the polled tags (display only: it raises and
// stores nothing in the plant). Numbers compare as the alarm engine compares them.
import { levelOf, type AlarmRule } from './alarmRule';
import type { ActiveAlarm } from './activeAlarms';

export type PolledTags = Record<string, Record<string, Record<string, unknown>>>;

const kEqualWithin = 1e-5;

// The engine's number reading: an optional sign, a decimal with an optional exponent, or
// inf / infinity / nan; no surrounding blanks.
export function engineNumber(value: unknown): number | null {
  if (typeof value === 'number') return value;
  if (typeof value !== 'string') return null;
  if (/^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(value)) return Number(value);
  const word = /^([+-]?)(inf|infinity|nan)$/i.exec(value);
  if (!word) return null;
  if (word[2]!.toLowerCase() === 'nan') return NaN;
  return word[1] === '-' ? -Infinity : Infinity;
}

export function holds(condition: string, value: unknown, threshold: unknown): boolean {
  // Polled values may arrive as number texts; they compare as the engine's numbers do.
  const v = typeof value === 'number' ? value : engineNumber(value);
  const t = typeof threshold === 'number' ? threshold : engineNumber(threshold);
  if (v !== null && t !== null) {
    switch (condition) {
      case '>':
        return v > t;
      case '>=':
        return v >= t;
      case '<':
        return v < t;
      case '<=':
        return v <= t;
      case '==':
      case '=':
        return Math.abs(v - t) < kEqualWithin;
      case '!=':
      case '<>':
        return Math.abs(v - t) >= kEqualWithin;
      default:
        return false;
    }
  }
  const a = String(value);
  const b = String(threshold);
  if (condition === '==' || condition === '=') return a === b;
  if (condition === '!=' || condition === '<>') return a !== b;
  return false;
}

const noSpace = (s: string) => s.replace(/\s+/g, '');

export function findTag(tags: PolledTags, tagName: string): Record<string, unknown> | null {
  for (const group of Object.values(tags)) {
    if (group && typeof group === 'object' && group[tagName]) return group[tagName]!;
  }
  for (const group of Object.values(tags)) {
    for (const tag of Object.values(group ?? {})) if (tag && tag.name === tagName) return tag;
  }
  for (const group of Object.values(tags)) {
    for (const tag of Object.values(group ?? {})) if (tag && typeof tag.name === 'string' && noSpace(tag.name) === noSpace(tagName)) return tag;
  }
  return null;
}

export function hasTagsAndRules(tags: PolledTags | null, rules: readonly AlarmRule[]): boolean {
  return !!tags && Object.keys(tags).length > 0 && rules.length > 0;
}

export function checkRules(tags: PolledTags | null, rules: readonly AlarmRule[], time: string): ActiveAlarm[] {
  if (!tags || !hasTagsAndRules(tags, rules)) return [];
  const out: ActiveAlarm[] = [];
  for (const rule of rules) {
    if (!rule.enabled || !rule.tagName) continue;
    const tag = findTag(tags, rule.tagName);
    if (!tag) continue;
    const value = tag.value !== undefined && tag.value !== null ? tag.value : tag.val;
    if (value === undefined || value === null) continue;
    if (!holds(rule.condition, value, rule.threshold)) continue;
    out.push({
      id: rule.id,
      time,
      tag: rule.tagName,
      msg: rule.message || rule.name || '',
      level: levelOf(rule.severity),
      ack: false,
      _originalName: rule.name || '',
      _condition: `${rule.condition} ${rule.threshold}`,
      _currentValue: value,
      _severity: rule.severity || '경고',
      _sound: rule.sound,
      _customSoundData: rule.customSoundData,
      _soundDuration: rule.soundDuration,
    });
  }
  return out;
}
