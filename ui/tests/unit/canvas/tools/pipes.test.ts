import { beforeEach, describe, expect, it } from 'vitest';

import { bandSelection, transformable } from '../../../../src/canvas/editor/selectionRules';
import { isCulled } from '../../../../src/canvas/runtime/drawingEconomy';
import { lineDash, lineStroke } from '../../../../src/canvas/tools/pipes/lineStyle';
import { boxArea } from '../../../../src/canvas/tools/pipes/lineItems';
import { linePath } from '../../../../src/canvas/tools/pipes/linePaths';
import { pipesFollow, withMoved } from '../../../../src/canvas/tools/pipes/liveRoutes';
import { handleIndexes } from '../../../../src/canvas/tools/pipes/PipeWaypointHandles';
import { alignmentGuides, clampButtonOffset, connectedPipeRecord, isButtonDrag, readButtonOffset, snapPoint } from '../../../../src/canvas/tools/pipes/pipeToolRules';
import { usePipeTool } from '../../../../src/canvas/tools/pipes/pipeToolStore';
import { portPosition, type Port } from '../../../../src/canvas/tools/pipes/ports';
import { connectedPipeBounds, orthogonal, routeAll, withRoutedBoxes, type PipeLike } from '../../../../src/canvas/tools/pipes/routing';

const pipe = (id: string, waypoints: { x: number; y: number }[], extra: Partial<PipeLike> = {}): PipeLike & Record<string, unknown> => ({
  id,
  type: 'ConnectedPipe',
  x: 0,
  y: 0,
  width: 1920,
  height: 1080,
  style: { strokeWidth: 8 },
  waypoints,
  ...extra,
});

describe('line types', () => {
  it.each<[unknown, number, number[] | undefined]>([
    ['solid', 4, undefined],
    [undefined, 4, undefined],
    ['wavy', 4, undefined],
    ['dashed', 4, [8, 6]],
    ['longDash', 4, [16, 8]],
    ['dotted', 4, [2, 4]],
    ['dashDot', 2, [6, 2, 1, 2]],
    ['dashDotDot', 2, [6, 2, 1, 2, 1, 2]],
  ])('%s at %d -> %j', (type, t, want) => expect(lineDash(type, t)).toEqual(want));
});

describe('strokes', () => {
  it.each<[string, Record<string, unknown>, { colour: string; width: number }]>([
    ['a pipe takes the pipe grey and 6', { type: 'Pipe' }, { colour: '#94a3b8', width: 6 }],
    ['a connected pipe too', { type: 'ConnectedPipe' }, { colour: '#94a3b8', width: 6 }],
    ['an arrow is black and 2', { type: 'Arrow' }, { colour: '#000000', width: 2 }],
    ['a polyline is black and 2', { type: 'Polyline' }, { colour: '#000000', width: 2 }],
    ['the old colour field comes before the default', { type: 'TPipe', color: '#ff0000' }, { colour: '#ff0000', width: 6 }],
    ['the style comes first', { type: 'AnglePipe', color: '#ff0000', style: { strokeColor: '#00ff00', strokeWidth: 12 } }, { colour: '#00ff00', width: 12 }],
  ])('%s', (_name, item, want) => {
    const s = lineStroke(item);
    expect({ colour: s.colour, width: s.width }).toEqual(want);
  });

  it.each<[Record<string, unknown>, unknown]>([
    [{}, undefined],
    [{ useGradient: true }, { start: '#3b82f6', end: '#ef4444' }],
    [{ useGradient: true, gradientStart: '#111111', gradientEnd: '#222222' }, { start: '#111111', end: '#222222' }],
  ])('gradient of %j', (style, want) => expect(lineStroke({ type: 'Pipe', style }).gradient).toEqual(want));

  it('the dash follows the width', () => expect(lineStroke({ type: 'Pipe', style: { lineType: 'dashed' } }).dash).toEqual([12, 9]));
});

describe('paths in the box', () => {
  it.each<[string, unknown, string | undefined]>([
    ['Pipe', undefined, 'M0,20 L 100,20'],
    ['Arrow', undefined, 'M0,20 L 100,20'],
    ['AnglePipe', undefined, 'M 50 0 L 50 20 L 100 20'],
    ['TPipe', undefined, 'M 0 20 L 100 20 M 50 0 L 50 20'],
    ['Polyline', 'M 0 0 L 10 10', 'M 0 0 L 10 10'],
    ['Polyline', undefined, 'M 0,40 L 20,8 L 40,28 L 60,12 L 80,32 L 100,4'],
    ['Pump', undefined, undefined],
  ])('%s', (type, points, want) => expect(linePath(type, 100, 40, points)).toBe(want));
});

