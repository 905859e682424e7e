import { describe, expect, it } from 'vitest';

import { AnimationManager, SlowFrameScheduler, type FrameSource } from '../../../../src/canvas/runtime/animationServices';
import { clickAction, isClickable, scheduleSessionEntries, type ClickContext } from '../../../../src/canvas/runtime/clickActions';
import type { RuntimeComponent } from '../../../../src/canvas/runtime/componentInputs';
import { drawnBounds, isCulled, isStaticComponent } from '../../../../src/canvas/runtime/drawingEconomy';
import { kOverrideHoldMs, SwitchOverrides } from '../../../../src/canvas/runtime/switchOverrides';
import { adaptToTheme } from '../../../../src/canvas/runtime/themeAdapt';
import { componentSignature, tankFill, ThrottledUpdate, valueBoxText } from '../../../../src/canvas/runtime/valueDisplay';

function context(values: Record<string, number> = {}, over: Partial<ClickContext> = {}): ClickContext {
  return {
    isEditMode: false,
    substitute: (id) => id.replace(/^BASE/, 'AHU_1F'),
    getVal: (_type, id) => values[id.replace(/^BASE/, 'AHU_1F')] ?? 0,
    flatValue: (id) => values[id],
    getTagName: (id) => `name of ${id}`,
    override: undefined,
    ...over,
  };
}

describe('click table', () => {
  it.each<[string, RuntimeComponent, Record<string, number>, Partial<ClickContext>, unknown]>([
    ['drainage P&ID', { type: 'DrainagePIDFull' }, {}, {}, { kind: 'drainage' }],
    ['zoomable image', { type: 'Image', src: 'data:image/png;base64,AA', style: { enableZoomOnClick: true } }, {}, {}, { kind: 'image', src: 'data:image/png;base64,AA' }],
    ['navigation button', { type: 'NavButtonDark', targetPage: 'page_2' }, {}, {}, { kind: 'navigate', pageId: 'page_2' }],
    ['schedule button in edit mode', { type: 'ScheduleButton', tags: { sts: 'BASE.fan' } }, {}, { isEditMode: true }, { kind: 'schedule', tagId: 'AHU_1F.fan', route: '/edit/schedule' }],
    ['schedule button unbound opens the screen with nothing chosen', { type: 'ScheduleButton' }, {}, {}, { kind: 'schedule', tagId: undefined, route: '/monitor/schedule' }],
    ['setting button handles itself', { type: 'SettingButton', tags: { action: 'sp' } }, {}, {}, { kind: 'none' }],
    ['button sends its action value', { type: 'Button', tags: { action: 'BASE.cmd', actionValue: '1' } }, {}, {}, { kind: 'control', tagId: 'AHU_1F.cmd', value: '1' }],
    ['switch at 0 commands from its status', { type: 'ToggleSwitch', tags: { action: 'cmd', sts: 'st' } }, { st: 0 }, {}, { kind: 'control', tagId: 'cmd', value: 0, override: 1, watchTagId: 'st' }],
    ['switch at 1 turns off', { type: 'ToggleSwitch', tags: { action: 'cmd', sts: 'st' } }, { st: 1 }, {}, { kind: 'control', tagId: 'cmd', value: 1, override: 0, watchTagId: 'st' }],
    ['switch with an override uses it', { type: 'ToggleSwitch', tags: { sts: 'st' } }, { st: 0 }, { override: 1 }, { kind: 'control', tagId: 'st', value: 1, override: 0 }],
    ['other type with action writes the action value read', { type: 'Pump', tags: { action: 'cmd' } }, { cmd: 5 }, {}, { kind: 'control', tagId: 'cmd', value: 5 }],
    ['button on a status tag sends empty', { type: 'Button', tags: { sts: 'st' } }, {}, {}, { kind: 'control', tagId: 'st', value: '' }],
    ['unbound switch toggles the override only', { type: 'RockerSwitch', val: 1 }, {}, {}, { kind: 'override', value: 0 }],
  ])('%s', (_name, component, values, over, want) => {
    expect(clickAction(component, context(values, over))).toEqual(want);
  });

  it('a bound equipment symbol shows its status pop-up', () => {
    const action = clickAction({ type: 'Pump', label: 'P-101', tags: { sts: 'BASE.run', val: 'flow', custom_1: 'c1', actionValue: '1' } }, context({ 'AHU_1F.run': 1 }));
    expect(action).toEqual({
      kind: 'status',
      title: 'P-101',
      details: [
        { label: '운전상태', tagId: 'AHU_1F.run', tagName: 'name of BASE.run', value: 1 },
        { label: '값', tagId: 'flow', tagName: 'name of flow', value: 0 },
        { label: 'custom_1', tagId: 'c1', tagName: 'name of c1', value: 0 },
      ],
    });
    expect((clickAction({ type: 'Pump', tags: { sts: 's' } }, context()) as { title: string }).title).toBe('Pump');
  });

  it.each<[RuntimeComponent, boolean, boolean]>([
    [{ type: 'Pump' }, false, false],
    [{ type: 'Pump', tags: { val: 'x' } }, false, true],
    [{ type: 'Pump', tags: { val: 'x' } }, true, false],
    [{ type: 'Rect', linkToPage: 'p' }, false, true],
    [{ type: 'Image', style: { enableZoomOnClick: true } }, false, true],
    [{ type: 'Image' }, false, false],
  ])('clickable %o disabled=%s -> %s', (component, disabled, want) => {
    expect(isClickable(component, disabled)).toBe(want);
  });

  it('schedule keys', () => {
    expect(scheduleSessionEntries('t1')).toEqual([
      ['scada_schedule_nodeId', 't1'],
      ['scada_schedule_nodeName', 't1'],
      ['scada_schedule_viewMode', 'individual'],
      ['scada_schedule_came_from_button', 'true'],
    ]);
  });
});

