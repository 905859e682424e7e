// Reading a pane's history. The back end keeps the oldest limit x ids samples of a range, so an
// answer that fills the limit is followed by another from its last time to the range's end; the
// boundary time, which both answers may hold in part, is merged.
import type { HistoryPoint } from '../../api/history';

export const kReportLimit = 5000;
export const kReportSampleBound = 2_000_000;

// null: the back end answered, but not with success.
export type HistoryPage = (tagIds: readonly string[], start: string, end: string, limit: number) => Promise<HistoryPoint[] | null>;

export class HistoryAnswerError extends Error {}

export interface FetchedHistory {
  points: HistoryPoint[];
  // The bound was reached before the range's end.
  cut: boolean;
}

const samplesOf = (point: HistoryPoint) => Object.keys(point).filter((k) => k !== 'time').length;

export async function fetchReportHistory(
  page: HistoryPage,
  tagIds: readonly string[],
  start: string,
  end: string,
  { limit = kReportLimit, bound = kReportSampleBound }: { limit?: number; bound?: number } = {},
): Promise<FetchedHistory> {
  const points: HistoryPoint[] = [];
  let total = 0;
  let from = start;
  for (;;) {
    const answer = await page(tagIds, from, end, limit);
    if (answer === null) throw new HistoryAnswerError('history answer not a success');
    let samples = 0;
    for (const point of answer) {
      const n = samplesOf(point);
      samples += n;
      const last = points[points.length - 1];
      if (last && last.time === point.time) {
        const before = samplesOf(last);
        Object.assign(last, point);
        total += samplesOf(last) - before;
      } else {
        points.push({ ...point });
        total += n;
      }
    }
    const lastTime = answer[answer.length - 1]?.time;
    const full = samples >= limit * tagIds.length;
    if (!full || typeof lastTime !== 'string') return { points, cut: false };
    if (total >= bound) return { points, cut: true };
    // An answer all at one time cannot move on.
    if (lastTime === answer[0]?.time) return { points, cut: true };
    from = lastTime.replace(' ', 'T');
  }
}
