import { describe, expect, it } from 'vitest';

import { AnimationTick, shouldAnimateFrame } from '../../../../src/symbols/foundation/animationTick';
import { frameBadge, frameIndex, frameIntervalOf, frameView } from '../../../../src/symbols/foundation/frameRules';
import { statusLook } from '../../../../src/symbols/foundation/statusRules';

class ManualScheduler {
  pending = new Map<number, () => void>();
  next = 1;
  request(callback: () => void) {
    this.pending.set(this.next, callback);
    return this.next++;
  }
  cancel(id: number) {
    this.pending.delete(id);
  }
  run() {
    const due = [...this.pending.values()];
    this.pending.clear();
    for (const f of due) f();
  }
}

describe('animation tick', () => {
  it('steps once per run, skips while hidden without losing its place, and cancels on stop', () => {
    const scheduler = new ManualScheduler();
    let visible = true;
    let angle = 0;
    const tick = new AnimationTick(scheduler, () => (angle += 3), () => visible);
    tick.start();
    scheduler.run();
    scheduler.run();
    visible = false;
    scheduler.run();
    scheduler.run();
    expect([angle, scheduler.pending.size]).toEqual([6, 1]);
    visible = true;
    scheduler.run();
    tick.stop();
    expect([angle, scheduler.pending.size]).toEqual([9, 0]);
  });

  it.each([
    [{ document: { visibilityState: 'visible' } }, true],
    [{ document: { visibilityState: 'hidden' } }, false],
    [{ document: { visibilityState: 'visible' }, __isCanvasVisible: false }, false],
    [{}, true],
  ])('shouldAnimateFrame(%j) is %j', (win, wanted) => {
    expect(shouldAnimateFrame(win)).toBe(wanted);
  });
});

describe('frame animation', () => {
  const frames = { frames: ['a.png', 'b.png'] };
  it.each([
    ['one frame never animates', { frames: ['a.png'] }, false, 1, { kind: 'frame', animate: false }],
    ['two frames animate in monitoring', frames, false, 0, { kind: 'frame', animate: true }],
    ['never while editing', frames, true, 1, { kind: 'frame', animate: false }],
    ['following sts at 1', { ...frames, useStsTag: true }, false, 1, { kind: 'frame', animate: true }],
    ['following sts at 0 shows off', { ...frames, useStsTag: true, offImage: 'off.png' }, false, 0, { kind: 'off' }],
  ])('%s', (_, record, edit, sts, view) => {
    expect(frameView(record, edit, sts)).toEqual(view);
  });

  it('advances every interval, wrapping', () => {
    expect([0, 999, 1000, 2500, 3000].map((t) => frameIndex(t, 1000, 3))).toEqual([0, 0, 1, 2, 0]);
    expect([frameIntervalOf({}), frameIntervalOf({ frameInterval: 250 }), frameIntervalOf({ frameInterval: 0 })]).toEqual([1000, 250, 1000]);
    expect([frameBadge(1), frameBadge(3)]).toEqual([undefined, '▶ 3F']);
  });
});

describe('status indicator', () => {
  it.each([
    ['nothing set: placeholder', {}, true, { empty: true }],
    ['text mode on', { statusMode: 'text', onText: '운전', offText: '정지' }, true, { text: '운전', textColour: '#10b981', textSize: 14, image: undefined, empty: false }],
    ['text mode off', { statusMode: 'text', onText: '운전', offText: '정지', offTextSize: 20 }, false, { text: '정지', textColour: '#ef4444', textSize: 20 }],
    ['image mode ignores texts', { statusMode: 'image', onImage: 'on.png', onText: 'x' }, true, { image: 'on.png', text: undefined }],
    ['both by default', { onImage: 'on.png', onText: 'x', onBgColor: '#222222', offBgColor: 'transparent' }, true, { image: 'on.png', text: 'x', background: '#222222' }],
    ['transparent is no background', { onText: 'x', offBgColor: 'transparent' }, false, { background: undefined }],
  ])('%s', (_, comp, on, wanted) => {
    expect(statusLook(comp, on)).toMatchObject(wanted);
  });
});
