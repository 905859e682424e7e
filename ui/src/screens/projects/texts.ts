// A key another feature may not define yet; texts are filled by the dictionary's `fill`.
export { fill } from '../../i18n/translate';

export function textOr(t: (key: string) => string, key: string, fallback: string): string {
  const text = t(key);
  return text === key ? fallback : text;
}
