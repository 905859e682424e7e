import { describe, expect, it } from 'vitest';

import { flowStroke, nextFlowOffset, pipeStrokeLayers, shadedStrokes, showsFlow } from '../../../../src/symbols/pipes/pipeStroke';

describe('shaded pipe stroke', () => {
  it('draws edge, colour, sheen and highlight by thickness', () => {
    expect(pipeStrokeLayers(20)).toEqual([
      { colour: 'rgba(0,0,0,0.5)', width: 20 },
      { colour: undefined, width: 17 },
      { colour: 'rgba(255,255,255,0.25)', width: 11 },
      { colour: 'rgba(255,255,255,0.45)', width: 5 },
    ]);
  });
  it('flow stroke is 0.3 t wide with dashes and gaps of 1.5 t', () => {
    expect(flowStroke(10)).toEqual({ colour: 'rgba(255,255,255,0.85)', width: 3, dash: [15, 15] });
  });
  it.each([
    [false, ['edge', 'colour', 'sheen', 'highlight']],
    [true, ['edge', 'colour', 'sheen', 'flow', 'highlight']],
  ])('with flow %s the strokes are drawn in the order %o', (flow, parts) => {
    const strokes = shadedStrokes(10, flow);
    expect(strokes.map((s) => s.part)).toEqual(parts);
    expect(strokes.find((s) => s.part === 'flow')?.dash ?? null).toEqual(flow ? [15, 15] : null);
  });
  it.each([
    [true, 'flow', true],
    [false, 'flow', false],
    [true, 'none', false],
    [true, 'spin', false],
  ])('running %s with %s shows flow: %s', (running, animation, shown) => {
    expect(showsFlow(running, animation)).toBe(shown);
  });
  it.each([
    [0, 'forward', 10, -2],
    [0, 'reverse', 10, 2],
    [-28, 'forward', 10, 0],
    [28, 'reverse', 10, 0],
    [5, 'anything', 10, 3],
  ])('offset %d moving %s (t %d) becomes %d', (offset, direction, t, next) => {
    expect(Math.abs(nextFlowOffset(offset, direction, t) - next)).toBe(0);
  });
});
