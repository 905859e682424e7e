import { describe, expect, it } from 'vitest';

import {
  bridgeShape,
  defaultPipeSize,
  fittingEnds,
  fittingPieces,
  fittingStroke,
  kPathFittings,
  overlayBridgePath,
  overlayPipePath,
  overlayPipeSize,
  pipeColourOf,
  pipeSizeOf,
  reducerScale,
  reducerShape,
  type PathFittingType,
} from '../../../../src/canvas/model/pipeGeometry';

const pt = (x: number, y: number) => ({ x, y });

// Box 100 x 60, thickness 18 (0.3 x 60).
const kCases: [PathFittingType, { ends: { x: number; y: number }[]; d: string }][] = [
  ['PipeH', { ends: [pt(0, 30), pt(100, 30)], d: 'M 0 30 L 100 30' }],
  ['PipeV', { ends: [pt(50, 0), pt(50, 60)], d: 'M 50 0 L 50 60' }],
  ['PipeElbowTR', { ends: [pt(0, 30), pt(50, 60)], d: 'M 0 30 Q 50 30 50 60' }],
  ['PipeElbowTL', { ends: [pt(100, 30), pt(50, 60)], d: 'M 100 30 Q 50 30 50 60' }],
  ['PipeElbowBR', { ends: [pt(0, 30), pt(50, 0)], d: 'M 0 30 Q 50 30 50 0' }],
  ['PipeElbowBL', { ends: [pt(100, 30), pt(50, 0)], d: 'M 100 30 Q 50 30 50 0' }],
  ['PipeTeeDown', { ends: [pt(0, 21), pt(100, 21), pt(50, 60)], d: 'M 0 21 L 100 21 M 50 21 L 50 60' }],
  ['PipeTeeUp', { ends: [pt(0, 45), pt(100, 45), pt(50, 6)], d: 'M 0 45 L 100 45 M 50 6 L 50 45' }],
  ['PipeTeeRight', { ends: [pt(29, 0), pt(29, 60), pt(90, 30)], d: 'M 29 0 L 29 60 M 29 30 L 90 30' }],
  ['PipeTeeLeft', { ends: [pt(69, 0), pt(69, 60), pt(10, 30)], d: 'M 69 0 L 69 60 M 10 30 L 69 30' }],
  ['PipeCross', { ends: [pt(0, 30), pt(100, 30), pt(50, 0), pt(50, 60)], d: 'M 0 30 L 100 30 M 50 0 L 50 60' }],
];

describe('fitting paths', () => {
  it('covers every path fitting', () => {
    expect(kCases.map(([type]) => type).sort()).toEqual([...kPathFittings].sort());
  });
  it.each(kCases)('%s runs its path and has its open ends', (type, expected) => {
    const { d, thickness } = fittingStroke(type, 100, 60, undefined);
    expect(thickness).toBeCloseTo(type === 'PipeH' ? 18 : type === 'PipeV' ? 30 : 18);
    const pieces = fittingPieces(type, 100, 60, 18);
    expect(fittingEnds(pieces)).toEqual(expect.arrayContaining(expected.ends));
    expect(fittingEnds(pieces)).toHaveLength(expected.ends.length);
    if (type !== 'PipeV') expect(d).toBe(expected.d);
  });
});

describe('pipe size and colour', () => {
  it.each([
    ['PipeH', 100, 20, undefined, 6],
    ['PipeH', 100, 20, { pipeSize: 10 }, 10],
    ['PipeH', 100, 20, { pipeSize: '12' }, 12],
    ['PipeH', 100, 20, { pipeSize: 0 }, 6],
    ['PipeH', 100, 20, { pipeSize: 'wide' }, 6],
    ['PipeV', 20, 100, undefined, 6],
    ['PipeCross', 80, 40, undefined, 12],
    ['PipeBridge', 80, 40, undefined, 10],
  ] as const)('%s %d x %d with %o is %d thick', (type, w, h, style, size) => {
    expect(pipeSizeOf(type, style as Record<string, unknown> | undefined, w, h)).toBeCloseTo(size);
  });
  it('defaults follow the box', () => {
    expect(defaultPipeSize('PipeElbowTR', 50, 200)).toBeCloseTo(15);
  });
  it.each([
    [{ style: { strokeColor: '#ff0000' }, color: '#00ff00' }, '#ff0000'],
    [{ style: {}, color: '#00ff00' }, '#00ff00'],
    [{ style: { strokeColor: '' } }, '#94a3b8'],
    [{}, '#94a3b8'],
  ])('colour of %o is %s', (component, colour) => {
    expect(pipeColourOf(component)).toBe(colour);
  });
});

