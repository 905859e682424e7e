import { describe, expect, it } from 'vitest';

import { defaultPipeSize, fittingEnds, fittingPieces, fittingStroke, kPathFittings, pipeColourOf, pipeSizeOf, type PathFittingType } from '../../../../src/symbols/pipes/fittingGeometry';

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
