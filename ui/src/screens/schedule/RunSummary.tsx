// The run summary: every run of on-slots per day; in edit mode a run opens two time fields.
import { useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { allRuns, editRun, runFieldTimes, slotTime, type Grid, type Run } from './rules/grid';

export interface RunSummaryProps {
  grid: Grid;
  editable: boolean;
  dayNames: readonly string[];
  permanent: boolean;
  onCommit: (grid: Grid) => void;
  onError: (message: string) => void;
}

export function RunSummary({ grid, editable, dayNames, permanent, onCommit, onError }: RunSummaryProps) {
  const { t } = useI18n();
  const [editing, setEditing] = useState<{ run: Run; start: string; end: string } | null>(null);
  const runs = allRuns(grid);
  const save = () => {
    if (!editing) return;
    const outcome = editRun(grid, editing.run, editing.start, editing.end);
    if ('error' in outcome) {
      if (outcome.error === 'order') onError(t('schedule.orderError'));
      return;
    }
    setEditing(null);
    onCommit(outcome.grid);
  };
  return (
    <div className="tv-sched-summary" data-testid="run-summary">
      <div className="tv-sched-summary-title">
        {t('schedule.summary')}
        {editable && t('schedule.summaryClick')}
        {t('schedule.colon')}
      </div>
      {runs.length === 0 ? (
        <div className="tv-sched-muted">{t('schedule.summaryEmpty')}</div>
      ) : (
        <div className="tv-sched-runs">
          {runs.map((run) => (
            <button
              type="button"
              key={`${run.day}-${run.start}`}
              className="tv-sched-run"
              data-testid="run-chip"
              disabled={!editable}
              onClick={() => editable && setEditing({ run, ...runFieldTimes(run) })}
            >
              {dayNames[run.day]} {slotTime(run.start)}
              {t('schedule.timeJoin')}
              {slotTime(run.end)}
            </button>
          ))}
        </div>
      )}
      {editing && (
        <div className="tv-sched-run-edit" data-testid="run-edit">
          <input type="time" step={1800} value={editing.start} data-testid="run-start" onChange={(e) => setEditing({ ...editing, start: e.target.value })} />
          <span>~</span>
          <input type="time" step={1800} value={editing.end} data-testid="run-end" onChange={(e) => setEditing({ ...editing, end: e.target.value })} />
          <button type="button" className="tv-btn tv-btn-primary" onClick={save}>
            {t('schedule.save')}
          </button>
          <button type="button" className="tv-btn" onClick={() => setEditing(null)}>
            {t('schedule.cancel')}
          </button>
        </div>
      )}
      {permanent && <div className="tv-sched-note">{t('schedule.permanentNote')}</div>}
    </div>
  );
}
