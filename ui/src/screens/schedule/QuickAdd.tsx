// Quick add: a time range set or cleared on the chosen days, over midnight when the end is earlier.
import { useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { emptyGrid, quickApply, type Grid } from './rules/grid';

export function QuickAdd({ grid, dayNames, onCommit }: { grid: Grid; dayNames: readonly string[]; onCommit: (grid: Grid) => void }) {
  const { t } = useI18n();
  const [start, setStart] = useState('09:00');
  const [end, setEnd] = useState('18:00');
  const [days, setDays] = useState<boolean[]>(() => Array<boolean>(7).fill(true));
  const run = (value: boolean) => {
    const next = quickApply(grid, start, end, days, value);
    if (next) onCommit(next);
  };
  return (
    <div className="tv-sched-quick" data-testid="quick-add">
      <span className="tv-sched-quick-label">
        {t('schedule.quickAdd')}
        {t('schedule.colon')}
      </span>
      <input type="time" step={1800} value={start} onChange={(e) => setStart(e.target.value)} data-testid="quick-start" />
      <span>~</span>
      <input type="time" step={1800} value={end} onChange={(e) => setEnd(e.target.value)} data-testid="quick-end" />
      {dayNames.map((name, d) => (
        <label key={d} className="tv-sched-quick-day">
          <input
            type="checkbox"
            checked={days[d]}
            data-testid={`quick-day-${d}`}
            onChange={(e) => setDays((list) => list.map((v, i) => (i === d ? e.target.checked : v)))}
          />
          {name}
        </label>
      ))}
      <button type="button" className="tv-btn tv-btn-primary" onClick={() => run(true)}>
        {t('schedule.add')}
      </button>
      <button type="button" className="tv-btn" onClick={() => run(false)}>
        {t('schedule.release')}
      </button>
      <button type="button" className="tv-btn" onClick={() => onCommit(emptyGrid())}>
        {t('schedule.clear')}
      </button>
    </div>
  );
}