describe('switch overrides', () => {
  it('stand until confirmed or 30 s, and only for the tag they commanded', () => {
    const overrides = new SwitchOverrides();
    overrides.set('sw1', 1, 'AHU_1F.fan', 0);
    overrides.set('sw2', 1, 'AHU_1F.pump', 0);
    expect(overrides.get('sw1', 'AHU_1F.fan')).toBe(1);
    // The page now shows another device: its switch must not show this command.
    expect(overrides.get('sw1', 'AHU_2F.fan')).toBeUndefined();

    const polled: Record<string, number> = { 'AHU_1F.fan': 1, 'AHU_1F.pump': 0 };
    expect(overrides.prune((id) => polled[id], 1000)).toBe(true);
    expect(overrides.get('sw1', 'AHU_1F.fan')).toBeUndefined();
    expect(overrides.get('sw2', 'AHU_1F.pump')).toBe(1);
    overrides.prune((id) => polled[id], kOverrideHoldMs - 1);
    expect(overrides.get('sw2', 'AHU_1F.pump')).toBe(1);
    overrides.prune((id) => polled[id], kOverrideHoldMs);
    expect(overrides.size).toBe(0);
  });

  it('a switch without a tag keeps its state; a failed write drops the command', () => {
    const overrides = new SwitchOverrides();
    overrides.set('free', 1, undefined, 0);
    overrides.set('sw', 1, 't', 0);
    overrides.drop('sw');
    overrides.prune(() => 0, 10 * kOverrideHoldMs);
    expect([overrides.get('free', undefined), overrides.get('sw', 't')]).toEqual([1, undefined]);
  });
});

describe('value display', () => {
  it.each<[RuntimeComponent, number | undefined, number | undefined, string]>([
    [{ type: 'ValueBox', style: { decimals: 2 }, tags: { val: 't' } }, 3.14159, undefined, '3.14 bar'],
    [{ type: 'ValueBox', style: { decimals: '' }, unit: 'kW' }, 3.14159, undefined, '3.1 kW'],
    [{ type: 'ValueBox', style: { unit: '℃' } }, 1, 22.25, '22.3 ℃'],
    [{ type: 'ValueBox' }, undefined, undefined, ''],
  ])('%o', (component, val, val2, want) => {
    expect(valueBoxText(component, val, val2, () => 'bar')).toBe(want);
  });

  it.each([
    [50, { level: 50, fillHeight: 100, fillY: 198, text: '50.0%' }],
    [140, { level: 100, fillHeight: 200, fillY: 98, text: '100.0%' }],
    ['-3', { level: 0, fillHeight: 0, fillY: 298, text: '0.0%' }],
  ])('tank fill at %s', (value, want) => {
    expect(tankFill(value, 100, 200)).toEqual(want);
  });

  it('signatures change only with rounded values, units or staleness', () => {
    const component = { type: 'Pump', tags: { sts: 'a', val: 'b', actionValue: '1' } };
    const sig = (b: number, stale = false) => componentSignature(component, (id) => (id === 'a' ? 1 : b), () => 'm', stale);
    expect(sig(1.00001)).toBe(sig(1.0004));
    expect(sig(1.001)).not.toBe(sig(1.002));
    expect(sig(1, true)).not.toBe(sig(1));
  });

  it('in-place updates run once a second and never drop the last event', () => {
    let now = 0;
    const timers: { fn: () => void; at: number }[] = [];
    const runs: number[] = [];
    const throttle = new ThrottledUpdate(
      () => runs.push(now),
      () => now,
      1000,
      (fn, ms) => {
        timers.push({ fn, at: now + ms });
        return 0 as unknown as ReturnType<typeof setTimeout>;
      },
      () => {
        timers.length = 0;
      },
    );
    throttle.request();
    now = 300;
    throttle.request();
    now = 600;
    throttle.request();
    expect(timers).toHaveLength(1);
    now = timers[0]!.at;
    timers.shift()!.fn();
    expect(runs).toEqual([0, 1000]);
  });
});

