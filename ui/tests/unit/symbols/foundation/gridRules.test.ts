import { describe, expect, it } from 'vitest';

import { gridArea, gridLines, gridStyle } from '../../../../src/symbols/foundation/gridRules';

describe('editor grid', () => {
  it('light 1000 x 1000 from the origin: 21 vertical lines, majors at 0, 250 ... 1000', () => {
    const lines = gridLines({ width: 1000, height: 1000, theme: 'light', startX: 0, startY: 0 });
    const vertical = lines.filter((l) => l.vertical);
    expect(vertical).toHaveLength(21);
    expect(vertical.filter((l) => l.major).map((l) => l.at)).toEqual([0, 250, 500, 750, 1000]);
    expect(lines.filter((l) => !l.vertical)).toHaveLength(21);
  });

  it('without a start point the grid is centred on the origin', () => {
    expect(gridArea({})).toEqual({ x0: -5000, y0: -5000, width: 10000, height: 10000, step: 50 });
    const vertical = gridLines({ width: 1000, height: 500, step: 100 }).filter((l) => l.vertical);
    expect(vertical.map((l) => l.at)).toEqual([-500, -400, -300, -200, -100, 0, 100, 200, 300, 400, 500]);
    expect(vertical.filter((l) => l.major).map((l) => l.at)).toEqual([-500, 0, 500]);
  });

  it.each([
    ['light', '#e2e8f0', 0.5, 0.1, '#cbd5e1', 1, 0.3, 0, 0.3],
    ['dark', '#334155', 0.8, 0.15, '#475569', 1.5, 0.35, 5, 0.4],
    ['cyber', 'rgba(0, 243, 255, 0.08)', 0.8, 0.15, 'rgba(0, 243, 255, 0.15)', 1.5, 0.35, 5, 0.4],
  ])('%s colours and widths', (theme, minor, minorWidth, minorOpacity, major, majorWidth, majorOpacity, glow, dots) => {
    expect(gridStyle(theme)).toEqual({
      minor: { colour: minor, width: minorWidth, opacity: minorOpacity },
      major: { colour: major, width: majorWidth, opacity: majorOpacity, glow },
      dotOpacity: dots,
    });
  });
});
