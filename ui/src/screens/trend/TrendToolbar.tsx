// The chart tab's toolbar: ranges, live dot, refresh, row badge, last query time, CSV, views
// and the panel toggle.
import { Download, PanelRightClose, PanelRightOpen, RefreshCw } from 'lucide-react';

import { useI18n } from '../../i18n/I18nProvider';
import { kRangeIcon, kTimeRanges, type TimeRange } from './trendRanges';
import type { ViewMode } from './trendSettings';

export interface TrendToolbarProps {
  range: TimeRange;
  onRange: (range: TimeRange) => void;
  live: boolean;
  onRefresh: () => void;
  rowCount: number | null;
  lastQuery: string | null;
  canCsv: boolean;
  onCsv: () => void;
  viewMode: ViewMode;
  onViewMode: (mode: ViewMode) => void;
  panelOpen: boolean;
  onPanel: () => void;
}

export function TrendToolbar(p: TrendToolbarProps) {
  const { t } = useI18n();
  return (
    <div className="tv-trend-toolbar" data-testid="trend-toolbar">
      <div className="tv-trend-ranges">
        {kTimeRanges.map((r) => (
          <button key={r} type="button" className={r === p.range ? 'active' : ''} data-testid={`trend-range-${r}`} onClick={() => p.onRange(r)}>
            {kRangeIcon[r]} {t(`trend.range.${r}`)}
          </button>
        ))}
      </div>
      {p.live && <span className="tv-trend-live" title={t('trend.liveRefresh')} data-testid="trend-live" />}
      <button type="button" title={t('trend.refresh')} data-testid="trend-refresh" onClick={p.onRefresh}>
        <RefreshCw size={14} />
      </button>
      {p.rowCount !== null && (
        <span className="tv-trend-badge" data-testid="trend-row-count">
          {p.rowCount.toLocaleString()}
          {t('trend.rowsSuffix')}
        </span>
      )}
      {p.lastQuery && (
        <span className="tv-trend-last" data-testid="trend-last-query">
          {p.lastQuery}
        </span>
      )}
      <span className="tv-trend-spacer" />
      <button type="button" title={t('trend.csv')} disabled={!p.canCsv} data-testid="trend-csv" onClick={p.onCsv}>
        <Download size={14} />
      </button>
      <div className="tv-trend-views">
        {(['1', '2', '4'] as const).map((v) => (
          <button key={v} type="button" className={v === p.viewMode ? 'active' : ''} data-testid={`trend-view-${v}`} onClick={() => p.onViewMode(v)}>
            {v}
          </button>
        ))}
      </div>
      <button type="button" title={t(p.panelOpen ? 'trend.panelClose' : 'trend.panelOpen')} data-testid="trend-panel-toggle" onClick={p.onPanel}>
        {p.panelOpen ? <PanelRightClose size={14} /> : <PanelRightOpen size={14} />}
      </button>
    </div>
  );
}
