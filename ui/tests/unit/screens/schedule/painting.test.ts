import { describe, expect, it } from 'vitest';

import { emptyGrid, type Grid } from '../../../../src/screens/schedule/rules/grid';
import { enter, kIdle, press, release, type Cell, type PaintState } from '../../../../src/screens/schedule/rules/painting';

type Step = ['press', Cell, 'left' | 'right', boolean?] | ['enter', Cell] | ['release'];

function play(steps: Step[], grid: Grid = emptyGrid()) {
  let state: PaintState = kIdle;
  let records = 0;
  for (const step of steps) {
    const out =
      step[0] === 'press' ? press(state, grid, step[1], step[2], step[3] ?? false) : step[0] === 'enter' ? enter(state, grid, step[1]) : release(state, grid);
    state = out.state;
    grid = out.grid;
    if (out.record) records += 1;
  }
  return { grid, state, records };
}

function on(grid: Grid): string[] {
  return grid.flatMap((row, d) => row.flatMap((v, s) => (v ? [`${d}:${s}`] : [])));
}

const c = (day: number, slot: number): Cell => ({ day, slot });

describe('painting', () => {
  it.each<{ name: string; steps: Step[]; expected: string[]; records: number }>([
    {
      name: 'a fast move on one day leaves no holes',
      steps: [['press', c(1, 2), 'left'], ['enter', c(1, 7)], ['release']],
      expected: ['1:2', '1:3', '1:4', '1:5', '1:6', '1:7'],
      records: 1,
    },
    {
      name: 'a move to another day paints only the entered cell',
      steps: [['press', c(1, 2), 'left'], ['enter', c(3, 9)], ['release']],
      expected: ['1:2', '3:9'],
      records: 1,
    },
    {
      name: 'Shift with the previous pressed cell on the same day paints the span at once',
      steps: [['press', c(2, 10), 'left'], ['release'], ['press', c(2, 4), 'left', true], ['release']],
      expected: ['2:4', '2:5', '2:6', '2:7', '2:8', '2:9', '2:10'],
      records: 2,
    },
    {
      name: 'Shift on another day paints the cell alone',
      steps: [['press', c(2, 10), 'left'], ['release'], ['press', c(4, 4), 'left', true], ['release']],
      expected: ['2:10', '4:4'],
      records: 2,
    },
    {
      name: 'a right-button rectangle is filled by a left click',
      steps: [['press', c(1, 1), 'right'], ['release'], ['enter', c(2, 3)], ['press', c(2, 3), 'left']],
      expected: ['1:1', '1:2', '1:3', '2:1', '2:2', '2:3'],
      records: 1,
    },
    {
      name: 'a right click cancels the rectangle',
      steps: [['press', c(1, 1), 'right'], ['enter', c(2, 3)], ['press', c(2, 3), 'right']],
      expected: [],
      records: 0,
    },
  ])('$name', ({ steps, expected, records }) => {
    const out = play(steps);
    expect(on(out.grid)).toEqual(expected);
    expect(out.records).toBe(records);
  });

  it('the right button on an on-cell erases, with the span filled', () => {
    const painted = play([['press', c(0, 0), 'left'], ['enter', c(0, 9)], ['release']]).grid;
    const out = play([['press', c(0, 2), 'right'], ['enter', c(0, 6)], ['release']], painted);
    expect(on(out.grid)).toEqual(['0:0', '0:1', '0:7', '0:8', '0:9']);
  });
});
