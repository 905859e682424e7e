// The month view of the weekly grid; a day lists its runs.
import { ChevronLeft, ChevronRight } from 'lucide-react';
import { useState } from 'react';

import { fillText } from '../../canvas/runtime/controlTexts';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { monthCells, shiftMonth, type CalendarDay } from './rules/calendar';
import { slotTime, type Grid } from './rules/grid';

export function CalendarView({ grid, excludeWeekend, dayNames, today }: { grid: Grid; excludeWeekend: boolean; dayNames: readonly string[]; today: Date }) {
  const { t } = useI18n();
  const [month, setMonth] = useState({ year: today.getFullYear(), month: today.getMonth() });
  const [open, setOpen] = useState<CalendarDay | null>(null);
  const weeks = monthCells(month.year, month.month, grid, excludeWeekend);
  const span = (start: number, end: number) => `${slotTime(start)}${t('schedule.timeJoin')}${slotTime(end)}`;
  return (
    <div className="tv-sched-calendar" data-testid="schedule-calendar">
      <div className="tv-sched-calendar-head">
        <button type="button" className="tv-icon-btn" onClick={() => setMonth(shiftMonth(month.year, month.month, -1))}>
          <ChevronLeft size={16} />
        </button>
        <span data-testid="calendar-title">{fillText(t('schedule.monthTitle'), { year: month.year, month: month.month + 1 })}</span>
        <button type="button" className="tv-icon-btn" onClick={() => setMonth(shiftMonth(month.year, month.month, 1))}>
          <ChevronRight size={16} />
        </button>
      </div>
      <div className="tv-sched-calendar-grid">
        {dayNames.map((name, d) => (
          <div key={name} className={`tv-sched-calendar-dayname${d === 0 || d === 6 ? ' weekend' : ''}`}>
            {name}
          </div>
        ))}
        {weeks.flat().map((cell, i) =>
          cell ? (
            <div key={i} className="tv-sched-calendar-cell" onClick={() => setOpen(cell)}>
              <div className="tv-sched-calendar-date">{cell.date}</div>
              {cell.runs.map((r) => (
                <div key={r.start} className="tv-sched-calendar-run">
                  {span(r.start, r.end)}
                </div>
              ))}
            </div>
          ) : (
            <div key={i} className="tv-sched-calendar-cell empty" />
          ),
        )}
      </div>
      {open && (
        <Modal width={320} onEscape={() => setOpen(null)} onBackdrop={() => setOpen(null)} testId="calendar-day">
          <div className="tv-sched-dialog">
            {open.runs.length === 0 ? (
              <div>{t('schedule.dayEmpty')}</div>
            ) : (
              open.runs.map((r, i) => (
                <div key={r.start}>
                  {t('schedule.runLabel')}
                  {i + 1}: {span(r.start, r.end)}
                </div>
              ))
            )}
            <div className="tv-sched-dialog-buttons">
              <button type="button" className="tv-btn tv-btn-primary" onClick={() => setOpen(null)}>
                {t('schedule.ok')}
              </button>
            </div>
          </div>
        </Modal>
      )}
    </div>
  );
}
