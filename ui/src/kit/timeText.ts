// Dates and times as the screens write and read them: always the local wall clock, fixed
// digit forms ("YYYY-MM-DD HH:MM:SS" is how the history tables keep a time), and the Korean
// locale's own forms where a screen shows those.

export const two = (n: number) => String(n).padStart(2, '0');

// "YYYY-MM-DD".
export function localDate(d: Date): string {
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
}

// "HH:MM".
export function localHourMinute(d: Date): string {
  return `${two(d.getHours())}:${two(d.getMinutes())}`;
}

// "HH:MM:SS", 24-hour.
export function localTime(d: Date): string {
  return `${localHourMinute(d)}:${two(d.getSeconds())}`;
}

// "YYYY-MM-DD HH:MM:SS"; with "T" between, as the history route reads its bounds.
export function localDateTime(d: Date, between: ' ' | 'T' = ' '): string {
  return `${localDate(d)}${between}${localTime(d)}`;
}

// The value of a datetime-local field: "YYYY-MM-DDTHH:MM".
export function localFieldTime(d: Date): string {
  return `${localDate(d)}T${localHourMinute(d)}`;
}

// A stored "YYYY-MM-DD HH:MM[:SS]" (or with "T") read as local time; NaN for anything else.
export function localTimeMs(text: unknown): number {
  if (typeof text !== 'string') return Number.NaN;
  const m = /^(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2})(?::(\d{2}))?/.exec(text);
  if (!m) return Number.NaN;
  return new Date(+m[1]!, +m[2]! - 1, +m[3]!, +m[4]!, +m[5]!, m[6] ? +m[6] : 0).getTime();
}

// The Korean locale's date and time: 'plain' as the locale writes it by default (12-hour with
// 오전/오후, no leading zeros), 'digits' two digits each and 24-hour.
export function koreanStamp(d: Date, form: 'plain' | 'digits'): string {
  return form === 'plain'
    ? d.toLocaleString('ko-KR')
    : d.toLocaleString('ko-KR', { year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit', second: '2-digit', hourCycle: 'h23' });
}
