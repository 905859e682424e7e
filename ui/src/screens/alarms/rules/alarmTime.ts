// Times shown in local time everywhere. The engine's feed gives a UTC time of day and its rows a
// UTC date and time with a nine-digit fraction; rows written by the history commands are local.

const pad = (n: number) => String(n).padStart(2, '0');

export function localTimeOfDay(d: Date): string {
  return `${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`;
}

// Local date and time, 24-hour, as the Korean locale writes it.
export function localStamp(d: Date): string {
  return d.toLocaleString('ko-KR', { year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit', second: '2-digit', hourCycle: 'h23' });
}

// The moment of a UTC "%H:%M:%S": today, or yesterday when today's lies ahead of now.
export function utcTimeOfDayToDate(text: string, now: Date): Date | undefined {
  const m = /^(\d{1,2}):(\d{2}):(\d{2})$/.exec(text);
  if (!m) return undefined;
  const at = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate(), Number(m[1]), Number(m[2]), Number(m[3])));
  if (at.getTime() > now.getTime()) at.setUTCDate(at.getUTCDate() - 1);
  return at;
}

// A UTC "%H:%M:%S" of today, or of yesterday when today's lies ahead of now, in local time.
export function utcTimeOfDayToLocal(text: string, now: Date): string {
  const at = utcTimeOfDayToDate(text, now);
  return at ? localTimeOfDay(at) : text;
}

// A row's start time for display: the engine's UTC text (nine-digit fraction) in local time;
// the commands' local text as it is.
export function rowTimeToLocal(text: string): string {
  const m = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})\.\d{9}$/.exec(text);
  if (!m) return text;
  const d = new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3]), Number(m[4]), Number(m[5]), Number(m[6])));
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${localTimeOfDay(d)}`;
}
