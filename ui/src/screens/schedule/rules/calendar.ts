// The month view: weeks from Sunday, each day with the runs of its weekday's row.
import { runsOfDay, type Grid, type Run } from './grid';

export interface CalendarDay {
  date: number; // day of the month
  weekday: number;
  runs: Run[];
}

// Rows of 7 cells; null pads the first and last week.
export function monthCells(year: number, month: number, grid: Grid, excludeWeekend: boolean): (CalendarDay | null)[][] {
  const first = new Date(year, month, 1).getDay();
  const days = new Date(year, month + 1, 0).getDate();
  const cells: (CalendarDay | null)[] = Array<null>(first).fill(null);
  for (let date = 1; date <= days; date += 1) {
    const weekday = (first + date - 1) % 7;
    const weekend = weekday === 0 || weekday === 6;
    cells.push({ date, weekday, runs: excludeWeekend && weekend ? [] : runsOfDay(grid, weekday) });
  }
  while (cells.length % 7 !== 0) cells.push(null);
  return Array.from({ length: cells.length / 7 }, (_, w) => cells.slice(w * 7, w * 7 + 7));
}

export function shiftMonth(year: number, month: number, by: number): { year: number; month: number } {
  const d = new Date(year, month + by, 1);
  return { year: d.getFullYear(), month: d.getMonth() };
}