describe('the box under a line drawing', () => {
  it.each([
    ['Pipe', 'hit'],
    ['Arrow', 'hit'],
    ['Polyline', 'size'],
    ['ConnectedPipe', 'none'],
  ])('%s: %s', (type, want) => expect(boxArea(type)).toBe(want));
});

describe('routing', () => {
  it('a vertical pipe hops over a horizontal one at y 300', () => {
    const routes = routeAll([pipe('h', [{ x: 100, y: 300 }, { x: 500, y: 300 }]), pipe('v', [{ x: 300, y: 100 }, { x: 300, y: 500 }])]);
    expect(routes.get('v')!.d).toBe('M 300 100 L 300 292 A 8 8 0 0 1 300 308 L 300 500');
    expect(routes.get('h')!.d).toBe('M 100 300 L 500 300');
  });

  it('upwards the hops come in travel order with the other sweep', () => {
    const routes = routeAll([pipe('a', [{ x: 0, y: 200 }, { x: 600, y: 200 }]), pipe('b', [{ x: 0, y: 400 }, { x: 600, y: 400 }]), pipe('v', [{ x: 300, y: 500 }, { x: 300, y: 100 }])]);
    expect(routes.get('v')!.d).toBe('M 300 500 L 300 408 A 8 8 0 0 0 300 392 L 300 208 A 8 8 0 0 0 300 192 L 300 100');
  });

  it.each([
    ['10 from the segment end', [{ x: 300, y: 100 }, { x: 300, y: 310 }], [{ x: 100, y: 300 }, { x: 500, y: 300 }]],
    ['past the run end margin', [{ x: 300, y: 100 }, { x: 300, y: 500 }], [{ x: 100, y: 300 }, { x: 303, y: 300 }]],
  ])('no hop %s', (_name, vertical, horizontal) => {
    const routes = routeAll([pipe('h', horizontal), pipe('v', vertical)]);
    expect(routes.get('v')!.d).not.toContain('A');
  });

  it('a pipe never hops over itself', () => {
    const routes = routeAll([pipe('s', [{ x: 100, y: 300 }, { x: 500, y: 300 }, { x: 500, y: 400 }, { x: 300, y: 400 }, { x: 300, y: 100 }])]);
    expect(routes.get('s')!.d).not.toContain('A');
  });

  it.each([
    ['horizontal first', [{ x: 0, y: 0 }, { x: 100, y: 50 }], [{ x: 0, y: 0 }, { x: 100, y: 0 }, { x: 100, y: 50 }]],
    ['less than 2 apart on one axis is kept', [{ x: 0, y: 0 }, { x: 100, y: 1.5 }], [{ x: 0, y: 0 }, { x: 100, y: 1.5 }]],
    ['no points', [], []],
  ])('orthogonal: %s', (_name, points, want) => expect(orthogonal(points)).toEqual(want));

  it('fewer than two waypoints draw nothing', () => expect(routeAll([pipe('p', [{ x: 0, y: 0 }])]).get('p')!.d).toBe(''));

  it('bound ends follow the ports, defaults right to left', () => {
    const a = { id: 'a', type: 'Pump', x: 100, y: 100, width: 60, height: 40 };
    const b = { id: 'b', type: 'Pump', x: 400, y: 300, width: 60, height: 40 };
    const p = pipe('p', [{ x: 0, y: 0 }, { x: 5, y: 5 }], { startComponentId: 'a', endComponentId: 'b', endPort: 'top' });
    expect(routeAll([a, b, p]).get('p')!.points).toEqual([{ x: 160, y: 120 }, { x: 430, y: 120 }, { x: 430, y: 300 }]);
    // A missing component leaves the stored waypoint.
    expect(routeAll([b, p]).get('p')!.points[0]).toEqual({ x: 0, y: 0 });
  });
});

describe('ports', () => {
  const c = { x: 100, y: 100, width: 60, height: 40 };
  it.each<[string, Record<string, unknown>, Port, { x: number; y: number }]>([
    ['top', {}, 'top', { x: 130, y: 100 }],
    ['bottom', {}, 'bottom', { x: 130, y: 140 }],
    ['left', {}, 'left', { x: 100, y: 120 }],
    ['right', {}, 'right', { x: 160, y: 120 }],
    ['right at 90 degrees', { rotation: 90 }, 'right', { x: 80, y: 160 }],
    ['top at 90 degrees', { rotation: 90 }, 'top', { x: 100, y: 130 }],
    ['left mirrored', { flipX: true }, 'left', { x: 160, y: 120 }],
    ['top mirrored vertically', { flipY: true }, 'top', { x: 130, y: 140 }],
    ['no box: 100 x 100', { width: undefined, height: undefined }, 'right', { x: 200, y: 150 }],
  ])('%s', (_name, over, port, want) => {
    const at = portPosition({ ...c, ...over }, port);
    expect({ x: Math.round(at.x * 1e6) / 1e6, y: Math.round(at.y * 1e6) / 1e6 }).toEqual(want);
  });
});

