import { describe, expect, it } from 'vitest';

import { boundDrag, collectGuides, draggedSet, moveSelection, type DragContext } from '../../../../src/canvas/editor/dragRules';
import { centreViewPan, clampPan, clampTouchPan, pinchZoom, stageSize, wheelZoom, zoomIn, zoomOut } from '../../../../src/canvas/editor/editGeometry';
import { editorCommand, type KeyInput } from '../../../../src/canvas/editor/editorKeys';
import { bandSelection, clickSelection, resizeResult, transformable } from '../../../../src/canvas/editor/selectionRules';
import { createSymbolRegistry } from '../../../../src/canvas/symbol';

const canvas = { width: 1920, height: 1080 };
const noSize = () => undefined;

function ctx(over: Partial<DragContext> = {}): DragContext {
  return {
    item: { id: 'a', type: 'Pump' },
    size: { width: 100, height: 60 },
    canvas,
    scale: 1,
    isEditMode: true,
    guides: { vertical: [], horizontal: [] },
    others: [],
    ...over,
  };
}

describe('drag bounds', () => {
  it.each<[string, { x: number; y: number }, { shift?: boolean; alt?: boolean }, Partial<DragContext>, { x: number; y: number }]>([
    ['stops at the right edge', { x: 1890, y: 203 }, {}, {}, { x: 1820, y: 200 }],
    ['Alt keeps the position unrounded, still inside', { x: 1233.4, y: 203.7 }, { alt: true }, {}, { x: 1233.4, y: 203.7 }],
    ['Alt at the edge', { x: 1890, y: -5 }, { alt: true }, {}, { x: 1820, y: 0 }],
    ['Shift keeps the dominant axis', { x: 340, y: 130 }, { shift: true }, {}, { x: 340, y: 100 }],
    // Left edge lands on a guide 3 units away, the centre on one 4 away: the closer wins.
    ['a guide within reach replaces the grid', { x: 503, y: 100 }, {}, { guides: { vertical: [497], horizontal: [] } }, { x: 497, y: 100 }],
    ['the centre lands on a guide', { x: 400, y: 100 }, {}, { guides: { vertical: [453], horizontal: [] } }, { x: 403, y: 100 }],
    // The reach shrinks with the zoom: at scale 2 a guide 4 units away is out of reach.
    ['reach is 5 / scale', { x: 500, y: 100 }, {}, { scale: 2, guides: { vertical: [504], horizontal: [] } }, { x: 500, y: 100 }],
    ['monitoring does not round', { x: 503.3, y: 100 }, {}, { isEditMode: false }, { x: 503.3, y: 100 }],
  ])('%s', (_name, wanted, keys, over, want) => {
    expect(boundDrag(wanted, { x: 100, y: 100 }, { shift: false, alt: false, ...keys }, ctx(over))).toEqual(want);
  });

  it('lines round in edit mode and may overhang the canvas with Alt', () => {
    const line = ctx({ item: { id: 'l', type: 'Line' }, size: { width: 200, height: 4 } });
    expect(boundDrag({ x: 1913, y: 47 }, { x: 0, y: 0 }, { shift: false, alt: false }, line)).toEqual({ x: 1720, y: 50 });
    expect(boundDrag({ x: 2100, y: -100 }, { x: 0, y: 0 }, { shift: false, alt: true }, line)).toEqual({ x: 1970, y: -54 });
  });

  it('a rotated line is held inside by its drawn box', () => {
    const line = ctx({ item: { id: 'l', type: 'Line', rotation: 90 }, size: { width: 200, height: 4 } });
    // Turned about its corner it draws to the left of x: x may not go below its height.
    expect(boundDrag({ x: 0, y: 1000 }, { x: 0, y: 0 }, { shift: false, alt: false }, line)).toEqual({ x: 4, y: 880 });
  });

  it('with Alt a line snaps edge to edge', () => {
    const line = ctx({ item: { id: 'l', type: 'Pipe' }, size: { width: 100, height: 10 }, others: [{ x: 300, y: 400, width: 50, height: 50 }] });
    // Own right 6 units short of their left; own top 4 below their top.
    expect(boundDrag({ x: 194, y: 404 }, { x: 0, y: 0 }, { shift: false, alt: true }, line)).toEqual({ x: 200, y: 400 });
  });

  it('guides leave out the dragged set and pipes; an unselected drag leaves out its group', () => {
    const items = [
      { id: 'a', type: 'Pump', x: 0, y: 0, width: 10, height: 10, groupId: 'g' },
      { id: 'b', type: 'Pump', x: 100, y: 0, width: 10, height: 10, groupId: 'g' },
      { id: 'c', type: 'Pipe', x: 200, y: 0, width: 10, height: 10 },
      { id: 'd', type: 'Pump', x: 300, y: 50, width: 20, height: 20 },
    ];
    const excluded = draggedSet(items[0]!, [], items);
    expect([...excluded]).toEqual(['a', 'b']);
    expect(collectGuides(items, excluded, noSize)).toEqual({ vertical: [300, 310, 320], horizontal: [50, 60, 70] });
  });

  it('locked components stay put in a multi-move', () => {
    const moved = moveSelection(
      [
        { id: 'a', x: 10, y: 10 },
        { id: 'b', x: 50, y: 50, locked: true },
      ],
      new Set(['a', 'b']),
      10.04,
      0,
    );
    expect(moved.map((m) => [m.x, m.y])).toEqual([
      [20, 10],
      [50, 50],
    ]);
  });
});

