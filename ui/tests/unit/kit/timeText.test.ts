import { describe, expect, it } from 'vitest';

import { koreanStamp, localDate, localDateTime, localFieldTime, localHourMinute, localTime, localTimeMs, two } from '../../../src/kit/timeText';

// 2026-01-02 03:04:05.678 and 2025-12-31 23:59:59 local time.
const early = new Date(2026, 0, 2, 3, 4, 5, 678);
const late = new Date(2025, 11, 31, 23, 59, 59);

describe('local time texts', () => {
  it.each([
    ['two', () => [two(0), two(7), two(12), two(123)], ['00', '07', '12', '123']],
    ['localDate', () => [localDate(early), localDate(late)], ['2026-01-02', '2025-12-31']],
    ['localHourMinute', () => [localHourMinute(early), localHourMinute(late)], ['03:04', '23:59']],
    ['localTime', () => [localTime(early), localTime(late)], ['03:04:05', '23:59:59']],
    ['localDateTime', () => [localDateTime(early), localDateTime(late)], ['2026-01-02 03:04:05', '2025-12-31 23:59:59']],
    ['localDateTime with T', () => [localDateTime(early, 'T'), localDateTime(late, 'T')], ['2026-01-02T03:04:05', '2025-12-31T23:59:59']],
    ['localFieldTime', () => [localFieldTime(early), localFieldTime(late)], ['2026-01-02T03:04', '2025-12-31T23:59']],
  ] as const)('%s', (_name, texts, expected) => {
    expect(texts()).toEqual(expected);
  });

  it.each([
    ['2026-01-02 03:04:05', new Date(2026, 0, 2, 3, 4, 5).getTime()],
    ['2026-01-02T03:04:05', new Date(2026, 0, 2, 3, 4, 5).getTime()],
    ['2026-01-02 03:04', new Date(2026, 0, 2, 3, 4, 0).getTime()],
    ['2026-01-02 03:04:05.123456789', new Date(2026, 0, 2, 3, 4, 5).getTime()],
    ['03:04:05', Number.NaN],
    ['', Number.NaN],
    [42, Number.NaN],
    [undefined, Number.NaN],
  ])('reads %j as local time', (text, ms) => {
    expect(localTimeMs(text)).toBe(ms);
  });

  it('reads back what it writes', () => {
    expect(localTimeMs(localDateTime(late))).toBe(late.getTime());
    expect(localTimeMs(localFieldTime(early))).toBe(new Date(2026, 0, 2, 3, 4).getTime());
  });

  it('writes the Korean forms', () => {
    expect(koreanStamp(early, 'plain')).toBe(early.toLocaleString('ko-KR'));
    expect(koreanStamp(late, 'digits')).toMatch(/^2025\. 12\. 31\. 23:59:59$/);
    expect(koreanStamp(early, 'digits')).toMatch(/^2026\. 01\. 02\. 03:04:05$/);
  });
});
