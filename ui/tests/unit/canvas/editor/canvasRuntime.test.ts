import { describe, expect, it } from 'vitest';

import { updateBypassElements, updateSceneInPlace, type BypassElementLike, type SceneNodeLike } from '../../../../src/canvas/editor/inPlaceUpdate';
import { StaticLayerCache } from '../../../../src/canvas/editor/staticCache';
import { installCanvasWindowServices, setCanvasShown, visibleFrames, type CanvasWindow } from '../../../../src/canvas/editor/windowServices';
import { editZoomButtons, imageViewerZoom, panFromThumb, scrollBars, viewerImageSource, zoomStep } from '../../../../src/canvas/editor/zoomControls';
import { dynamicTextIds, pruneDynamicTexts, registerDynamicText, unregisterDynamicText } from '../../../../src/canvas/runtime/dynamicTexts';
import { ThrottledUpdate } from '../../../../src/canvas/runtime/valueDisplay';

class FakeNode implements SceneNodeLike {
  attrs: Record<string, unknown>;
  sets = 0;
  constructor(private readonly nodeId: string, readonly name: string, attrs: Record<string, unknown> = {}) {
    this.attrs = { ...attrs };
  }
  id() {
    return this.nodeId;
  }
  getAttr(key: string) {
    return this.attrs[key];
  }
  setAttrs(attrs: Record<string, unknown>) {
    this.sets++;
    Object.assign(this.attrs, attrs);
  }
}

function sceneOf(nodes: FakeNode[]) {
  return { find: (selector: string) => nodes.filter((n) => `.${n.name}` === selector) };
}

const values: Record<string, unknown> = { t1: 3.14159, t2: '21.46', lvl: 250, low: -3, half: 40, lamp_on: 1, lamp_off: 0, cell: 'AUTO' };
const valueOf = (id: string) => values[id] ?? 0;

describe('in-place scene updates', () => {
  it.each<[string, FakeNode, Record<string, unknown>]>([
    ['registry entry: decimals and unit', new FakeNode('vt1', 'dynamic-text'), { text: '3.14 ℃' }],
    ["the node's own tag, one decimal when absent", new FakeNode('vt2', 'dynamic-text', { tagId: 't2' }), { text: '21.5' }],
    ["the node's own decimals and unit", new FakeNode('vt3', 'dynamic-text', { tagId: 't1', decimals: 3, unitStr: 'bar' }), { text: '3.142 bar' }],
    ['empty decimals mean one', new FakeNode('vt4', 'dynamic-text', { tagId: 't1', decimals: '' }), { text: '3.1' }],
    ['tank fill clamped to 100, two above the bottom', new FakeNode('f', 'dynamic-water-fill', { tagId: 'lvl', bodyY: 10, bodyHeight: 200 }), { y: 8, height: 200 }],
    ['tank surface on the fill', new FakeNode('s', 'dynamic-water-surface', { tagId: 'half', bodyY: 10, bodyHeight: 200 }), { y: 128 }],
    ['tank gauge on the bottom', new FakeNode('g', 'dynamic-water-gauge', { tagId: 'half', bodyY: 10, bodyHeight: 200 }), { y: 130, height: 80 }],
    ['tank text clamped to 0', new FakeNode('x', 'dynamic-water-text', { tagId: 'low', bodyY: 0, bodyHeight: 100 }), { text: '0.0%' }],
    ['lamp on glows', new FakeNode('l1', 'dynamic-lamp', { tagId: 'lamp_on' }), { fill: '#10b981', shadowColor: '#34d399', shadowEnabled: true }],
    ['lamp off', new FakeNode('l0', 'dynamic-lamp', { tagId: 'lamp_off' }), { fill: '#059669', shadowEnabled: false }],
    ['table cell shows the raw value', new FakeNode('c', 'dynamic-table-text', { tagId: 'cell' }), { text: 'AUTO' }],
  ])('%s', (_name, node, want) => {
    const lookup = (id: string) => (id === 'vt1' ? { tagId: 't1', unitStr: '℃', decimals: 2 } : undefined);
    expect(updateSceneInPlace(sceneOf([node]), valueOf, lookup)).toBe(true);
    expect(node.attrs).toMatchObject(want);
    // The same values again change nothing, so nothing is redrawn.
    expect(updateSceneInPlace(sceneOf([node]), valueOf, lookup)).toBe(false);
  });

  it('bypass elements: play state, visibility and opacity; 1 or "true" in any case is on', () => {
    const el = (ststag: string, bypassAction: string): BypassElementLike => ({ dataset: { ststag, bypassAction }, style: { animationPlayState: '', visibility: '', opacity: '' } });
    const v: Record<string, unknown> = { a: 1, b: 'TRUE', c: 0, d: '2' };
    const els = [el('a', 'playState'), el('c', 'playState'), el('b', 'visibility'), el('c', 'visibility'), el('d', 'opacity'), el('a', 'opacity')];
    expect(updateBypassElements(els, (id) => v[id])).toBe(true);
    expect(els.map((e) => e.style)).toEqual([
      { animationPlayState: 'running', visibility: '', opacity: '' },
      { animationPlayState: 'paused', visibility: '', opacity: '' },
      { animationPlayState: '', visibility: 'visible', opacity: '' },
      { animationPlayState: '', visibility: 'hidden', opacity: '' },
      { animationPlayState: '', visibility: '', opacity: '0.3' },
      { animationPlayState: '', visibility: '', opacity: '1' },
    ]);
    expect(updateBypassElements(els, (id) => v[id])).toBe(false);
  });

  it('a registry entry leaves with its node', () => {
    registerDynamicText('keep', { tagId: 't1' });
    registerDynamicText('gone', { tagId: 't2' });
    pruneDynamicTexts((id) => id === 'keep');
    expect(dynamicTextIds()).toEqual(['keep']);
    unregisterDynamicText('keep');
    expect(dynamicTextIds()).toEqual([]);
  });

  it('tags-updated events update the scene at most once a second, with a trailing update', () => {
    let now = 0;
    const timers: { at: number; fn: () => void }[] = [];
    const runs: number[] = [];
    const throttle = new ThrottledUpdate(
      () => runs.push(now),
      () => now,
      1000,
      (fn, ms) => {
        timers.push({ at: now + ms, fn });
        return timers.length as unknown as ReturnType<typeof setTimeout>;
      },
      () => timers.splice(0),
    );
    const advance = (to: number) => {
      now = to;
      const due = timers.filter((t) => t.at <= to);
      timers.splice(0, timers.length, ...timers.filter((t) => t.at > to));
      for (const t of due) t.fn();
    };
    for (const at of [0, 200, 500, 900]) {
      advance(at);
      throttle.request();
    }
    advance(1000);
    advance(1500);
    throttle.request();
    advance(2000);
    expect(runs).toEqual([0, 1000, 2000]);
  });
});

