// Times shown in local time everywhere. The engine's feed gives a local time of day and every row
// a local date and time; only rows that older versions of the engine wrote carry a UTC date and
// time with a nine-digit fraction.
import { koreanStamp, localDateTime, localTime } from '../../../kit/timeText';


export const localTimeOfDay = localTime;

// Local date and time, 24-hour, as the Korean locale writes it.
export const localStamp = (d: Date) => koreanStamp(d, 'digits');

// The moment of a local "%H:%M:%S": today, or yesterday when today's lies ahead of now.
export function timeOfDayToDate(text: string, now: Date): Date | undefined {
  const m = /^(\d{1,2}):(\d{2}):(\d{2})$/.exec(text);
  if (!m) return undefined;
  const at = new Date(now.getFullYear(), now.getMonth(), now.getDate(), Number(m[1]), Number(m[2]), Number(m[3]));
  if (at.getTime() > now.getTime()) at.setDate(at.getDate() - 1);
  return at;
}

// A row's time for display: a local text as it is; an older engine's UTC text (nine-digit
// fraction) in local time.
export function rowTimeToLocal(text: string): string {
  const m = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})\.\d{9}$/.exec(text);
  if (!m) return text;
  const d = new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3]), Number(m[4]), Number(m[5]), Number(m[6])));
  return localDateTime(d);
}

// A row's start time in milliseconds: a local "YYYY-MM-DD HH:MM:SS", or an older engine's UTC
// text.
export function rowStartMs(text: string): number | undefined {
  const utc = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})\.\d{9}$/.exec(text);
  if (utc) return Date.UTC(Number(utc[1]), Number(utc[2]) - 1, Number(utc[3]), Number(utc[4]), Number(utc[5]), Number(utc[6]));
  const local = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})$/.exec(text);
  if (!local) return undefined;
  return new Date(Number(local[1]), Number(local[2]) - 1, Number(local[3]), Number(local[4]), Number(local[5]), Number(local[6])).getTime();
}
