// The rule list as CSV and back. Any field holding a comma, a quote or a line break is quoted
// (name and message always are), and a quoted line break is read back as part of its field. A
// field a spreadsheet would take for a formula is written safe and read back as it was.
import { csvDocument, csvField as field, csvQuoted as quote, fromSpreadsheetSafe, parseCsv } from '../../../kit/csv';
import { newRule, wholeSeconds, type AlarmRule } from './alarmRule';

export const kCsvHeader = 'id,name,tagName,condition,threshold,severity,message,enabled,sound,soundDuration';

export function rulesToCsv(rules: readonly AlarmRule[]): string {
  const lines = rules.map((r) =>
    [
      field(r.id),
      quote(r.name),
      field(r.tagName),
      field(r.condition),
      field(String(r.threshold)),
      field(r.severity),
      quote(r.message),
      String(r.enabled),
      field(r.sound),
      String(wholeSeconds(r.soundDuration)),
    ].join(','),
  );
  return csvDocument([kCsvHeader, ...lines], true);
}

const decimal = (s: string | undefined, fallback: number) => {
  if (s === undefined || s.trim() === '') return fallback;
  const n = Number(s.trim());
  return Number.isFinite(n) ? n : fallback;
};

export interface CsvImport {
  rules: AlarmRule[];
  overwritten: number;
  added: number;
}

// null: fewer than two records, nothing to do.
export function importCsv(text: string, current: readonly AlarmRule[], now: number): CsvImport | null {
  const records = parseCsv(text).map((fields) => fields.map(fromSpreadsheetSafe));
  if (records.length < 2) return null;
  const rules = current.slice();
  let overwritten = 0;
  let added = 0;
  records.slice(1).forEach((f, i) => {
    if (f.length < 9) return;
    const lineIndex = i + 1;
    const durationText = f[9];
    const duration = durationText === undefined || durationText.trim() === '' ? 3 : Number(durationText.trim());
    const row: AlarmRule = {
      ...newRule(now, 0),
      id: f[0] || `alarm_${now}_${lineIndex}`,
      name: f[1] ?? '',
      tagName: f[2] ?? '',
      condition: f[3] || '==',
      threshold: decimal(f[4], 0),
      severity: f[5] || '위험',
      message: f[6] ?? '',
      enabled: f[7] === 'true',
      sound: f[8] || 'siren',
      soundDuration: wholeSeconds(duration),
      customSoundName: '',
      customSoundData: '',
    };
    const at = rules.findIndex((r) => r.id === row.id);
    if (at >= 0) {
      const old = rules[at]!;
      rules[at] = old.sound === row.sound ? { ...row, customSoundName: old.customSoundName, customSoundData: old.customSoundData } : row;
      overwritten++;
    } else {
      rules.push(row);
      added++;
    }
  });
  return { rules, overwritten, added };
}
