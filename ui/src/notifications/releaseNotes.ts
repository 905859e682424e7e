// What each build brings, newest first; the dialog shows the first entry.
export interface ReleaseEntry {
  version: string;
  date: string;
  features: string[];
  improvements: string[];
  fixes: string[];
}

export const kReleaseTable: readonly ReleaseEntry[] = [
  {
    version: '0.1.0',
    date: '2026-12-16',
    features: ['웹 브라우저에서 실시간 태그 값 감시', '한국어와 영어 화면 전환'],
    improvements: ['태그 값 수집을 백그라운드 작업으로 분리하여 화면 응답성 향상'],
    fixes: [],
  },
];

export const kLastSeenReleaseKey = 'tavrix_last_seen_release_notes';
