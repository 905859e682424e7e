// What each build brings, newest first; the dialog shows the first entry, which is this build's:
// its version is the application's own, so the two never disagree. Items are dictionary keys.
import { kAppVersion } from '../platform/version';

export interface ReleaseEntry {
  version: string;
  date: string;
  features: string[];
  improvements: string[];
  fixes: string[];
}

export const kReleaseTable: readonly ReleaseEntry[] = [
  {
    version: kAppVersion,
    date: '2026-12-16',
    features: ['release.0_1_0.browserMonitoring', 'release.0_1_0.languages'],
    improvements: ['release.0_1_0.backgroundPolling'],
    fixes: [],
  },
];

export const kLastSeenReleaseKey = 'tavrix_last_seen_release_notes';
