// The smart-building hub: its alarm button, navigation cards, route targets and event log.
import { fill } from '../../../i18n/translate';
import { localTime } from '../../../kit/timeText';
import { kSmartBuildingNavSlots } from '../../../canvas/model/nativeDashboards';
import type { HubAlarm } from '../../../canvas/model/dashboardSelection';

export const kHubLogLimit = 50;
export const kRouteTargets = new Set(['trend', 'schedule', 'reports', 'bems']);

// The control-log entries the hub reads.
export interface HubControl {
  id: string;
  timestamp: number;
  tag: string;
  action: string;
  value: string | number;
  status: string;
}

export const unacknowledged = (alarms: readonly HubAlarm[]) => alarms.filter((a) => a.ack !== true).length;

export const modeRoot = (isEditMode: boolean) => (isEditMode ? '/edit' : '/monitor');

export interface NavCard {
  slot: number;
  empty: boolean;
  label: string;
  target: string;
}

const text = (value: unknown) => (typeof value === 'string' ? value.trim() : typeof value === 'number' ? String(value) : '');

export function navCount(options: Record<string, unknown>): number {
  const n = Number(options.navCount);
  return Number.isInteger(n) && n >= 1 && n <= kSmartBuildingNavSlots ? n : kSmartBuildingNavSlots;
}

// The first navCount of the six (label, target) pairs; label "" means the card shows "상세 페이지".
export function navCards(options: Record<string, unknown>): NavCard[] {
  const cards: NavCard[] = [];
  for (let slot = 1; slot <= navCount(options); slot++) {
    const label = text(options[`nav${slot}Label`]);
    const target = text(options[`nav${slot}Target`]);
    cards.push({ slot, empty: label === '' && target === '', label, target });
  }
  return cards;
}

export type HubTarget = { route: string } | { pageId: string } | undefined;

// A route name opens that route in the current mode; anything else is a page id (or, without a
// page switcher, the route of that name).
export function hubTarget(target: string, isEditMode: boolean, hasPageSwitcher: boolean): HubTarget {
  if (target === '') return undefined;
  if (kRouteTargets.has(target) || !hasPageSwitcher) return { route: `${modeRoot(isEditMode)}/${target}` };
  return { pageId: target };
}

export interface HubLogLine {
  key: string;
  time: number;
  text: string;
  tone: 'critical' | 'warning' | 'control' | 'info';
}

export const clockText = (ms: number) => localTime(new Date(ms));

// An alarm's time of day ("HH:MM[:SS]") as today's moment; a time later than now was yesterday's.
export function alarmMoment(time: unknown, now: number): number {
  const m = /(\d{1,2}):(\d{2})(?::(\d{2}))?/.exec(typeof time === 'string' ? time : '');
  if (!m) return now;
  const d = new Date(now);
  d.setHours(Number(m[1]), Number(m[2]), Number(m[3] ?? 0), 0);
  const ms = d.getTime();
  return ms > now ? ms - 24 * 3600 * 1000 : ms;
}

const kStatusKey: Readonly<Record<string, string>> = { normal: 'dashboards.hub.ok', blocked: 'dashboards.hub.refused' };

// The event log: alarms and control entries, newest first, at most 50; with none, the notice.
export function hubLogLines(alarms: readonly HubAlarm[], controls: readonly HubControl[], now: number, t: (key: string) => string): HubLogLine[] {
  const lines: HubLogLine[] = [];
  alarms.forEach((a, i) => {
    const time = alarmMoment(a.time, now);
    const message = text(a.msg) || text(a.tag) || t('dashboards.hub.unknownAlarm');
    lines.push({
      key: `a${String(a.id ?? i)}`,
      time,
      text: fill(t('dashboards.hub.alarmLine'), { time: clockText(time), message }),
      tone: a.level === 'Critical' ? 'critical' : 'warning',
    });
  });
  for (const c of controls) {
    lines.push({
      key: `c${c.id}`,
      time: c.timestamp,
      text: fill(t('dashboards.hub.controlLine'), {
        time: clockText(c.timestamp),
        tag: c.tag,
        action: c.action,
        value: String(c.value),
        status: t(kStatusKey[c.status] ?? 'dashboards.hub.warn'),
      }),
      tone: 'control',
    });
  }
  if (lines.length === 0) return [{ key: 'none', time: now, text: fill(t('dashboards.hub.noEvents'), { time: clockText(now) }), tone: 'info' }];
  return lines.sort((a, b) => b.time - a.time).slice(0, kHubLogLimit);
}
