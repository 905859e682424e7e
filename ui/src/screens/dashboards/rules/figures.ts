// The clocks and the random code lines of the showpiece dashboards (random source injected).
import { localTime, two } from '../../../kit/timeText';

// Hours, minutes, seconds and two digits of milliseconds.
export function cyberClock(ms: number): string {
  const d = new Date(ms);
  return `${localTime(d)}.${two(Math.floor(d.getMilliseconds() / 10))}`;
}

export function monthDayYear(ms: number): string {
  const d = new Date(ms);
  return `${two(d.getMonth() + 1)}/${two(d.getDate())}/${d.getFullYear()}`;
}

export const digits = (count: number, random: () => number) => Array.from({ length: count }, () => Math.floor(random() * 10)).join('');

export function dataCoreCode(random: () => number): [string, string] {
  return [`8 . 13 2 ${digits(2, random)}`, `8 4 3 . ${digits(6, random)}`];
}

export const kApartmentFirstLines = ['BLDG: ALPHA', 'FL: 01-15', 'CODE: 0x0000', 'STS: NORMAL'];

export function apartmentLines(random: () => number): string[] {
  return ['BLDG: ALPHA', `FL: ${digits(2, random)}`, `CODE: 0x${digits(4, random)}`, 'STS: SCANNING'];
}

// The bearing scale: marks every 10 from -70 to 70, labels every 20.
export function bearingMarks(): { at: number; label?: string }[] {
  const marks = [];
  for (let at = -70; at <= 70; at += 10) marks.push(at % 20 === 0 ? { at, label: String(at) } : { at });
  return marks;
}
