// The simulated waveforms of the sample demo (no measurement: shown with the sample mark).
import type { HistoryPoint } from '../../api/history';
import { localDateTime } from '../../kit/timeText';
import type { Pen } from './trendPens';
import type { TimeRange } from './trendRanges';

const kDemoSteps: Readonly<Record<Exclude<TimeRange, 'custom'>, { points: number; stepMs: number }>> = {
  '1h': { points: 60, stepMs: 60_000 },
  '1d': { points: 144, stepMs: 600_000 },
  '1m': { points: 90, stepMs: 8 * 3600_000 },
  '1y': { points: 120, stepMs: 3 * 86400_000 },
};

export const kDemoPens: readonly Pen[] = [
  { id: 'demo_temp', key: 'demo_temp', name: '온도 (℃)', color: '#0ea5e9', unit: '℃', visible: true, tagType: 'DEMO', groupId: 0 },
  { id: 'demo_pres', key: 'demo_pres', name: '압력 (MPa)', color: '#10b981', unit: 'MPa', visible: true, tagType: 'DEMO', groupId: 0 },
  { id: 'demo_flow', key: 'demo_flow', name: '유량 (m³/h)', color: '#f59e0b', unit: 'm³/h', visible: true, tagType: 'DEMO', groupId: 0 },
];

const round = (v: number, digits: number) => Number(v.toFixed(digits));

// Custom ranges show the "1h" shape.
export function demoRows(range: TimeRange, now: number, random: () => number): HistoryPoint[] {
  const { points, stepMs } = kDemoSteps[range === 'custom' ? '1h' : range];
  const rows: HistoryPoint[] = [];
  for (let n = 0; n < points; n++) {
    const i = n / points;
    const t = new Date(now - (points - 1 - n) * stepMs);
    rows.push({
      time: localDateTime(t),
      demo_temp: round(22 + 5 * Math.sin(4 * Math.PI * i) + 0.8 * (random() - 0.5), 2),
      demo_pres: round(1.5 + 0.3 * Math.cos(3 * Math.PI * i + 1) + 0.05 * (random() - 0.5), 3),
      demo_flow: round(120 + 30 * Math.sin(2 * Math.PI * i + 0.5) + 10 * Math.cos(6 * Math.PI * i) + 2 * (random() - 0.5), 1),
    });
  }
  return rows;
}
