// The smart-building hub: a working entry page with the alarm button, the site picture, the
// navigation cards and the event log of alarms and control commands.
import { Bell } from 'lucide-react';

import { useControlLog } from '../../canvas/runtime/controlLog';
import { useI18n } from '../../i18n/I18nProvider';
import type { DashboardProps } from './dashboardProps';
import { hubLogLines, hubTarget, modeRoot, navCards, unacknowledged } from './rules/hub';
import { useNow } from './useNow';
import './smartBuilding.css';

const kClock = new Intl.DateTimeFormat('ko-KR', { year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit', second: '2-digit', hour12: false });

export default function SmartBuildingHub(p: DashboardProps) {
  const { t } = useI18n();
  const now = useNow(1000);
  const controls = useControlLog((s) => s.logs);
  const open = unacknowledged(p.activeAlarms);
  const root = modeRoot(p.isEditMode);
  const lines = hubLogLines(p.activeAlarms, controls, now, t);
  const image = typeof p.options.siteImage === 'string' && p.options.siteImage !== '' ? p.options.siteImage : undefined;
  const go = (target: string) => {
    const chosen = hubTarget(target, p.isEditMode, !!p.onChoosePageId);
    if (!chosen) return;
    if ('route' in chosen) p.onOpenRoute(chosen.route);
    else p.onChoosePageId?.(chosen.pageId);
  };
  return (
    <div className="tv-hub" data-theme={p.theme}>
      <header>
        <button
          type="button"
          className={`tv-hub-alarm${open > 0 ? ' pulse' : ''}`}
          data-testid="hub-alarm"
          onClick={p.onOpenAlarmHistory}
        >
          <Bell size={16} /> {t('dashboards.hub.alarmButton')}
          {open > 0 && (
            <span className="tv-hub-badge" data-testid="hub-alarm-badge">
              {open}
            </span>
          )}
        </button>
        <h1
          data-testid="dash-title"
          className={p.isEditMode ? 'editable' : undefined}
          title={p.isEditMode ? t('dashboards.hub.titleTip') : undefined}
          onClick={p.isEditMode ? p.onTitleClick : undefined}
        >
          {p.texts.mainTitle}
        </h1>
        <span className="tv-hub-clock">{kClock.format(now)}</span>
      </header>
      <main>
        <div className="tv-hub-site">
          {image ? (
            <img src={image} alt="" data-testid="hub-site-image" />
          ) : (
            <div className="tv-hub-placeholder" data-testid="hub-placeholder">
              <div className="tv-hub-cube" aria-hidden />
              <span>{t('dashboards.hub.placeholder')}</span>
            </div>
          )}
          <div className="tv-hub-side">
            <button type="button" data-testid="hub-trend" onClick={() => p.onOpenRoute(`${root}/trend`)}>
              {t('dashboards.hub.trend')}
            </button>
            <button type="button" data-testid="hub-schedule" onClick={() => p.onOpenRoute(`${root}/schedule`)}>
              {t('dashboards.hub.schedule')}
            </button>
          </div>
        </div>
        <div className="tv-hub-cards">
          {navCards(p.options).map((card) =>
            card.empty ? (
              <div key={card.slot} className="tv-hub-card empty" data-testid="hub-card">
                {t('dashboards.hub.emptySlot')}
              </div>
            ) : (
              <button key={card.slot} type="button" className="tv-hub-card" data-testid="hub-card" onClick={() => go(card.target)}>
                {card.label || t('dashboards.hub.detailPage')}
              </button>
            ),
          )}
        </div>
      </main>
      <section className="tv-hub-log">
        <h2>{t('dashboards.hub.eventLog')}</h2>
        <ul data-testid="hub-log">
          {lines.map((line) => (
            <li key={line.key} className={line.tone} data-testid="hub-log-line">
              {line.text}
            </li>
          ))}
        </ul>
      </section>
    </div>
  );
}
