import { describe, expect, it } from 'vitest';

import { ko } from '../../../../src/i18n/ko';
import { liveFigure } from '../../../../src/screens/dashboards/rules/liveTags';
import { dashboardTexts } from '../../../../src/screens/dashboards/rules/options';
import { dashboardComponentOf, kDashboardOrder, type DashboardType } from '../../../../src/canvas/model/dashboardSelection';
import { alarmMoment, hubLogLines, hubTarget, kHubLogLimit, navCards, unacknowledged } from '../../../../src/screens/dashboards/rules/hub';

const t = (key: string) => ko[key] ?? key;
const c = (type: string, id = type) => ({ id, type });

describe('dashboard selection', () => {
  it.each([
    ['matrix and cyber: cyber', [c('_native_matrix'), c('_native_cyber')], '_native_cyber'],
    ['plug-in frame after a dashboard: the dashboard', [c('_plugin_iframe'), c('_native_apartment')], '_native_apartment'],
    ['drawn symbols around the hub', [c('Pump'), c('_native_smart_building'), c('Tank')], '_native_smart_building'],
    ['twin before data core', [c('_native_data_core'), c('_native_building_twin')], '_native_building_twin'],
    ['factory before tactical', [c('_native_tactical_console'), c('_native_smart_factory')], '_native_smart_factory'],
    ['city surveillance is not one of them', [c('_native_city_surveillance')], undefined],
    ['plug-in frame only', [c('_plugin_iframe')], undefined],
    ['none', [c('Pump'), null, 'text', { type: 3 }], undefined],
  ] as const)('%s', (_, components, expected) => {
    expect(dashboardComponentOf(components as readonly unknown[])?.type).toBe(expected);
  });

  it('every one of the nine is chosen alone', () => {
    for (const type of kDashboardOrder) expect(dashboardComponentOf([c(type)])?.type).toBe(type);
  });
});

describe('option defaults', () => {
  it.each([
    ['_native_cyber', {}, 'mainTitle', '기계설비 통합 관제 OS'],
    ['_native_cyber', {}, 'btnText', '시스템 다이브 시작'],
    ['_native_cyber', {}, 'threatStatus', '경계 단계 (ELEVATED)'],
    ['_native_cyber', { mainTitle: '' }, 'mainTitle', '기계설비 통합 관제 OS'],
    ['_native_cyber', { mainTitle: 'Plant OS' }, 'mainTitle', 'Plant OS'],
    ['_native_matrix', {}, 'bottomTickerLabel', 'LIVE EVENT LOG'],
    ['_native_matrix', {}, 'systemStatus', 'ALL SYSTEMS NOMINAL'],
    ['_native_dystopia_city', {}, 'subTitle', 'SECTOR 4 - QUARANTINE ZONE'],
    ['_native_dystopia_city', {}, 'threatLevel', 'WARNING'],
    ['_native_smart_building', {}, 'mainTitle', 'SMART BUILDING DIGITAL TWIN'],
    ['_native_building_twin', {}, 'threatLevel', '293'],
    ['_native_building_twin', {}, 'data2Label', 'CAMERA ONLINE'],
    ['_native_data_core', {}, 'mainTitle', '호텔 보안 네트워크 접속'],
    ['_native_data_core', {}, 'subTitle', '아프리카 연방 대통령 전용 연회장'],
    ['_native_apartment', {}, 'subTitle', '현장 모니터링 시스템'],
    ['_native_smart_factory', {}, 'mainTitle', 'Factory'],
    ['_native_smart_factory', {}, 'nav4', '품질 현황'],
    ['_native_tactical_console', {}, 'subTitle', 'CYBERPUNK TACTICAL INTERFACE'],
  ] as const)('%s %j: %s = %s', (type, options, key, shown) => {
    expect(dashboardTexts(type as DashboardType, options)[key]).toBe(shown);
  });

  it('the invented names are filled', () => {
    expect(dashboardTexts('_native_cyber', {}).subTitle).not.toBe('');
    expect(dashboardTexts('_native_dystopia_city', {}).mainTitle).not.toBe('');
  });
});

describe('live figures', () => {
  const tags = { AI: { SYS_CPU_USAGE: { value: 42.5 } }, DI: { ALARM_COUNT: { value: 0 } }, AO: { EMPTY: { value: null } } };
  it.each([
    ['found in the AI group', 'SYS_CPU_USAGE', '0.00', { text: '42.5', live: true }],
    ['zero is a value', 'ALARM_COUNT', '1', { text: '0', live: true }],
    ['missing: the fallback, not live', 'TOTAL_POWER', '4,821', { text: '4,821', live: false }],
    ['no value: not live', 'EMPTY', '3750', { text: '3750', live: false }],
  ])('%s', (_, id, fallback, expected) => {
    expect(liveFigure(tags, id, fallback)).toEqual(expected);
  });
});

