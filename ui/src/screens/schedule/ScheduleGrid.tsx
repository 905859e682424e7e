// The weekly grid: 7 rows of 48 half-hour cells, painted with the mouse in edit mode.
import { useLayoutEffect, useRef, useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { kSlots, onHours, slotTime, type Grid } from './rules/grid';
import { enter, inRectangle, kIdle, press, release, type Cell, type PaintState, type PaintStep } from './rules/painting';

export interface ScheduleGridProps {
  grid: Grid;
  editable: boolean;
  dayNames: readonly string[];
  onShow: (grid: Grid) => void;
  onCommit: (grid: Grid) => void;
}

export function ScheduleGrid({ grid, editable, dayNames, onShow, onCommit }: ScheduleGridProps) {
  const { t } = useI18n();
  const [paint, setPaint] = useState<PaintState>(kIdle);
  const live = useRef({ paint, grid });
  live.current = { paint, grid };

  const apply = (step: PaintStep) => {
    live.current = { paint: step.state, grid: step.grid };
    setPaint(step.state);
    if (step.record) onCommit(step.grid);
    else if (step.grid !== grid) onShow(step.grid);
  };

  // A button released anywhere ends painting.
  useLayoutEffect(() => {
    const up = () => {
      if (live.current.paint.mode === 'painting') apply(release(live.current.paint, live.current.grid));
    };
    window.addEventListener('mouseup', up);
    return () => window.removeEventListener('mouseup', up);
  });

  const onDown = (cell: Cell) => (e: React.MouseEvent) => {
    if (!editable || (e.button !== 0 && e.button !== 2)) return;
    e.preventDefault();
    apply(press(live.current.paint, live.current.grid, cell, e.button === 0 ? 'left' : 'right', e.shiftKey));
  };
  const onEnter = (cell: Cell) => () => {
    if (editable) apply(enter(live.current.paint, live.current.grid, cell));
  };

  const hours = Array.from({ length: 24 }, (_, h) => h);
  return (
    <div
      className={`tv-sched-grid${editable ? ' editable' : ''}`}
      data-testid="schedule-grid"
      onContextMenu={(e) => e.preventDefault()}
      onMouseLeave={() => {
        if (live.current.paint.mode === 'painting') apply(release(live.current.paint, live.current.grid));
      }}
    >
      <div className="tv-sched-grid-row head">
        <div className="tv-sched-grid-day">{t('schedule.gridCorner')}</div>
        {hours.map((h) => (
          <div key={h} className="tv-sched-grid-hour">
            {h}
            {t('schedule.hourSuffix')}
          </div>
        ))}
        <div className="tv-sched-grid-sum" />
      </div>
      {grid.map((row, day) => (
        <div key={day} className="tv-sched-grid-row" data-day={day}>
          <div className={`tv-sched-grid-day${day === 0 || day === 6 ? ' weekend' : ''}`}>{dayNames[day]}</div>
          {row.map((on, slot) => {
            const cell = { day, slot };
            const marked = inRectangle(paint, cell);
            return (
              <div
                key={slot}
                className={`tv-sched-cell${on ? ' on' : ''}${marked ? ' marked' : ''}${slot % 2 === 1 ? ' half' : ''}`}
                data-slot={slot}
                data-on={on ? 'true' : 'false'}
                title={`${dayNames[day]} ${slotTime(slot)}${t('schedule.timeJoin')}${slotTime(Math.min(slot + 1, kSlots))}`}
                onMouseDown={onDown(cell)}
                onMouseEnter={onEnter(cell)}
              />
            );
          })}
          <div className="tv-sched-grid-sum" data-testid="row-hours">
            {onHours(grid, day)}
            {t('schedule.hoursUnit')}
          </div>
        </div>
      ))}
    </div>
  );
}