describe('themes', () => {
  it.each<[string, RuntimeComponent, 'light' | 'dark' | 'cyber', Record<string, unknown>]>([
    ['light: near-white text turns slate', { type: 'Text', color: '#FFFFFF', style: { strokeColor: '#f1f5f9' } }, 'light', { color: '#1e293b', style: { strokeColor: '#cbd5e1' } }],
    ['light: dark card turns white', { type: 'DashboardCard', style: {} }, 'light', { color: '#ffffff', fill: '#ffffff', style: { backgroundColor: '#ffffff' } }],
    ['light: a see-through card stays so', { type: 'DashboardCard', color: 'transparent', style: { backgroundColor: 'transparent' } }, 'light', { color: 'transparent', style: { backgroundColor: 'transparent' } }],
    ['dark: black shape strokes turn white', { type: 'ShapeRect', style: { strokeColor: '#000000' } }, 'dark', { color: '#ffffff', style: { strokeColor: '#ffffff' } }],
    ['dark: white panels turn to glass', { type: 'ValueBox', style: { backgroundColor: 'white', strokeColor: '#e2e8f0' } }, 'dark', { style: { backgroundColor: 'rgba(255,255,255,0.05)', strokeColor: 'rgba(255,255,255,0.1)' } }],
    ['cyber adapts nothing', { type: 'Text', color: '#ffffff' }, 'cyber', { color: '#ffffff' }],
  ])('%s', (_name, component, theme, want) => {
    const before = JSON.stringify(component);
    expect(adaptToTheme(component, theme)).toMatchObject(want);
    expect(JSON.stringify(component)).toBe(before);
  });
});

describe('drawing economy', () => {
  const view = { x: 0, y: 0, width: 1000, height: 800 };
  it.each<[string, RuntimeComponent, boolean]>([
    ['inside', { x: 10, y: 10, width: 50, height: 50 }, false],
    ['within the margin', { x: 1090, y: 10, width: 50, height: 50 }, false],
    ['far right', { x: 1101, y: 10, width: 50, height: 50 }, true],
    ['far left', { x: -200, y: 10, width: 50, height: 50 }, true],
    // Turned by 90 degrees about its corner, its box reaches back into view.
    ['rotated back into view', { x: 1300, y: 10, width: 50, height: 400, rotation: 90 }, false],
  ])('%s', (_name, component, want) => {
    expect(isCulled(component, view)).toBe(want);
  });

  it('rotated bounds', () => {
    const box = drawnBounds({ x: 0, y: 0, width: 100, height: 20, rotation: 90 });
    expect([box.x, box.y, box.width, box.height].map(Math.round)).toEqual([-20, 0, 20, 100]);
  });

  it.each<[RuntimeComponent, boolean]>([
    [{ type: 'Rect' }, true],
    [{ type: 'Rect', tags: { val: 'x' } }, false],
    [{ type: 'Rect', animations: { type: 'blink' } }, false],
    [{ type: 'Rect', animations: { type: 'none' } }, true],
    [{ type: 'Pump' }, false],
  ])('static %o', (component, want) => {
    expect(isStaticComponent(component)).toBe(want);
  });
});

function fakeFrames() {
  let next = 1;
  const queued = new Map<number, (t: number) => void>();
  const source: FrameSource = {
    request: (cb) => {
      queued.set(next, cb);
      return next++;
    },
    cancel: (h) => queued.delete(h),
  };
  const tick = (time: number) => {
    const due = [...queued.values()];
    queued.clear();
    for (const cb of due) cb(time);
  };
  return { source, tick, pending: () => queued.size };
}

describe('animation services', () => {
  it('one loop while anything is subscribed; a failing callback is ignored', () => {
    const frames = fakeFrames();
    const manager = new AnimationManager(frames.source);
    const seen: [number, number][] = [];
    manager.subscribe('bad', () => {
      throw new Error('broken symbol');
    });
    manager.subscribe('fan', (t, d) => seen.push([t, d]));
    manager.subscribe('fan2', () => {});
    expect(frames.pending()).toBe(1);
    frames.tick(16);
    frames.tick(32);
    expect(seen).toEqual([
      [16, 0],
      [32, 16],
    ]);
    manager.clearAll();
    expect([manager.getActiveCount(), frames.pending()]).toEqual([0, 0]);
  });

  it('slow callbacks run together at most every 200 ms', () => {
    const frames = fakeFrames();
    const slow = new SlowFrameScheduler(frames.source);
    const runs: string[] = [];
    slow.request(() => runs.push('a'));
    const cancelled = slow.request(() => runs.push('x'));
    slow.cancel(cancelled);
    frames.tick(1000);
    slow.request(() => runs.push('b'));
    frames.tick(1100);
    expect(runs).toEqual(['a']);
    frames.tick(1210);
    expect(runs).toEqual(['a', 'b']);
  });
});