describe('hub navigation', () => {
  const six = Object.fromEntries([1, 2, 3, 4, 5, 6].flatMap((n) => [[`nav${n}Label`, `L${n}`], [`nav${n}Target`, `p${n}`]]));
  it.each([
    ['navCount 3 of six filled', { ...six, navCount: 3 }, 3],
    ['no count: six', {}, 6],
    ['count as text', { navCount: '2' }, 2],
    ['count out of range: six', { navCount: 9 }, 6],
  ])('%s', (_, options, n) => {
    expect(navCards(options)).toHaveLength(n);
  });

  it('empty slots and label-less cards', () => {
    const cards = navCards({ navCount: 3, nav1Label: 'Lobby', nav2Target: 'p2' });
    expect(cards.map((card) => [card.empty, card.label, card.target])).toEqual([
      [false, 'Lobby', ''],
      [false, '', 'p2'],
      [true, '', ''],
    ]);
  });

  it.each([
    ['trend', false, true, { route: '/monitor/trend' }],
    ['schedule', true, true, { route: '/edit/schedule' }],
    ['reports', false, true, { route: '/monitor/reports' }],
    ['bems', true, true, { route: '/edit/bems' }],
    ['page_7', false, true, { pageId: 'page_7' }],
    ['page_7', true, false, { route: '/edit/page_7' }],
    ['', false, true, undefined],
  ] as const)('target %s (edit %s, switcher %s)', (target, edit, switcher, expected) => {
    expect(hubTarget(target, edit, switcher)).toEqual(expected);
  });

  it('the badge counts unacknowledged alarms', () => {
    expect(unacknowledged([{ ack: true }, { ack: false }, {}])).toBe(2);
  });
});

describe('hub event log', () => {
  const now = new Date(2026, 11, 17, 12, 0, 0).getTime();
  const at = (h: number, m: number, s = 0) => new Date(2026, 11, 17, h, m, s).getTime();
  const control = (id: string, timestamp: number, status: string) => ({ id, timestamp, tag: 'DO:pump', action: 'Control Blocked', value: '1', status });

  it.each([
    ['alarm with a message, critical', [{ id: 'a', time: '11:59:30', msg: 'High temp', tag: 'T1', level: 'Critical' }], [], '11:59:30 [경보이력] High temp', 'critical'],
    ['alarm without a message: its tag', [{ time: '11:00:00', tag: 'T1', level: 'High' }], [], '11:00:00 [경보이력] T1', 'warning'],
    ['alarm with neither', [{ time: '11:00:00' }], [], '11:00:00 [경보이력] 알 수 없는 경보', 'warning'],
    ['control success', [], [control('1', at(11, 58), 'normal')], '11:58:00 [제어명령이력] 대상: DO:pump | 명령: Control Blocked | 값: 1 (성공)', 'control'],
    ['control blocked', [], [control('1', at(11, 58), 'blocked')], '11:58:00 [제어명령이력] 대상: DO:pump | 명령: Control Blocked | 값: 1 (거부)', 'control'],
    ['control warning', [], [control('1', at(11, 58), 'warning')], '11:58:00 [제어명령이력] 대상: DO:pump | 명령: Control Blocked | 값: 1 (경고)', 'control'],
    ['nothing', [], [], '12:00:00 [안내] 시스템이 정상 작동 중입니다. 발생한 경보 및 제어명령이 없습니다.', 'info'],
  ] as const)('%s', (_, alarms, controls, text, tone) => {
    const [line] = hubLogLines(alarms, controls, now, t);
    expect(line?.text).toBe(text);
    expect(line?.tone).toBe(tone);
  });

  it('newest first across alarms and controls, at most 50', () => {
    const controls = Array.from({ length: 60 }, (_, i) => control(String(i), at(10, i % 60), 'normal'));
    const lines = hubLogLines([{ id: 'late', time: '11:30:00', msg: 'late' }], controls, now, t);
    expect(lines).toHaveLength(kHubLogLimit);
    expect(lines[0]!.text).toContain('late');
    expect(lines.map((l) => l.time)).toEqual([...lines.map((l) => l.time)].sort((a, b) => b - a));
  });

  it.each([
    ['earlier today', '11:00:05', at(11, 0, 5)],
    ['later than now: yesterday', '23:00', at(23, 0) - 86400000],
    ['no time: now', undefined, now],
  ])('alarm time %s', (_, time, expected) => {
    expect(alarmMoment(time, now)).toBe(expected);
  });
});
