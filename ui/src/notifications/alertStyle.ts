// The look of an alert is chosen from its text, first match wins.
export type AlertKind = 'error' | 'success' | 'warning' | 'info';

const kRules: ReadonlyArray<{ kind: AlertKind; words: readonly string[] }> = [
  { kind: 'error', words: ['실패', '오류', '에러', 'error', 'fail', '없습니다', '올바르지', '삭제할 수 없'] },
  { kind: 'success', words: ['완료', '성공', '저장되었', 'success', '추가 완료', '복사'] },
  { kind: 'warning', words: ['주의', '경고', 'warning', '중복', 'caution'] },
];

export const kAlertLabelKeys: Record<AlertKind, string> = {
  error: 'alert.label.error',
  success: 'alert.label.success',
  warning: 'alert.label.warning',
  info: 'alert.label.info',
};

export function alertKind(text: string): AlertKind {
  const lower = text.toLowerCase();
  for (const rule of kRules) if (rule.words.some((word) => lower.includes(word))) return rule.kind;
  return 'info';
}
