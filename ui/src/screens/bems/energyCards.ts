// The indicator cards' figures: the share of the target, its bar and whether it reads as rising.
export interface TargetShare {
  // Percent of the target with one decimal, or null without a target.
  percent: number | null;
  rising: boolean;
  barWidth: number;
  barColour: string;
}

export function barColour(progress: number): string {
  if (progress > 100) return '#ef4444';
  if (progress > 80) return '#f59e0b';
  return '#3b82f6';
}

export function targetShare(value: number, target: number): TargetShare {
  if (!(target > 0)) return { percent: null, rising: false, barWidth: 0, barColour: barColour(0) };
  const progress = (value / target) * 100;
  return { percent: Math.round(progress * 10) / 10, rising: value > target, barWidth: Math.min(Math.max(progress, 0), 100), barColour: barColour(progress) };
}

export function trendText(share: TargetShare): string {
  return share.percent === null ? 'N/A' : `${share.percent.toFixed(1)}%`;
}

export function formatKwh(value: number, locale?: string): string {
  return `${value.toLocaleString(locale, { minimumFractionDigits: 1, maximumFractionDigits: 1 })} kWh`;
}

export function formatWon(value: number, locale?: string): string {
  return `₩${Math.round(value).toLocaleString(locale)}`;
}
