// The checks of "확인", in order; the first that fails stops the save. Field marks are keyed
// "<position in the list>:<field>".
import { listOfPage, text, type CommState } from './commState';
import { adapterIndexes } from './records';

export type FieldMarks = Record<string, string>;

export interface CheckResult {
  ok: boolean;
  // Dictionary key of the alert to show, when there is one.
  alert?: string;
  marks?: FieldMarks;
}

export const kTokenSchemes = ['Bearer ', 'Basic ', 'Token '] as const;

export function splitToken(token: unknown): { scheme: string; value: string } {
  const t = text(token);
  const scheme = kTokenSchemes.find((s) => t.startsWith(s)) ?? '';
  return { scheme, value: t.slice(scheme.length) };
}

function hasDuplicates(values: string[]): boolean {
  const present = values.filter((v) => v !== '');
  return new Set(present).size !== present.length;
}

export function markKey(index: number, field: string): string {
  return `${index}:${field}`;
}

export function confirmCheck(state: CommState): CheckResult {
  const page = state.ui_commType;
  const list = listOfPage(state, page);
  if (page === 'tcp' && hasDuplicates(list.map((r) => text(r.ip).trim())))
    return { ok: false, alert: 'comm.confirm.duplicateIp' };
  if (page === 'bacnet_ip') {
    const adapters = adapterIndexes(list);
    if (hasDuplicates(adapters.map((i) => text(list[i]!.ip).trim()))) return { ok: false, alert: 'comm.confirm.duplicateIp' };
    const marks: FieldMarks = {};
    for (const i of adapters) {
      for (const field of ['ip', 'port']) if (text(list[i]![field]).trim() === '') marks[markKey(i, field)] = 'comm.mark.enter';
    }
    if (Object.keys(marks).length > 0) return { ok: false, marks };
  }
  if (page === 'rtu' && hasDuplicates(list.map((r) => text(r.port))))
    return { ok: false, alert: 'comm.confirm.duplicatePort' };
  if (page === 'restapi') {
    const marks: FieldMarks = {};
    list.forEach((r, i) => {
      if (splitToken(r.token).value.trim() === '') marks[markKey(i, 'token')] = 'comm.mark.required';
    });
    if (Object.keys(marks).length > 0) return { ok: false, alert: 'comm.confirm.tokenRequired', marks };
  }
  return { ok: true };
}

// Every adapter needs address and port before the explorer opens or a test runs.
export function missingAdapterFields(state: CommState, only?: number): FieldMarks {
  const list = state.bacnetIpConfig;
  const marks: FieldMarks = {};
  const indexes = only === undefined ? adapterIndexes(list) : [only];
  for (const i of indexes) {
    const r = list[i];
    if (!r) continue;
    for (const field of ['ip', 'port']) if (text(r[field]).trim() === '') marks[markKey(i, field)] = 'comm.mark.required';
  }
  return marks;
}
