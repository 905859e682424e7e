// One indicator card: title, value, the share of its target, a sub-line and the progress bar.
import { TrendingUp } from 'lucide-react';

import type { TargetShare } from './energyCards';
import { trendText } from './energyCards';

export interface EnergyCardProps {
  id: string;
  title: string;
  value: string;
  // Without a share the card shows no trend at all.
  share?: TargetShare;
  subLine: string;
}

export function EnergyCard({ id, title, value, share, subLine }: EnergyCardProps) {
  return (
    <div className="tv-bems-card" data-testid={`bems-card-${id}`}>
      <div className="tv-bems-card-title">{title}</div>
      <div className="tv-bems-card-value" data-testid={`bems-value-${id}`}>
        {value}
      </div>
      {share && (
        <div className={`tv-bems-trend${share.rising ? ' rising' : ''}`} data-testid={`bems-trend-${id}`} data-rising={share.rising}>
          {share.rising && <TrendingUp size={14} />} {trendText(share)}
        </div>
      )}
      <div className="tv-bems-card-sub" data-testid={`bems-sub-${id}`}>
        {subLine}
      </div>
      {share && (
        <div className="tv-bems-bar">
          <div className="tv-bems-bar-fill" data-testid={`bems-bar-${id}`} style={{ width: `${share.barWidth}%`, background: share.barColour }} />
        </div>
      )}
    </div>
  );
}
