import { describe, expect, it } from 'vitest';

import { drawsOnFastLayer, sameFastEntries } from '../../../../src/canvas/runtime/fastPipes';
import { buildFastPipe, fastPipeDrawer } from '../../../../src/symbols/pipes/fastPipeDrawer';

const base = { type: 'PipeH', isEditMode: false, clickable: false, labelled: false, stale: false };

describe('fast pipe layer', () => {
  it.each([
    [{}, true],
    [{ isEditMode: true }, false],
    [{ type: 'PipeBridge' }, false],
    [{ type: 'PipeReducer' }, false],
    [{ type: 'Pump' }, false],
    [{ clickable: true }, false],
    [{ labelled: true }, false],
    [{ stale: true }, false],
  ])('%o draws on the fast layer: %s', (change, fast) => {
    expect(drawsOnFastLayer({ ...base, ...change }, fastPipeDrawer.types)).toBe(fast);
  });
  it('holds the eleven path fittings', () => {
    expect([...fastPipeDrawer.types].sort()).toEqual(
      ['PipeCross', 'PipeElbowBL', 'PipeElbowBR', 'PipeElbowTL', 'PipeElbowTR', 'PipeH', 'PipeTeeDown', 'PipeTeeLeft', 'PipeTeeRight', 'PipeTeeUp', 'PipeV'].sort(),
    );
  });
  it('rebuilds only for a changed list', () => {
    const c = { id: 'a', type: 'PipeH' };
    const e = { component: c, width: 10, height: 10, opacity: 1 };
    expect(sameFastEntries([e], [{ ...e }])).toBe(true);
    expect(sameFastEntries([e], [{ ...e, component: { ...c } }])).toBe(false);
    expect(sameFastEntries([e], [])).toBe(false);
  });

  // The plain drawing keeps the pipe size, colour, rotation and mirror of the edit-mode one.
  it.each([
    [{}, { x: 10, y: 20, rotation: 0, scaleX: 1, scaleY: 1, offsetX: 0, offsetY: 0, width: 12, colour: '#94a3b8' }],
    [{ style: { pipeSize: 14, strokeColor: '#ff0000' }, flipX: true }, { x: 10, y: 20, rotation: 0, scaleX: -1, scaleY: 1, offsetX: 100, offsetY: 0, width: 14, colour: '#ff0000' }],
    [{ flipY: true, rotation: 90 }, { x: 10, y: 20, rotation: 90, scaleX: 1, scaleY: -1, offsetX: 0, offsetY: 40, width: 12, colour: '#94a3b8' }],
  ])('%o is drawn as %o', (change, expected) => {
    const shape = buildFastPipe({ component: { id: 'p', type: 'PipeH', x: 10, y: 20, ...change }, width: 100, height: 40, opacity: 1 });
    const { width, colour, ...placed } = expected;
    expect({ x: shape.x(), y: shape.y(), rotation: shape.rotation(), scaleX: shape.scaleX(), scaleY: shape.scaleY(), offsetX: shape.offsetX(), offsetY: shape.offsetY() }).toEqual(placed);
    const strokes = shape.getAttr('pipeStrokes') as { colour: string; width: number }[];
    expect(strokes.map((s) => s.width)).toEqual([1, 0.85, 0.55, 0.25].map((f) => f * width));
    expect(strokes.map((s) => s.colour)).toEqual(['rgba(0,0,0,0.5)', colour, 'rgba(255,255,255,0.25)', 'rgba(255,255,255,0.45)']);
    expect(shape.getAttr('pipeData')).toBe('M 0 20 L 100 20');
    expect(shape.getAttr('componentId')).toBe('p');
    expect(shape.listening()).toBe(false);
  });
});
