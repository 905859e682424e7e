// One schedule: its header and switch, the grid or the month, quick add, the check boxes and
// values, and the run summary below.
import { useLayoutEffect, useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { Switch } from '../../kit/Switch';
import { CalendarView } from './CalendarView';
import { QuickAdd } from './QuickAdd';
import { RunSummary } from './RunSummary';
import { ScheduleGrid } from './ScheduleGrid';
import { historyKey } from './rules/history';
import { clampSummaryHeight, kSummaryHeight } from './rules/panels';
import { parseValueField, showsValueFields } from './rules/scheduleData';
import type { ScheduleEditor } from './useScheduleEditor';

export interface IndividualTabProps {
  editor: ScheduleEditor;
  editable: boolean;
  tagId: string;
  tagName: string;
  tagType: string | undefined;
  enabled: boolean;
  dayNames: readonly string[];
  now: Date;
  onToggle: () => void;
  onChangeTag: () => void;
  onSave: () => void;
  onDelete: () => void;
  onClose: () => void;
  onError: (message: string) => void;
}

export function IndividualTab(p: IndividualTabProps) {
  const { t } = useI18n();
  const [view, setView] = useState<'grid' | 'month'>('grid');
  const [summaryHeight, setSummaryHeight] = useState(kSummaryHeight);
  const { editor, editable } = p;
  const d = editor.data;

  const keys = { editor, editable };
  useLayoutEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (!keys.editable) return;
      const target = e.target as HTMLElement | null;
      if (target && (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA')) return;
      const key = historyKey(e);
      if (!key) return;
      // Ahead of the frame's page undo, which must not run on this screen.
      e.preventDefault();
      e.stopPropagation();
      if (key === 'undo') keys.editor.undo();
      else keys.editor.redo();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  });

  const dragSummary = (e: React.MouseEvent) => {
    const startY = e.clientY;
    const startH = summaryHeight;
    const move = (ev: MouseEvent) => setSummaryHeight(clampSummaryHeight(startH + (startY - ev.clientY), window.innerHeight));
    const up = () => {
      window.removeEventListener('mousemove', move);
      window.removeEventListener('mouseup', up);
    };
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', up);
  };

  const check = (key: 'excludeWeekend' | 'excludeHoliday' | 'inverted', label: string) => (
    <label className="tv-sched-check">
      <input type="checkbox" checked={d[key]} disabled={!editable} data-testid={`check-${key}`} onChange={(e) => editor.setField({ [key]: e.target.checked })} />
      {t(label)}
    </label>
  );

  return (
    <div className="tv-sched-individual" data-testid="schedule-individual" data-tag-id={p.tagId} data-loaded={editor.loaded}>
      <div className="tv-sched-individual-head">
        <div className="tv-sched-individual-title" data-testid="individual-title">
          {t('schedule.title')}
          {t('schedule.titleSeparator')}
          {p.tagName}
          {editable && (
            <button type="button" className="tv-btn" title={t('schedule.changeTagTitle')} disabled={!editor.loaded} onClick={p.onChangeTag}>
              {t('schedule.changeTag')}
            </button>
          )}
        </div>
        <div className="tv-sched-switch" data-testid="individual-switch">
          <Switch on={p.enabled} disabled={!editable} label={t(p.enabled ? 'schedule.switchOn' : 'schedule.switchOff')} onClick={p.onToggle} />
          {t(p.enabled ? 'schedule.switchOn' : 'schedule.switchOff')}
        </div>
        <div className="tv-sched-views">
          <button type="button" className={`tv-btn${view === 'grid' ? ' tv-btn-primary' : ''}`} onClick={() => setView('grid')}>
            {t('schedule.viewWeek')}
          </button>
          <button type="button" className={`tv-btn${view === 'month' ? ' tv-btn-primary' : ''}`} onClick={() => setView('month')}>
            {t('schedule.viewMonth')}
          </button>
        </div>
        {editable && (
          <div className="tv-sched-history">
            <button type="button" className="tv-btn" disabled={!editor.canUndo} onClick={editor.undo}>
              {t('schedule.undo')}
            </button>
            <button type="button" className="tv-btn" disabled={!editor.canRedo} onClick={editor.redo}>
              {t('schedule.redo')}
            </button>
          </div>
        )}
      </div>
      <div className="tv-sched-individual-body">
        {view === 'grid' ? (
          <>
            {editable && <QuickAdd grid={d.grid} dayNames={p.dayNames} onCommit={editor.commitGrid} />}
            <ScheduleGrid grid={d.grid} editable={editable} dayNames={p.dayNames} onShow={editor.showGrid} onCommit={editor.commitGrid} />
          </>
        ) : (
          <CalendarView grid={d.grid} excludeWeekend={d.excludeWeekend} dayNames={p.dayNames} today={p.now} />
        )}
        <div className="tv-sched-options">
          {check('excludeWeekend', 'schedule.excludeWeekend')}
          {check('excludeHoliday', 'schedule.excludeHoliday')}
          {check('inverted', 'schedule.inverted')}
          {showsValueFields(p.tagType) && (
            <>
              <label className="tv-sched-value">
                {t('schedule.activeValue')}
                <input
                  type="number"
                  step={0.1}
                  defaultValue={d.activeValue}
                  key={`a-${p.tagId}-${d.activeValue}`}
                  disabled={!editable}
                  data-testid="active-value"
                  onBlur={(e) => editor.setField({ activeValue: parseValueField(e.target.value) })}
                />
              </label>
              <label className="tv-sched-value">
                {t('schedule.inactiveValue')}
                <input
                  type="number"
                  step={0.1}
                  defaultValue={d.inactiveValue}
                  key={`i-${p.tagId}-${d.inactiveValue}`}
                  disabled={!editable}
                  data-testid="inactive-value"
                  onBlur={(e) => editor.setField({ inactiveValue: parseValueField(e.target.value) })}
                />
              </label>
            </>
          )}
        </div>
      </div>
      <div className="tv-sched-summary-edge" onMouseDown={dragSummary} />
      <div className="tv-sched-summary-panel" style={{ height: summaryHeight }}>
        <RunSummary
          grid={d.grid}
          editable={editable}
          dayNames={p.dayNames}
          permanent={d.effectiveStart === '' && d.effectiveEnd === ''}
          onCommit={editor.commitGrid}
          onError={p.onError}
        />
      </div>
      {editable && (
        <div className="tv-sched-actions">
          <button type="button" className="tv-btn tv-btn-primary" data-testid="schedule-save" disabled={!editor.loaded} onClick={p.onSave}>
            {t('schedule.save')}
          </button>
          <button type="button" className="tv-btn tv-sched-danger" onClick={p.onDelete}>
            {t('schedule.delete')}
          </button>
          <button type="button" className="tv-btn" onClick={p.onClose}>
            {t('schedule.close')}
          </button>
        </div>
      )}
    </div>
  );
}
