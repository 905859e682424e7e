import { en } from './en/index';
import { ko } from './ko/index';

export type Lang = 'ko' | 'en';
export const kLanguageKey = 'scada_language';
export const kDefaultLang: Lang = 'ko';

const kTables: Record<Lang, Readonly<Record<string, string>>> = { ko, en };

export function isLang(value: unknown): value is Lang {
  return value === 'ko' || value === 'en';
}

// The current language's text, else the Korean text, else the key itself.
export function translate(lang: Lang, key: string, tables = kTables): string {
  return tables[lang]?.[key] ?? tables.ko[key] ?? key;
}

export function storedLang(read: (key: string) => string | null): Lang {
  const value = read(kLanguageKey);
  return isLang(value) ? value : kDefaultLang;
}

// The payload of "lang-changed": a text, or from a two-parameter handler the second argument
// when it is a text, else the first.
export function langFromEvent(first: unknown, second?: unknown): Lang | undefined {
  const candidate = typeof second === 'string' ? second : first;
  return isLang(candidate) ? candidate : undefined;
}

// A dictionary text with its named places ("{name}") filled in one pass; a value that itself holds
// "{...}" or "$" goes in as it is, and a place without a value stays.
export function fill(text: string, values: Readonly<Record<string, string | number>> = {}): string {
  return text.replace(/\{(\w+)\}/g, (place, name: string) => (Object.hasOwn(values, name) ? String(values[name]) : place));
}
