import { describe, expect, it } from 'vitest';

import { editRun, emptyGrid, normalizeGrid, onHours, quickApply, runFieldTimes, runsOfDay, slotTime, timeSlot, type Grid } from '../../../../src/screens/schedule/rules/grid';
import { historyKey, record, redo, startHistory, undo, current } from '../../../../src/screens/schedule/rules/history';

const kMondayOnly = [false, true, false, false, false, false, false];
const kAllDays = Array<boolean>(7).fill(true);

function onSlotsOf(grid: Grid, day: number): number[] {
  return grid[day]!.flatMap((on, s) => (on ? [s] : []));
}

function range(from: number, to: number): number[] {
  return Array.from({ length: to - from }, (_, i) => from + i);
}

describe('quick add', () => {
  it.each([
    { start: '22:00', end: '06:00', days: kMondayOnly, monday: [...range(0, 12), ...range(44, 48)], others: [] },
    { start: '09:00', end: '18:00', days: kMondayOnly, monday: range(18, 36), others: [] },
    { start: '09:15', end: '09:45', days: kMondayOnly, monday: [18], others: [] },
    { start: '00:00', end: '24:00', days: kMondayOnly, monday: range(0, 48), others: [] },
    { start: '23:30', end: '00:00', days: kAllDays, monday: [47], others: [47] },
  ])('$start-$end sets the slots', ({ start, end, days, monday, others }) => {
    const grid = quickApply(emptyGrid(), start, end, days, true)!;
    expect(onSlotsOf(grid, 1)).toEqual(monday);
    expect(onSlotsOf(grid, 0)).toEqual(others);
  });

  it.each([
    ['08:00', '08:00'],
    ['08:00', '08:20'],
    ['', '08:00'],
  ])('%s to %s changes nothing', (start, end) => {
    expect(quickApply(emptyGrid(), start, end, kAllDays, true)).toBeUndefined();
  });

  it('release clears the same slots over midnight', () => {
    const full = quickApply(emptyGrid(), '00:00', '24:00', kMondayOnly, true)!;
    const cleared = quickApply(full, '22:00', '06:00', kMondayOnly, false)!;
    expect(onSlotsOf(cleared, 1)).toEqual(range(12, 44));
  });
});

describe('runs and their editing', () => {
  const evening = quickApply(emptyGrid(), '20:00', '24:00', kMondayOnly, true)!;
  const [run] = runsOfDay(evening, 1);

  it('a run ending at midnight shows "23:59" and, saved unchanged, still ends at midnight', () => {
    expect(run).toEqual({ day: 1, start: 40, end: 48 });
    const fields = runFieldTimes(run!);
    expect(fields).toEqual({ start: '20:00', end: '23:59' });
    const saved = editRun(evening, run!, fields.start, fields.end);
    expect('grid' in saved && onSlotsOf(saved.grid, 1)).toEqual(range(40, 48));
    expect(slotTime(runsOfDay(evening, 1)[0]!.end)).toBe('24:00');
  });

  it.each([
    { start: '19:00', end: '00:00', slots: range(38, 48) },
    { start: '21:00', end: '22:30', slots: range(42, 45) },
  ])('$start ~ $end replaces the run', ({ start, end, slots }) => {
    const out = editRun(evening, run!, start, end);
    expect('grid' in out && onSlotsOf(out.grid, 1)).toEqual(slots);
  });

  it.each([
    ['22:00', '21:00'],
    ['22:00', '22:00'],
  ])('%s ~ %s is refused', (start, end) => {
    expect(editRun(evening, run!, start, end)).toEqual({ error: 'order' });
  });

  it('sums on-hours with one decimal', () => {
    expect(onHours(evening, 1)).toBe('4.0');
    expect(onHours(quickApply(emptyGrid(), '09:00', '09:30', kAllDays, true)!)).toBe('3.5');
  });
});

describe('grid text', () => {
  it.each([
    [0, '00:00'],
    [1, '00:30'],
    [47, '23:30'],
    [48, '24:00'],
  ])('slot %i starts at %s', (slot, text) => expect(slotTime(slot)).toBe(text));

  it.each([
    ['06:00', 12],
    ['06:59', 13],
    ['24:00', 48],
    ['25:00', undefined],
  ])('time %s is slot %s', (text, slot) => expect(timeSlot(text)).toBe(slot));

  it('a stored grid whose first row lacks 48 slots becomes empty', () => {
    expect(normalizeGrid([[true, true]])).toEqual(emptyGrid());
    expect(normalizeGrid(undefined)).toEqual(emptyGrid());
  });
});

describe('history', () => {
  it('an edit after an undo drops the redo entries', () => {
    const a = emptyGrid();
    const b = quickApply(a, '01:00', '02:00', kAllDays, true)!;
    const c = quickApply(a, '03:00', '04:00', kAllDays, true)!;
    let h = record(startHistory(a), b);
    h = undo(h);
    expect(current(h)).toEqual(a);
    h = record(h, c);
    expect(h.entries).toHaveLength(2);
    expect(redo(h)).toBe(h);
  });

  it.each([
    [{ key: 'z', ctrlKey: true, shiftKey: false }, 'undo'],
    [{ key: 'Z', ctrlKey: true, shiftKey: true }, 'redo'],
    [{ key: 'y', ctrlKey: true, shiftKey: false }, 'redo'],
    [{ key: 'z', ctrlKey: false, shiftKey: false }, null],
  ])('%o is %s', (event, key) => expect(historyKey(event)).toBe(key));
});
