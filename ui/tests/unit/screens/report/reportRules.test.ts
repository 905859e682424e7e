import { describe, expect, it } from 'vitest';

import { csvField } from '../../../../src/kit/csv';
import { localTimeMs as parseLocalTime } from '../../../../src/kit/timeText';
import { csvText } from '../../../../src/screens/report/reportCsv';
import {
  cellLook,
  columnSummaries,
  displayRows,
  exportBaseName,
  offeredPeriods,
  presetFields,
  queryBounds,
  reportColumns,
  pdfText,
  reportRows,
  tagRef,
  thinningStep,
  thinRows,
  type ReportRow,
} from '../../../../src/screens/report/reportRules';

const stamp = (ms: number) => `t${ms}`;
const at = (h: number, m: number) => `2026-12-17 ${String(h).padStart(2, '0')}:${String(m).padStart(2, '0')}:00`;

describe('output periods offered by the first model', () => {
  it.each([
    ['15분', ['all', '1h', '1d', '1w', '1M']],
    ['1일', ['all', '1d', '1w', '1M']],
    ['1시간', ['all', '1h', '1d', '1w', '1M']],
    ['6시간', ['all', '1d', '1w', '1M']],
    ['3초', ['all', '1h', '1d', '1w', '1M']],
    [undefined, ['all', '1h', '1d', '1w', '1M']],
  ])('%s offers %j', (interval, want) => expect(offeredPeriods(interval === undefined ? undefined : { interval })).toEqual(want));

  it.each([
    ['all', '15분', 15 * 60_000],
    ['1h', '15분', 3_600_000],
    ['all', 'custom', 0],
    ['1d', '1일', 86_400_000],
  ] as const)('step of %s with a %s model is %d ms', (period, interval, want) => expect(thinningStep(period, { interval })).toBe(want));
});

describe('thinning', () => {
  it('5-minute rows thinned hourly keep the first of each run', () => {
    const points = Array.from({ length: 36 }, (_, i) => ({ time: at(8 + Math.floor((i * 5 + 10) / 60), (i * 5 + 10) % 60), T1: i }));
    const kept = thinRows(reportRows(points, [{ id: 'T1', title: 'T1' }], stamp), 3_600_000);
    expect(kept.map((r) => r.cells[0]!.value)).toEqual([0, 12, 24]);
  });

  it('rows without a readable time are always kept and do not move the last kept time', () => {
    const rows = reportRows(
      [{ time: at(0, 0), A: 1 }, { time: 'broken', A: 2 }, { time: at(0, 30), A: 3 }, { time: at(1, 0), A: 4 }],
      [{ id: 'A', title: 'A' }],
      stamp,
    );
    expect(thinRows(rows, 3_600_000).map((r) => r.cells[0]!.value)).toEqual([1, 2, 4]);
  });
});

describe('display filter order: thinning, then search, then sort', () => {
  const rows = reportRows(
    [
      { time: at(0, 0), A: 10 },
      { time: at(0, 30), A: 77 },
      { time: at(1, 0), A: 20 },
      { time: at(2, 0), A: 77 },
    ],
    [{ id: 'A', title: 'A' }],
    stamp,
  );
  it.each([
    // Searching before thinning would keep the 00:30 row.
    [3_600_000, '77', 'desc', [77]],
    [0, '77', 'desc', [77, 77]],
    [3_600_000, '', 'desc', [77, 20, 10]],
    [3_600_000, '', 'asc', [10, 20, 77]],
    [0, '', 'asc', [10, 77, 20, 77]],
  ] as const)('step %d search %j %s', (stepMs, search, direction, want) =>
    expect(displayRows(rows, { stepMs, search, direction }).map((r) => r.cells[0]!.value)).toEqual(want),
  );

  it('search ignores case and reads the timestamp text', () => {
    const rs = reportRows([{ time: at(3, 0), A: 'Alarm' }, { time: at(4, 0), A: 1 }], [{ id: 'A', title: 'A' }], (ms) => `Time ${ms}`);
    expect(displayRows(rs, { stepMs: 0, search: 'alarm', direction: 'desc' })).toHaveLength(1);
    expect(displayRows(rs, { stepMs: 0, search: 'TIME', direction: 'desc' })).toHaveLength(2);
  });
});

