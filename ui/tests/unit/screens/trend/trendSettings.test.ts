import { describe, expect, it } from 'vitest';

import { trendCsv } from '../../../../src/screens/trend/trendCsv';
import { applyDesktopSettings, readLocalSettings, TrendKey, type KeyValueStore } from '../../../../src/screens/trend/trendSettings';

const memory = (init: Record<string, string> = {}): KeyValueStore & { data: Record<string, string> } => {
  const data = { ...init };
  return { data, get: (k) => data[k] ?? null, set: (k, v) => void (data[k] = v) };
};

describe('trend settings', () => {
  it('unreadable values give the defaults; a missing mark resets the view', () => {
    const store = memory({ [TrendKey.pens]: '{bad', [TrendKey.timeRange]: '5y', [TrendKey.viewMode]: '4', [TrendKey.subTab]: 'x' });
    const s = readLocalSettings(store);
    expect(s).toMatchObject({ trendPens: [], timeRange: '1h', viewMode: '1', subTab: 'chart', isPanelOpen: true });
    expect(store.data[TrendKey.viewMode]).toBe('1');
    expect(store.data[TrendKey.viewModeReset]).toBe('true');
  });

  it('keeps the view once marked', () => {
    const store = memory({ [TrendKey.viewMode]: '4', [TrendKey.viewModeReset]: 'true', [TrendKey.panelOpen]: 'false' });
    expect(readLocalSettings(store)).toMatchObject({ viewMode: '4', isPanelOpen: false });
  });

  it.each([
    ['marked: views applied', true, { viewMode: '2', tableViewMode: '4' }],
    ['unmarked: views reset', false, { viewMode: '1', tableViewMode: '1' }],
  ])('desktop settings, %s', (_name, marked, views) => {
    const store = memory(marked ? { [TrendKey.viewModeReset]: 'true' } : {});
    const base = readLocalSettings(memory({ [TrendKey.viewModeReset]: 'true' }));
    const text = JSON.stringify({ subTab: 'table', trendPens: [{ key: 'A' }], isPanelOpen: false, timeRange: '1d', viewMode: '2', tableViewMode: '4', tableSelectedModelIds: ['m1'], tableSelectedModelIds2: ['m2', 3] });
    const s = applyDesktopSettings(base, text, store);
    expect(s).toMatchObject({ subTab: 'table', isPanelOpen: false, timeRange: '1d', tableSelectedModelIds: ['m1'], tableSelectedModelIds2: ['m2'], ...views });
    expect(s.trendPens.map((p) => p.key)).toEqual(['A']);
    expect(store.data[TrendKey.viewModeReset]).toBe('true');
  });

  it('the mark as it was before the window first read local storage decides', () => {
    const base = readLocalSettings(memory());
    const s = applyDesktopSettings(base, JSON.stringify({ viewMode: '4' }), memory({ [TrendKey.viewModeReset]: 'true' }), false);
    expect(s.viewMode).toBe('1');
  });

  it('an empty or unreadable desktop value keeps the local settings', () => {
    const base = readLocalSettings(memory({ [TrendKey.viewModeReset]: 'true', [TrendKey.timeRange]: '1m' }));
    for (const text of ['{}', '', 'not json', null]) expect(applyDesktopSettings(base, text, memory({ [TrendKey.viewModeReset]: 'true' })).timeRange).toBe('1m');
  });
});

describe('chart CSV', () => {
  it('writes the stored times of every row, quotes texts, keeps outliers as recorded', () => {
    const text = trendCsv('시간', [{ key: 'A', name: 'Temp, "in"', unit: '℃' }, { key: 'B', name: 'B', unit: '' }], [
      { time: '2025-01-01 00:00:00', A: 1.5 },
      { time: '2025-01-01 00:00:01', A: 250, B: 2 },
    ]);
    expect(text).toBe('\uFEFF시간,"Temp, ""in"" (℃)",B\n2025-01-01 00:00:00,1.5,\n2025-01-01 00:00:01,250,2');
  });
});
