// The side panel: the pens of the selected group, their values and statistics, visibility,
// group and removal.
import { Plus, Trash2 } from 'lucide-react';

import { useI18n } from '../../i18n/I18nProvider';
import type { Pen } from './trendPens';
import type { PenStats } from './trendSeries';

export interface PenPanelProps {
  pens: readonly Pen[];
  shown: readonly number[]; // pen indices of the selected group
  names: readonly string[];
  stats: readonly PenStats[];
  current: readonly (number | null)[];
  hasRows: boolean;
  views: number;
  selectedGroup: number;
  onSelectGroup: (group: number) => void;
  onAdd: () => void;
  onToggle: (index: number) => void;
  onMove: (index: number, group: number) => void;
  onRemove: (index: number) => void;
  groupOf: readonly number[];
}

const one = (v: number) => v.toFixed(1);

export function PenPanel(p: PenPanelProps) {
  const { t } = useI18n();
  const groups = Array.from({ length: p.views }, (_, g) => g);
  return (
    <aside className="tv-trend-panel" data-testid="trend-panel">
      <header className="tv-trend-panel-head">
        <span>
          {t('trend.penList')} <span className="tv-trend-count">{p.pens.length}</span>
        </span>
        <button type="button" title="+" data-testid="trend-add-pen" onClick={p.onAdd}>
          <Plus size={14} />
        </button>
      </header>
      {p.views > 1 && (
        <div className="tv-trend-panel-groups">
          {groups.map((g) => (
            <button key={g} type="button" className={g === p.selectedGroup ? 'active' : ''} onClick={() => p.onSelectGroup(g)}>
              {`${t('trend.group')}${g + 1}`}
            </button>
          ))}
        </div>
      )}
      {p.pens.length === 0 ? (
        <div className="tv-trend-panel-empty">
          <div>{t('trend.panelEmpty1')}</div>
          <div>{t('trend.panelEmpty2')}</div>
        </div>
      ) : (
        <ul className="tv-trend-pens">
          {p.shown.map((i) => {
            const pen = p.pens[i]!;
            const s = p.stats[i];
            const current = p.current[i];
            return (
              <li key={pen.id} className={pen.visible ? '' : 'hidden'} data-testid="trend-pen" data-key={pen.key} onClick={() => p.onToggle(i)}>
                <span className="tv-trend-swatch" style={{ background: pen.color }} />
                <div className="tv-trend-pen-body">
                  <div className="tv-trend-pen-name">{p.names[i]}</div>
                  <div className="tv-trend-pen-id">{pen.key}</div>
                  <div className="tv-trend-pen-value" data-testid="trend-pen-current">
                    {current === null || current === undefined ? '--' : one(current)} {pen.unit}
                  </div>
                  {p.hasRows && s && (
                    <div className="tv-trend-pen-stats" data-testid="trend-pen-stats">
                      <span>MIN {one(s.min)}</span>
                      <span>AVG {one(s.avg)}</span>
                      <span>MAX {one(s.max)}</span>
                    </div>
                  )}
                </div>
                <div className="tv-trend-pen-actions" onClick={(e) => e.stopPropagation()}>
                  {p.views > 1 && (
                    <select value={p.groupOf[i] ?? 0} onChange={(e) => p.onMove(i, Number(e.target.value))}>
                      {groups.map((g) => (
                        <option key={g} value={g}>{`G${g + 1}`}</option>
                      ))}
                    </select>
                  )}
                  <button type="button" title={t('trend.delete')} onClick={() => p.onRemove(i)}>
                    <Trash2 size={13} />
                  </button>
                </div>
              </li>
            );
          })}
        </ul>
      )}
    </aside>
  );
}
