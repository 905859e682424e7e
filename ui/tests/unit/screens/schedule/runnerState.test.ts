import { describe, expect, it } from 'vitest';

import { emptyGrid } from '../../../../src/screens/schedule/rules/grid';
import { scheduleOnAt, slotAt } from '../../../../src/screens/schedule/rules/runnerState';

// Monday 2026-12-14, local time.
const monday = (h: number, m: number) => new Date(2026, 11, 14, h, m);
const grid = emptyGrid();
grid[1]![19] = true; // Monday 09:30-10:00

describe('schedule state at a time', () => {
  it.each([
    { name: 'on in the slot', at: monday(9, 45), inverted: false, enabled: true, expected: true },
    { name: 'off before it', at: monday(9, 29), inverted: false, enabled: true, expected: false },
    { name: 'inverted in the slot', at: monday(9, 30), inverted: true, enabled: true, expected: false },
    { name: 'inverted outside it', at: monday(10, 0), inverted: true, enabled: true, expected: true },
    { name: 'disabled: no state', at: monday(9, 45), inverted: false, enabled: false, expected: undefined },
  ])('$name', ({ at, inverted, enabled, expected }) => {
    expect(scheduleOnAt({ enabled, data: { grid, inverted } }, at)).toBe(expected);
  });

  it('a schedule without a grid has no state', () => {
    expect(scheduleOnAt({ data: {} }, monday(9, 45))).toBeUndefined();
  });

  it.each([
    [monday(0, 0), 0],
    [monday(0, 30), 1],
    [monday(23, 59), 47],
  ])('%s is slot %i', (at, slot) => expect(slotAt(at)).toEqual({ day: 1, slot }));
});