describe('selection', () => {
  const items = [
    { id: 'a', type: 'Pump', x: 0, y: 0, width: 50, height: 50, groupId: 'g' },
    { id: 'b', type: 'Pump', x: 60, y: 0, width: 50, height: 50, groupId: 'g' },
    { id: 'c', type: 'Valve', x: 200, y: 0, width: 50, height: 50 },
    { id: 'card', type: 'DashboardCard', x: 0, y: 0, width: 400, height: 400 },
    { id: 'lock', type: 'Pump', x: 300, y: 300, locked: true },
  ];

  it.each<[string, unknown[], unknown, boolean, unknown[]]>([
    ['a click takes the group', [], 'a', false, ['a', 'b']],
    ['a modifier adds', ['c'], 'a', true, ['c', 'a', 'b']],
    ['a modifier toggles off', ['c', 'a', 'b'], 'b', true, ['c']],
  ])('%s', (_name, current, id, modifier, want) => {
    expect(clickSelection(items, current, id, modifier)).toEqual(want);
  });

  it('a right click on the selection keeps it', () => {
    expect(clickSelection(items, ['c', 'a', 'b'], 'c', false, true)).toEqual(['c', 'a', 'b']);
  });

  it.each<[string, { x: number; y: number }, { x: number; y: number }, unknown[]]>([
    ['to the right: inside only, the group widened, the card dropped', { x: -1, y: -1 }, { x: 55, y: 55 }, ['a', 'b']],
    ['to the left: touching', { x: 205, y: 5 }, { x: 100, y: 10 }, ['a', 'b', 'c']],
    ['only a card stays a card', { x: -1, y: -1 }, { x: 401, y: 401 }, ['a', 'b', 'c']],
    ['a band under 5 x 5 selects nothing', { x: 10, y: 10 }, { x: 14, y: 40 }, []],
  ])('%s', (_name, start, end, want) => {
    expect(bandSelection(items.slice(0, 4), [], { start, end }, false, noSize).sort()).toEqual([...want].sort());
  });

  it('a band over only a card keeps it, and the fallback box is 100 x 40', () => {
    expect(bandSelection([items[3]!], [], { start: { x: -1, y: -1 }, end: { x: 401, y: 401 } }, false, noSize)).toEqual(['card']);
    expect(bandSelection([{ id: 'n', type: 'X', x: 0, y: 0 }], [], { start: { x: -1, y: -1 }, end: { x: 101, y: 41 } }, false, noSize)).toEqual(['n']);
  });

  it('the transformer never holds a locked one', () => {
    expect(transformable(items, ['a', 'lock'])).toEqual(['a']);
  });
});

describe('resize', () => {
  it.each<[string, Record<string, unknown>, { x: number; y: number }, Record<string, unknown>]>([
    ['sizes never below 10, mirrors dropped', { type: 'Pump' }, { x: -0.05, y: 2 }, { width: 10, height: 200 }],
    ['a Text scales its font', { type: 'Text', style: { fontSize: 20 } }, { x: 1, y: 1.5 }, { style: { fontSize: 30 } }],
    ['font from the old field, clamped to 200', { type: 'Label', fontSize: 150 }, { x: 1, y: 2 }, { style: { fontSize: 200 } }],
    ['pipes scale their stroke from 6', { type: 'Pipe' }, { x: 1, y: 0.5 }, { style: { strokeWidth: 3 } }],
  ])('%s', (_name, item, scale, want) => {
    expect(resizeResult(item, { width: 100, height: 100 }, scale, { x: 0, y: 0 }, 0)).toMatchObject(want);
  });

  it('within 0.01 of the vertical scale keeps the font', () => {
    expect(resizeResult({ type: 'Text', style: { fontSize: 20 } }, { width: 100, height: 100 }, { x: 1, y: 1.005 }, { x: 0, y: 0 }, 0).style).toBeUndefined();
  });
});