describe('pipe tool', () => {
  it.each<[string, boolean, boolean, { x: number; y: number }]>([
    ['wider than high keeps the row', true, false, { x: 200, y: 100 }],
    ['Shift turns it off', true, true, { x: 200, y: 130 }],
    ['off without Shift', false, false, { x: 200, y: 130 }],
    ['off with Shift snaps', false, true, { x: 200, y: 100 }],
  ])('snap: %s', (_name, ortho, shift, want) => expect(snapPoint({ x: 100, y: 100 }, { x: 200, y: 130 }, ortho, shift)).toEqual(want));

  it('higher than wide keeps the column; the first point is never snapped', () => {
    expect(snapPoint({ x: 100, y: 100 }, { x: 120, y: 300 }, true, false)).toEqual({ x: 100, y: 300 });
    expect(snapPoint(undefined, { x: 120, y: 300 }, true, false)).toEqual({ x: 120, y: 300 });
  });

  const win = { width: 1600, height: 900 };
  it.each<[{ x: number; y: number }, { x: number; y: number }]>([
    [{ x: 0, y: 0 }, { x: 0, y: 0 }],
    [{ x: 400, y: 600 }, { x: 150, y: 450 }],
    [{ x: -2000, y: -2000 }, { x: -1450, y: -750 }],
  ])('button offset %j -> %j', (offset, want) => expect(clampButtonOffset(offset, win)).toEqual(want));

  it.each<[{ x: number; y: number }, boolean]>([
    [{ x: 3, y: 4 }, false],
    [{ x: 4, y: 4 }, true],
  ])('moved by %j is a drag: %s', (to, want) => expect(isButtonDrag({ x: 0, y: 0 }, to)).toBe(want));

  it.each<[string | null, { x: number; y: number }]>([
    [null, { x: 0, y: 0 }],
    ['{"x":-300,"y":40}', { x: -300, y: 40 }],
    ['not json', { x: 0, y: 0 }],
  ])('stored offset %s', (stored, want) => expect(readButtonOffset(stored)).toEqual(want));

  it('guides show when the pointer is in line with the last point', () => {
    expect(alignmentGuides({ x: 100, y: 100 }, { x: 102, y: 300 })).toEqual({ vertical: true, horizontal: false });
    expect(alignmentGuides({ x: 100, y: 100 }, { x: 300, y: 300 })).toEqual({ vertical: false, horizontal: false });
  });

  it('the record', () => {
    expect(
      connectedPipeRecord({ now: 1700000000000, points: [{ x: 1, y: 2 }, { x: 3, y: 2 }], colour: '#94a3b8', size: 20, start: { id: 'a', port: 'right' } }),
    ).toEqual({
      id: 'comp_1700000000000_connected_pipe',
      type: 'ConnectedPipe',
      x: 0,
      y: 0,
      width: 1920,
      height: 1080,
      label: 'ConnectedPipe_auto',
      tags: {},
      showLabel: false,
      style: { strokeColor: '#94a3b8', pipeSize: 20, strokeWidth: 20, lineType: 'solid' },
      startComponentId: 'a',
      startPort: 'right',
      endComponentId: null,
      endPort: null,
      waypoints: [{ x: 1, y: 2 }, { x: 3, y: 2 }],
    });
    expect(connectedPipeRecord({ now: 1, points: [{ x: 1, y: 2 }], colour: '#000', size: 8 })).toBeUndefined();
  });

  describe('drawing', () => {
    beforeEach(() => usePipeTool.getState().begin());
    const tool = () => usePipeTool.getState();

    it('clicks snap; a port ends the pipe with both bindings', () => {
      tool().addPort({ id: 'a', port: 'right' }, { x: 160, y: 120 }, 1);
      tool().addPoint({ x: 300, y: 130 }, false, false);
      const done = tool().addPort({ id: 'b', port: 'left' }, { x: 400, y: 320 }, 2);
      expect(done).toMatchObject({ points: [{ x: 160, y: 120 }, { x: 300, y: 120 }, { x: 400, y: 320 }], start: { id: 'a', port: 'right' }, end: { id: 'b', port: 'left' } });
      expect(tool().drawing).toBe(false);
    });

    it('finishing without a port keeps only the start binding', () => {
      tool().addPort({ id: 'a', port: 'top' }, { x: 130, y: 100 }, 1);
      tool().addPoint({ x: 135, y: 20 }, false, false);
      expect(tool().finish(2)).toMatchObject({ start: { id: 'a', port: 'top' }, end: undefined, points: [{ x: 130, y: 100 }, { x: 130, y: 20 }] });
    });

    it('the second click of a double click adds nothing where the first was', () => {
      tool().addPoint({ x: 100, y: 100 }, false, false);
      tool().addPoint({ x: 300, y: 160 }, false, false);
      tool().addPoint({ x: 301, y: 161 }, false, true);
      expect(tool().points).toEqual([{ x: 100, y: 100 }, { x: 300, y: 100 }]);
    });

    it('one point is no pipe', () => {
      tool().addPoint({ x: 100, y: 100 }, false, false);
      expect(tool().finish(1)).toBeUndefined();
      expect(tool().points).toEqual([]);
    });
  });
});