describe('reducer', () => {
  it.each([
    [undefined, 1],
    [{ pipeSize: 9 }, 0.5],
    [{ pipeSize: 36 }, 2],
    [{ pipeSize: -1 }, 1],
  ])('style %o scales by %d', (style, s) => {
    expect(reducerScale(style, 100, 60)).toBeCloseTo(s);
  });
  it('has a wide left 40 %, a cone to 60 % and a narrow right 40 %', () => {
    const shape = reducerShape(100, 60, 1);
    expect(shape.wide).toBeCloseTo(36);
    expect(shape.narrow).toBeCloseTo(24);
    expect(shape.sections).toEqual([
      [0, 12, 40, 12, 40, 48, 0, 48],
      [40, 12, 60, 18, 60, 42, 40, 48],
      [60, 18, 100, 18, 100, 42, 60, 42],
    ]);
    shape.sheen.forEach((v, i) => expect(v).toBeCloseTo([0, 17.4, 40, 17.4, 60, 21.6, 100, 21.6, 100, 26.4, 60, 26.4, 40, 24.6, 0, 24.6][i]!));
  });
});

describe('bridge', () => {
  it.each([
    [100, 40, 10, 15],
    [100, 40, 4, 12],
  ])('%d x %d at t %d hops with radius %d', (w, h, t, r) => {
    const shape = bridgeShape(w, h, t);
    expect(shape.radius).toBe(r);
    expect(shape.run).toBe(`M 0 20 L ${50 - r} 20 A ${r} ${r} 0 0 1 ${50 + r} 20 L 100 20`);
  });
  it('stubs of the crossing pipe leave a gap where the hop passes over', () => {
    expect(bridgeShape(100, 100, 10).stubs).toBe('M 50 0 L 50 10 M 50 30 L 50 100');
  });
});

// A path's runs, whatever their order and number separators.
const runs = (d: string) => d.replaceAll(',', ' ').split(/(?=M)/).map((run) => run.trim()).filter((run) => run !== '').sort();

describe("the render worker draws the edit drawing's pipe", () => {
  it.each(kPathFittings.flatMap((type) => [[type, 100, 60], [type, 37.5, 81.25]] as const))('%s in %d x %d runs where editing draws it', (type, w, h) => {
    const style = { pipeSize: 12.5 };
    const size = overlayPipeSize({ type, width: w, height: h, style });
    expect(size).toBe(pipeSizeOf(type, style, w, h));
    expect(runs(overlayPipePath(type, w, h, size))).toEqual(runs(fittingStroke(type, w, h, style).d));
  });

  // Where the two readings differ today: each keeps its own.
  it.each([
    ['a bridge without a size', { type: 'PipeBridge', width: 80, height: 40 }, 12, 10],
    ['a stroke width', { type: 'PipeH', width: 100, height: 20, strokeWidth: 4 }, 4, 6],
    ['a style stroke width', { type: 'PipeH', width: 100, height: 20, style: { strokeWidth: 5 } }, 5, 6],
    ['a size written as text', { type: 'PipeH', width: 100, height: 20, style: { pipeSize: '12' } }, 6, 12],
  ] as const)('%s: the worker takes %d, editing %d', (_what, component, worker, edit) => {
    expect(overlayPipeSize(component)).toBeCloseTo(worker);
    expect(pipeSizeOf(component.type, (component as { style?: Record<string, unknown> }).style, component.width, component.height)).toBeCloseTo(edit);
  });

  it("strokes the bridge's run as editing does, with the crossing pipe whole under the hop", () => {
    const d = overlayBridgePath(100, 40, 10);
    expect(d.startsWith(bridgeShape(100, 40, 10).run)).toBe(true);
    expect(d.slice(bridgeShape(100, 40, 10).run.length)).toBe(' M 50 0 L 50 40');
    expect(overlayBridgePath(100, 40, 0)).toBe(overlayBridgePath(100, 40, 10));
  });
});