describe('rows, cells and columns', () => {
  it('history times are local wall-clock times', () => {
    expect(parseLocalTime('2026-12-17 09:05:07')).toBe(new Date(2026, 11, 17, 9, 5, 7).getTime());
    expect(parseLocalTime('nonsense')).toBeNaN();
  });

  it.each([
    [12.345, '12.35', 'badge'],
    [0, '0.00', 'zero'],
    [-1, '-1.00', 'badge'],
    ['on', 'on', 'badge'],
    [undefined, '-', 'missing'],
  ] as const)('%j shows %j as %s', (value, text, look) => {
    const [row] = reportRows([{ time: at(0, 0), ...(value === undefined ? {} : { A: value }) }], [{ id: 'A', title: 'A' }], stamp) as [ReportRow];
    expect(row.cells[0]!.text).toBe(text);
    expect(cellLook(row.cells[0]!)).toBe(look);
  });

  it('columns are the union of the models\' tags with alias, name or id and the unit', () => {
    const tags = { AI: { t1: { name: '공급 온도', unit: '℃' }, t2: { name: 'n2', alias: '별칭' } }, VA: { t3: {} } };
    const models = [{ tags: ['AI:t1', 't2'] }, { tags: ['t2', { tagType: 'VA', tagKey: 't3' }, 'X:a:b'] }];
    expect(reportColumns(models, tags)).toEqual([
      { id: 't1', title: '공급 온도 (℃)' },
      { id: 't2', title: '별칭' },
      { id: 't3', title: 't3' },
      { id: 'a:b', title: 'a:b' },
    ]);
    expect(tagRef('AI:x:y')).toEqual({ type: 'AI', id: 'x:y' });
  });

  it('summary: MIN, AVG, MAX with one decimal of the numeric columns only', () => {
    const cols = [{ id: 'A', title: 'A' }, { id: 'B', title: 'B' }];
    const rows = reportRows([{ time: at(0, 0), A: 1, B: 'x' }, { time: at(1, 0), A: 2.5 }], cols, stamp);
    expect(columnSummaries(cols, rows)).toEqual([{ title: 'A', min: '1.0', avg: '1.8', max: '2.5' }]);
  });
});

describe('period fields and bounds', () => {
  const now = new Date(2026, 11, 17, 10, 30, 15);
  it.each([
    [null, '2026-12-16T10:30'],
    ['1h', '2026-12-17T09:30'],
    ['1w', '2026-12-10T10:30'],
    ['1M', '2026-11-17T10:30'],
  ] as const)('preset %s starts at %s and ends now', (preset, start) => expect(presetFields(preset, now)).toEqual({ start, end: '2026-12-17T10:30' }));

  it('bounds are local times without a zone; a minute end covers its minute', () =>
    expect(queryBounds('2026-12-16T10:30', '2026-12-17T10:30')).toEqual({ start: '2026-12-16T10:30:00', end: '2026-12-17T10:30:59' }));
});

describe('exports', () => {
  it.each([
    [['냉동기'], '2026-12-16T10:30', '2026-12-17T10:30', 'Report_냉동기_2026-12-16T10:30_2026-12-17T10:30'],
    [['A', 'B'], 's', 'e', 'Report_A, B_s_e'],
  ])('base name of %j', (names, start, end, want) => expect(exportBaseName(names, start, end)).toBe(want));

  it.each([
    ['plain', 'plain'],
    ['a,b', '"a,b"'],
    ['say "hi"', '"say ""hi"""'],
    ['two\nlines', '"two\nlines"'],
    ['cr\rhere', '"cr\rhere"'],
    ['2026. 12. 17. 오전 9:00:00', '2026. 12. 17. 오전 9:00:00'],
    ['=1+2', "'=1+2"],
    ['+cmd', "'+cmd"],
    ['-2+3', "'-2+3"],
    ['@SUM(A1)', "'@SUM(A1)"],
    ['\tx', "'\tx"],
    ['\rx', `"'\rx"`],
    ['-5.25', '-5.25'],
    ['-', '-'],
    ['=a,b', `"'=a,b"`],
  ])('CSV field %j -> %j', (text, want) => expect(csvField(text)).toBe(want));

  it('CSV text: byte-order mark, header, every line ending with a line feed', () =>
    expect(csvText(['Time', 'A, B'], [['t1', '1.00'], ['t2', '-']])).toBe('\uFEFFTime,"A, B"\nt1,1.00\nt2,-\n'));

  it.each([
    ['공급 온도 (℃)', '공급 온도 (°C)'],
    ['유량 (㎥)', '유량 (m3)'],
    ['전력 (㎾)', '전력 (kW)'],
    ['압력 (bar) 가나다 ％', '압력 (bar) 가나다 ％'],
  ])('PDF text of %j is %j', (text, want) => expect(pdfText(text)).toBe(want));
});
