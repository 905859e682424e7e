// The overview: counts, today's timeline and the weekly table of every stored schedule.
import { useI18n } from '../../i18n/I18nProvider';
import { Switch } from '../../kit/Switch';
import type { StoredSchedule } from '../../api/schedules';
import { counts, kHourMarks, nowFraction, timelineBars, weeklyRows } from './rules/overview';

export interface OverviewTabProps {
  schedules: readonly StoredSchedule[];
  now: Date;
  dayNames: readonly string[];
  editable: boolean;
  nameOf: (id: string) => string;
  onOpen: (id: string) => void;
  onToggle: (id: string) => void;
}

export function OverviewTab({ schedules, now, dayNames, editable, nameOf, onOpen, onToggle }: OverviewTabProps) {
  const { t } = useI18n();
  const c = counts(schedules, now);
  const bars = timelineBars(schedules, now);
  const rows = weeklyRows(schedules);
  const cards: [string, number][] = [
    ['schedule.countAll', c.total],
    ['schedule.countActive', c.active],
    ['schedule.countToday', c.today],
    ['schedule.countTomorrow', c.tomorrow],
  ];
  return (
    <div className="tv-sched-overview" data-testid="schedule-overview">
      <div className="tv-sched-overview-head" data-testid="overview-states">
        {t('schedule.activeLabel')}
        {c.active}
        {t('schedule.unit')} {t('schedule.separator')} {t('schedule.inactiveLabel')}
        {c.inactive}
        {t('schedule.unit')}
      </div>
      <div className="tv-sched-cards">
        {cards.map(([key, n]) => (
          <div key={key} className="tv-sched-card" data-testid={key}>
            <div className="tv-sched-card-label">{t(key)}</div>
            <div className="tv-sched-card-value">{n}</div>
          </div>
        ))}
      </div>
      <section className="tv-sched-section">
        <h3>{t('schedule.timelineTitle')}</h3>
        {bars.length === 0 ? (
          <div className="tv-sched-muted">{t('schedule.timelineEmpty')}</div>
        ) : (
          <div className="tv-sched-timeline" data-testid="timeline">
            <div className="tv-sched-timeline-marks">
              {kHourMarks.map((m, i) => (
                <span key={m} style={{ left: `${(i / (kHourMarks.length - 1)) * 100}%` }}>
                  {m}
                </span>
              ))}
            </div>
            {bars.map((bar) => (
              <div key={bar.id} className="tv-sched-timeline-row" data-testid="timeline-bar">
                {bar.runs.map((r, i) => (
                  <div
                    key={i}
                    className="tv-sched-timeline-run"
                    style={{ left: `${r.left * 100}%`, width: `${r.width * 100}%`, background: bar.colour, opacity: bar.opacity }}
                  >
                    {i === 0 ? nameOf(bar.id) : ''}
                  </div>
                ))}
              </div>
            ))}
            <div
              className="tv-sched-timeline-now"
              data-testid="timeline-now"
              data-side={nowFraction(now) > 0.85 ? 'left' : 'right'}
              style={{ left: `${nowFraction(now) * 100}%` }}
            >
              <span>{t('schedule.running')}</span>
            </div>
          </div>
        )}
      </section>
      <section className="tv-sched-section">
        <h3>{t('schedule.weeklyTitle')}</h3>
        {rows.length === 0 ? (
          <div className="tv-sched-empty">
            <div>{t('schedule.weeklyEmpty')}</div>
            <div className="tv-sched-muted">{t('schedule.weeklyEmptyHint')}</div>
          </div>
        ) : (
          <table className="tv-sched-weekly" data-testid="weekly-table">
            <thead>
              <tr>
                <th>{t('schedule.colName')}</th>
                {dayNames.map((name, d) => (
                  <th key={name} className={d === 0 || d === 6 ? 'weekend' : undefined}>
                    {name}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {rows.map((row) => (
                <tr key={row.id} data-schedule-id={row.id} onClick={() => onOpen(row.id)}>
                  <td>
                    <div className="tv-sched-weekly-state">
                      <span onClick={(e) => e.stopPropagation()}>
                        <Switch on={row.enabled} disabled={!editable} label={t(row.enabled ? 'schedule.stateOn' : 'schedule.stateOff')} onClick={() => onToggle(row.id)} />
                      </span>
                      {t(row.enabled ? 'schedule.stateOn' : 'schedule.stateOff')}
                    </div>
                    <div>
                      {nameOf(row.id)} ({row.id})
                    </div>
                    <div className="tv-sched-muted">
                      {t('schedule.weeklyTotal')}
                      {row.hours}
                      {t('schedule.hoursUnit')}
                    </div>
                  </td>
                  {row.days.map((runs, d) => (
                    <td key={d}>{runs.length === 0 ? t('schedule.noRuns') : runs.map((r) => (
                          <div key={r}>
                            {r.split('~')[0]}~<wbr />
                            {r.split('~')[1]}
                          </div>
                        ))}</td>
                  ))}
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </section>
    </div>
  );
}