describe('static layer bitmap', () => {
  function fake(children = true) {
    const log: string[] = [];
    return { log, layer: { hasChildren: () => children, cache: () => log.push('cache'), clearCache: () => log.push('clear') } };
  }
  function clock() {
    const timers = new Map<number, () => void>();
    let id = 0;
    return {
      timers,
      schedule: (fn: () => void, ms: number) => {
        expect(ms).toBe(500);
        timers.set(++id, fn);
        return id as unknown as ReturnType<typeof setTimeout>;
      },
      cancel: (t: ReturnType<typeof setTimeout>) => timers.delete(t as unknown as number),
      fire: () => [...timers.values()].forEach((fn) => fn()),
    };
  }

  it.each<[string, boolean, boolean, string[]]>([
    ['cached 500 ms after a change', true, false, ['clear', 'cache']],
    ['nothing to cache on an empty layer', false, false, ['clear']],
    ['dropped in edit mode', true, true, ['clear']],
  ])('%s', (_name, children, edit, want) => {
    const c = clock();
    const { layer, log } = fake(children);
    new StaticLayerCache(c.schedule, c.cancel).changed(layer, edit);
    c.fire();
    expect(log).toEqual(want);
  });

  it('a change inside the 500 ms starts the wait again', () => {
    const c = clock();
    const { layer, log } = fake();
    const cache = new StaticLayerCache(c.schedule, c.cancel);
    cache.changed(layer, false);
    cache.changed(layer, false);
    expect(c.timers.size).toBe(1);
    c.fire();
    expect(log).toEqual(['clear', 'clear', 'cache']);
  });
});

