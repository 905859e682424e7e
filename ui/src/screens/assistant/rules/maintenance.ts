// The maintenance log's rules: its storage keys, the days without accident, the checklist share.
export const kStartDateKey = 'scada_maintenance_start_date';
export const kCheckedKey = 'scada_maintenance_checked_items';
export const kSignatureKey = 'scada_maintenance_signature';
export const kSignatureDateKey = 'scada_maintenance_signature_date';
export const kDefaultStartDate = '2025-09-18';
export const kSignerMaxChars = 10;

export const kChecklist: ReadonlyArray<{ id: string; text: string }> = [
  { id: '1', text: '수배전반 전압 및 전류 정상 확인 (Volt/Ampere)' },
  { id: '2', text: '냉동기 및 냉각수 루프 운전 압력 점검' },
  { id: '3', text: '주요 배기/급기 송풍기 이음 및 진동 점검' },
  { id: '4', text: '공조기(AHU) 필터 차압 및 외관 육안 검사' },
  { id: '5', text: '소방 펌프 누수 여부 및 감시 제어반 확인' },
];

// Whole days from the start date to today, both at local midnight; a future or unreadable
// date counts 0.
export function daysWithoutAccident(startDate: string, now: Date): number {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(startDate);
  if (!m) return 0;
  const start = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
  const today = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  // Rounded, since a day across a daylight-saving change is not 24 hours long.
  const days = Math.round((today.getTime() - start.getTime()) / 86_400_000);
  return Number.isFinite(days) && days > 0 ? days : 0;
}

export function percentDone(checked: readonly string[], total = kChecklist.length): number {
  const known = new Set(kChecklist.map((i) => i.id));
  const count = new Set(checked.filter((id) => known.has(id))).size;
  return Math.round((count / total) * 100);
}

export function parseChecked(stored: string | null): string[] {
  try {
    const list: unknown = stored ? JSON.parse(stored) : [];
    return Array.isArray(list) ? list.map(String) : [];
  } catch {
    return [];
  }
}

export function toggleItem(checked: readonly string[], id: string): string[] {
  return checked.includes(id) ? checked.filter((c) => c !== id) : [...checked, id];
}

// The Korean long date ("2026년 3월 5일").
export function koreanLongDate(now: Date): string {
  return now.toLocaleDateString('ko-KR', { year: 'numeric', month: 'long', day: 'numeric' });
}

// What a reset removes: the ticks and the signature; the start date stays.
export const kResetKeys: readonly string[] = [kCheckedKey, kSignatureKey, kSignatureDateKey];