describe('the routed box', () => {
  const h = pipe('h', [{ x: 100, y: 300 }, { x: 500, y: 300 }]);
  const v = pipe('v', [{ x: 300, y: 100 }, { x: 300, y: 500 }]);
  const far = pipe('far', [{ x: 2000, y: 900 }, { x: 2400, y: 900 }]);
  const pump = { id: 'pump', type: 'Pump', x: 1000, y: 600, width: 60, height: 40 };
  const all = [h, v, far, pump];

  it.each<[PipeLike, { x: number; y: number; width: number; height: number }]>([
    [h, { x: 96, y: 296, width: 408, height: 8 }],
    // The hop bulges 8 to the right.
    [v, { x: 296, y: 96, width: 16, height: 408 }],
    [pipe('none', []), { x: 0, y: 0, width: 0, height: 0 }],
  ])('%#', (p, want) => expect(connectedPipeBounds(p, all)).toEqual(want));

  it.each<[string, { start: { x: number; y: number }; end: { x: number; y: number } }, string[]]>([
    ['a touching band far from the pipes takes only the pump', { start: { x: 1100, y: 700 }, end: { x: 1050, y: 620 } }, ['pump']],
    ['a touching band over the vertical one takes it alone', { start: { x: 320, y: 150 }, end: { x: 290, y: 200 } }, ['v']],
    ['an inside band round the horizontal one', { start: { x: 90, y: 250 }, end: { x: 520, y: 320 } }, ['h']],
  ])('%s', (_name, band, want) => expect(bandSelection(all, [], band, false, () => undefined)).toEqual(want));

  it('culling uses the routed box', () => {
    const view = { x: 1800, y: 0, width: 1920, height: 1080 };
    const routes = routeAll(all);
    expect(isCulled(far, view, 100, routes.get('far')!.bounds)).toBe(false);
    expect(isCulled(h, view, 100, routes.get('h')!.bounds)).toBe(true);
  });

  it('a connected pipe is never in the transformer', () => expect(transformable(all, ['h', 'pump'])).toEqual(['pump']));

  it('rules that measure where components are see a pipe by its path', () => {
    const boxes = withRoutedBoxes([h, pump]);
    expect(boxes[0]).toMatchObject({ x: 96, y: 296, width: 408, height: 8 });
    expect(boxes[1]).toBe(pump);
  });
});

describe('following equipment', () => {
  const pump = { id: 'pump', type: 'Pump', x: 100, y: 100, width: 60, height: 40 };
  const p = pipe('p', [{ x: 0, y: 0 }, { x: 400, y: 120 }], { startComponentId: 'pump', startPort: 'right' });

  it('a moved component carries the bound end, the waypoints stay', () => {
    const moved = withMoved([pump, p], new Map([['pump', { x: 200, y: 100 }]]));
    expect(routeAll(moved).get('p')!.points[0]).toEqual({ x: 260, y: 120 });
    expect(moved[1]).toBe(p);
  });

  it.each<[string[], boolean]>([
    [['pump'], true],
    [['other'], false],
  ])('pipes follow %j: %s', (ids, want) => expect(pipesFollow([pump, p], new Set(ids))).toBe(want));

  it('bound ends get no handle', () => {
    expect(handleIndexes(p, [pump, p])).toEqual([1]);
    expect(handleIndexes(p, [p])).toEqual([0, 1]);
  });
});
