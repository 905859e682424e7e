// The alarm rule record, the level and colour of a severity, and the rule file the alarm engine
// reads. The engine's reader is strict (texts, a boolean, a whole-number duration; one odd rule
// fails the whole file), so every rule is written in exactly those types.

export type Condition = '>' | '>=' | '<' | '<=' | '==' | '!=';
export const kConditions: readonly Condition[] = ['>', '>=', '<', '<=', '==', '!='];

export interface AlarmRule {
  id: string;
  name: string;
  tagName: string;
  condition: string;
  threshold: number;
  severity: string;
  message: string;
  enabled: boolean;
  sound: string;
  customSoundName: string;
  customSoundData: string;
  soundDuration: number;
}

export const kDefaultSoundSeconds = 3;
export const kLongestSoundSeconds = 600;

export function newRule(now: number, count: number): AlarmRule {
  return {
    id: `alarm_${now}`,
    name: `새 경보 ${count + 1}`,
    tagName: '',
    condition: '==',
    threshold: 1,
    severity: '위험',
    message: '',
    enabled: true,
    sound: 'siren',
    customSoundName: '',
    customSoundData: '',
    soundDuration: kDefaultSoundSeconds,
  };
}

export type AlarmLevel = 'Critical' | 'High' | 'Warning';

export function levelOf(severity: unknown): AlarmLevel {
  return severity === '위험' ? 'Critical' : severity === '경고' ? 'High' : 'Warning';
}

const kSeverityColours: Readonly<Record<string, string>> = {
  위험: '#ef4444',
  경고: '#f97316',
  주의: '#eab308',
  해지: '#22c55e',
};

export function severityColour(severity: unknown): string {
  return (typeof severity === 'string' && kSeverityColours[severity]) || '#eab308';
}

// The stored play time: a whole number of seconds 0..600. A number is rounded and held in range;
// anything unreadable or negative gives the default.
export function wholeSeconds(value: unknown): number {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN;
  if (!Number.isFinite(n) || n < 0) return kDefaultSoundSeconds;
  return Math.min(kLongestSoundSeconds, Math.round(n));
}

const text = (v: unknown): string => (typeof v === 'string' ? v : v === undefined || v === null ? '' : String(v));

function thresholdOf(v: unknown): number {
  const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() !== '' ? Number(v) : NaN;
  return Number.isFinite(n) ? n : 0;
}

// Any stored object as a rule of the editor: every field in its type, unknown keys kept.
export function normaliseRule(value: unknown, fallbackId: string): AlarmRule & Record<string, unknown> {
  const r = value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
  return {
    ...r,
    id: text(r.id) || fallbackId,
    name: text(r.name),
    tagName: text(r.tagName),
    condition: text(r.condition) || '==',
    threshold: thresholdOf(r.threshold),
    severity: text(r.severity),
    message: text(r.message),
    enabled: r.enabled === true,
    sound: text(r.sound),
    customSoundName: text(r.customSoundName),
    customSoundData: text(r.customSoundData),
    soundDuration: wholeSeconds(r.soundDuration ?? kDefaultSoundSeconds),
  };
}

export function normaliseRules(values: readonly unknown[], now: number): AlarmRule[] {
  return values.map((v, i) => normaliseRule(v, `alarm_${now}_${i}`));
}

// The file's text: compact JSON, no byte-order mark, fields in the record's order, then any keys
// this editor does not know.
export function rulesFileText(rules: readonly AlarmRule[]): string {
  return JSON.stringify(
    rules.map((r) => {
      const rule = normaliseRule(r, r.id);
      const ordered: Record<string, unknown> = {};
      for (const key of kRuleFields) ordered[key] = rule[key];
      for (const [key, value] of Object.entries(rule)) if (!(key in ordered) && value !== undefined) ordered[key] = value;
      return ordered;
    }),
  );
}

const kRuleFields = [
  'id',
  'name',
  'tagName',
  'condition',
  'threshold',
  'severity',
  'message',
  'enabled',
  'sound',
  'customSoundName',
  'customSoundData',
  'soundDuration',
] as const satisfies readonly (keyof AlarmRule)[];

// The file read back: a missing or unparsable file, or anything but an array, is no rules.
export function parseRulesFile(text: string | null | undefined): unknown[] {
  if (!text) return [];
  try {
    const value = JSON.parse(text.replace(/^\uFEFF/, '')) as unknown;
    return Array.isArray(value) ? value : [];
  } catch {
    return [];
  }
}
