// What each build brings, newest first; the dialog shows the first entry. Items are dictionary keys.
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
    features: ['release.0_1_0.browserMonitoring', 'release.0_1_0.languages'],
    improvements: ['release.0_1_0.backgroundPolling'],
    fixes: [],
  },
];

export const kLastSeenReleaseKey = 'tavrix_last_seen_release_notes';