describe('zoom controls', () => {
  it.each<[number, 'in' | 'out', number, boolean]>([
    [100, 'out', 100, true],
    [90, 'in', 100, true],
    [150, 'in', 160, false],
    [195, 'in', 200, false],
    [110, 'out', 100, true],
    [200, 'in', 200, false],
  ])('%i %s -> %i (pan reset %s)', (from, direction, zoom, resetPan) => {
    expect(zoomStep(from, direction)).toEqual({ zoom, resetPan });
  });

  it.each<[number, boolean, boolean]>([
    [90, false, true],
    [100, true, true],
    [200, true, false],
  ])('edit buttons at %i: minus %s, plus %s', (zoom, minusEnabled, plusEnabled) => {
    expect(editZoomButtons(zoom)).toEqual({ minusEnabled, plusEnabled });
  });

  it('scroll bars only where the canvas overflows; thumb at least 30 px; a thumb drag pans proportionally', () => {
    expect(scrollBars({ width: 1920, height: 1080 }, 0.5, { width: 960, height: 540 }, { x: 0, y: 0 })).toEqual([]);
    const bars = scrollBars({ width: 1920, height: 1080 }, 2, { width: 960, height: 540 }, { x: -960, y: 0 });
    expect(bars.map((b) => [b.axis, b.track, b.thumbLength, b.overflow])).toEqual([
      ['x', 960, 240, 2880],
      ['y', 540, 135, 1620],
    ]);
    expect(bars[0]!.thumbStart).toBeCloseTo((960 / 2880) * 720);
    const long = scrollBars({ width: 1920, height: 1080 }, 40, { width: 960, height: 540 }, { x: 0, y: 0 });
    expect(long[0]!.thumbLength).toBe(30);
    expect(panFromThumb(bars[0]!, -960, 72)).toBeCloseTo(-960 - 288);
    expect(panFromThumb(bars[0]!, -960, 10000)).toBe(-2880);
    expect(panFromThumb(bars[0]!, -960, -10000)).toBe(0);
  });
});

describe('image viewer', () => {
  it.each<[number, Parameters<typeof imageViewerZoom>[1], number]>([
    [100, 'plus', 125],
    [100, 'minus', 75],
    [25, 'minus', 25],
    [500, 'plus', 500],
    [115, 'plus', 125],
    [115, 'minus', 100],
    [100, 'wheelUp', 115],
    [100, 'wheelDown', 85],
    [490, 'wheelUp', 500],
    [30, 'wheelDown', 25],
    [340, 'actual', 100],
  ])('%i %s -> %i', (from, action, want) => {
    expect(imageViewerZoom(from, action)).toBe(want);
  });

  it.each<[string, string | undefined]>([
    ['data:image/png;base64,AAA', 'data:image/png;base64,AAA'],
    ['/uploads/plan.png', '/uploads/plan.png'],
    ['https://127.0.0.1/a.png', 'https://127.0.0.1/a.png'],
    ['javascript:alert(1)', undefined],
    [' JavaScript:alert(1)', undefined],
    ['data:text/html,<b>x</b>', undefined],
    ['', undefined],
  ])('source %s', (src, want) => {
    expect(viewerImageSource(src)).toBe(want);
  });
});

describe('window services', () => {
  function frames() {
    const queue = new Map<number, (t: number) => void>();
    let id = 0;
    return {
      queue,
      source: {
        request: (cb: (t: number) => void) => {
          queue.set(++id, cb);
          return id;
        },
        cancel: (h: number) => void queue.delete(h),
      },
      tick: (t: number) => {
        const due = [...queue.values()];
        queue.clear();
        due.forEach((cb) => cb(t));
      },
    };
  }

  it('one manager and scheduler per window; the visibility flag defaults to shown', () => {
    const win: CanvasWindow = {};
    const f = frames();
    const first = installCanvasWindowServices(win, f.source);
    const again = installCanvasWindowServices(win, f.source);
    expect(win.__isCanvasVisible).toBe(true);
    expect(again.animations).toBe(first.animations);
    expect(win.__SCADA_ANIM_MANAGER).toBe(first.animations);
    expect(win.__SCADA_SLOW_FRAMES).toBe(first.slowFrames);
  });

  it('continuous animations wait while the canvas is hidden or the document is not visible', () => {
    const win: CanvasWindow = { document: { visibilityState: 'visible' } };
    const f = frames();
    const { animations } = installCanvasWindowServices(win, f.source);
    const seen: number[] = [];
    animations.subscribe('spin', (t) => seen.push(t));
    f.tick(16);
    setCanvasShown(win, false);
    f.tick(32);
    f.tick(48);
    setCanvasShown(win, true);
    win.document!.visibilityState = 'hidden';
    f.tick(64);
    win.document!.visibilityState = 'visible';
    f.tick(80);
    expect(seen).toEqual([16, 80]);
    animations.clearAll();
    expect(f.queue.size).toBe(0);
  });

  it('a cancelled request never runs', () => {
    const win: CanvasWindow = { __isCanvasVisible: false };
    const f = frames();
    const source = visibleFrames(win, f.source);
    let ran = false;
    const id = source.request(() => (ran = true));
    f.tick(1);
    source.cancel(id);
    win.__isCanvasVisible = true;
    f.tick(2);
    expect(ran).toBe(false);
  });
});