describe('zoom and pan', () => {

  it('the edit buttons step within 100..200 and the reset gives 90', () => {
    expect([zoomOut(100), zoomOut(130), zoomIn(195), zoomIn(100)]).toEqual([100, 120, 200, 110]);
  });

  it('the wheel keeps the point under the pointer and resets near 1', () => {
    const { zoom, pan } = wheelZoom(1, true, { x: 500, y: 300 }, { x: 0, y: 0 }, 0.5);
    expect(zoom).toBeCloseTo(1.12);
    // Canvas point (1000, 600) stays under the pointer.
    expect((500 - pan.x) / (zoom * 0.5)).toBeCloseTo(1000);
    expect(wheelZoom(1.12, false, { x: 1, y: 1 }, { x: -50, y: -20 }, 1)).toEqual({ zoom: 1, pan: { x: 0, y: 0 } });
    expect(wheelZoom(3, true, { x: 0, y: 0 }, { x: 0, y: 0 }, 1).zoom).toBe(3);
  });

  it.each([
    ['a canvas smaller than the stage pans to 0', { x: -40, y: -40 }, 0.5, false, { x: 0, y: 0 }],
    ['zoomed in, within the edge', { x: -3000, y: 10 }, 2, false, { x: -1920 * 2 + 1920, y: 0 }],
    ['the list panel leaves 220 pixels more', { x: -3000, y: 0 }, 2, true, { x: -1920 * 2 + 1700, y: 0 }],
  ])('%s', (_name, pan, scale, panel, want) => {
    expect(clampPan(pan, canvas, scale, { width: 1920, height: 1080 }, panel)).toEqual(want);
  });

  it('stage keeps the screen aspect, 20/9 when unknown', () => {
    expect(stageSize({ width: 2000, height: 2000 }, undefined)).toMatchObject({ width: 2000, height: 900 });
    const s = stageSize({ width: 2000, height: 500 }, { availWidth: 2000, availHeight: 1130 });
    expect([s.width, s.height]).toEqual([1000, 500]);
  });

  it('centre view on an empty page and with titles aside', () => {
    expect(centreViewPan([], 1920, 1600, () => 100)).toEqual({ x: 0, y: 0 });
    expect(centreViewPan([{ type: 'PageTitle', x: 1500, width: 400 }, { type: 'Pump', x: 100, width: 100 }], 1920, 1920, () => 100)).toEqual({ x: 0, y: 0 });
  });
});

describe('keys', () => {
  const key = (over: Partial<KeyInput>): KeyInput => ({ key: 'a', ctrlKey: false, metaKey: false, shiftKey: false, altKey: false, repeat: false, ...over });

  it.each<[string, Partial<KeyInput>, unknown]>([
    ['Ctrl+A', { key: 'a', ctrlKey: true }, { kind: 'selectAll' }],
    ['Cmd+D', { key: 'd', metaKey: true }, { kind: 'duplicate' }],
    ['arrow 10', { key: 'ArrowRight' }, { kind: 'move', dx: 10, dy: 0 }],
    ['Shift arrow 20', { key: 'ArrowUp', shiftKey: true }, { kind: 'move', dx: 0, dy: -20 }],
    ['Alt arrow 1', { key: 'ArrowLeft', altKey: true }, { kind: 'move', dx: -1, dy: 0 }],
    ['held arrows repeat', { key: 'ArrowDown', repeat: true }, { kind: 'move', dx: 0, dy: 10 }],
    ['held Delete does not', { key: 'Delete', repeat: true }, undefined],
    ['typing is left alone', { key: 'Backspace', target: { tagName: 'input' } }, undefined],
    ['editable text too', { key: 'a', ctrlKey: true, target: { isContentEditable: true } }, undefined],
  ])('%s', (_name, over, want) => {
    expect(editorCommand(key(over))).toEqual(want);
  });
});

describe('symbol registry', () => {
  it('registering again replaces; sizes fall back to the default entry', () => {
    const registry = createSymbolRegistry<string>({ Pump: { w: 80, h: 80 } });
    registry.registerSymbol('Pump', () => 'one');
    registry.registerSymbol('Pump', () => 'two');
    expect(registry.lookup('Pump')?.({} as never)).toBe('two');
    expect(registry.lookup('Nope')).toBeUndefined();
    expect([registry.defaultSize('Pump'), registry.defaultSize('Nope')]).toEqual([
      { w: 80, h: 80 },
      { w: 60, h: 60 },
    ]);
  });
});

describe('touch', () => {
  const stage = { width: 1000, height: 500 };
  const win = { width: 1000, height: 600 };

  it.each([
    ['within the canvas', { x: -100, y: -50 }, { x: -100, y: -50 }],
    ['up to 40 % of the window past the left and top', { x: 900, y: 900 }, { x: 400, y: 240 }],
    ['up to 40 % past the far edges', { x: -9000, y: -9000 }, { x: -(2000 - 1000) - 400, y: -(1000 - 500) - 240 }],
  ])('one finger pans %s', (_name, pan, want) => {
    expect(clampTouchPan(pan, { width: 1000, height: 500 }, 2, stage, win)).toEqual(want);
  });

  it('two fingers zoom between 0.5 and 5 about their midpoint', () => {
    const start = { zoom: 1, distance: 100, pan: { x: 0, y: 0 }, mid: { x: 200, y: 100 } };
    const twice = pinchZoom(start, 200, { x: 200, y: 100 }, 0.5);
    expect(twice.zoom).toBe(2);
    // The canvas point under the fingers (400, 200) stays there.
    expect([(200 - twice.pan.x) / (2 * 0.5), (100 - twice.pan.y) / (2 * 0.5)]).toEqual([400, 200]);
    expect([pinchZoom(start, 10, start.mid, 0.5).zoom, pinchZoom(start, 5000, start.mid, 0.5).zoom]).toEqual([0.5, 5]);
  });
});
