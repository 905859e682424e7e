import { afterEach, describe, expect, it, vi } from 'vitest';

import {
  idleState,
  kHourMs,
  kReloadCheckMs,
  nextRotationPage,
  parseReloadTime,
  refreshPeriodMs,
  reloadPlan,
  reloadTimeDue,
  rotationTick,
  startReloadSchedule,
  type IdleState,
  type ReloadTimers,
} from '../../../src/app/hooks/unattended';

// Local times of one day, as the check reads them.
const at = (hhmmss: string, day = 17) => {
  const [h, m, s] = hhmmss.split(':').map(Number);
  return new Date(2026, 11, day, h, m, s ?? 0);
};

describe('daily silent reload', () => {
  const three = parseReloadTime('03:00')!;

  it('reads HH:MM and nothing else', () => {
    expect(parseReloadTime('03:00')).toEqual({ hour: 3, minute: 0 });
    expect(parseReloadTime(' 7:5 ')).toEqual({ hour: 7, minute: 5 });
    for (const bad of ['', '24:00', '03:60', '3', 'x3:00', null, 30]) expect(parseReloadTime(bad)).toBeUndefined();
  });

  it.each([
    ['02:59:30', '01:00:00', false], // the hour must be the slot's
    ['03:00:00', '01:00:00', true],
    ['03:01:59', '01:00:00', true],
    ['03:02:00', '01:00:00', false],
    // The page a reload brought up inside the slot does not fire for it again.
    ['03:00:30', '03:00:05', false],
    ['03:01:30', '02:59:58', true],
  ])('at %s for a page started at %s: %s', (now, started, due) => expect(reloadTimeDue(at(now), at(started), three)).toBe(due));

  it('a page started in yesterday\'s slot fires in today\'s', () => {
    expect(reloadTimeDue(at('03:00:10', 18), at('03:00:10', 17), three)).toBe(true);
  });

  it('fires once over a slot: the page before the reload, never the page after it', () => {
    // Checks every 30 s from 02:58 to 03:03: the first page fires at its first check in the slot;
    // the page that reload starts checks through the rest of the slot without firing.
    const fired: string[] = [];
    let startedAt = at('01:00:00');
    for (let t = at('02:58:00').getTime(); t <= at('03:03:00').getTime(); t += kReloadCheckMs) {
      if (reloadTimeDue(new Date(t), startedAt, three)) {
        fired.push(new Date(t).toTimeString().slice(0, 8));
        startedAt = new Date(t + 2000);
      }
    }
    expect(fired).toEqual(['03:00:00']);
  });
});

describe('periodic silent reload', () => {
  it.each([
    [3, 3 * kHourMs],
    [0, undefined],
    [-2, undefined],
    [Number.NaN, undefined],
    ['abc', undefined],
    // A project file's tiny or huge period is held to the dialog's 1..24 hours.
    [0.001, kHourMs],
    [99, 24 * kHourMs],
    ['6', 6 * kHourMs],
  ])('%j hours -> %j ms', (hours, ms) => expect(refreshPeriodMs(hours)).toBe(ms));

  it('a refresh time wins over the period; neither set means no reload', () => {
    expect(reloadPlan('03:00', 3)).toEqual({ kind: 'time', time: { hour: 3, minute: 0 } });
    expect(reloadPlan('', 3)).toEqual({ kind: 'period', ms: 3 * kHourMs });
    expect(reloadPlan('bad', 0)).toEqual({ kind: 'none' });
  });
});

describe('rotation advance', () => {
  const pages = [{ id: 'a' }, { id: 'f', isFolder: true }, { id: 'b' }, { id: 'c' }];
  it.each([
    ['next in all pages', pages, [], 'a', 'b'],
    ['wraps to the first', pages, [], 'c', 'a'],
    ['skips folders', pages, [], 'b', 'c'],
    ['only the targets', pages, ['a', 'c'], 'a', 'c'],
    ['targets wrap', pages, ['a', 'c'], 'c', 'a'],
    ['active page outside the list: its first page', pages, ['b', 'c'], 'a', 'b'],
    ['deleted targets are skipped', pages, ['gone', 'c', 'a'], 'a', 'c'],
    ['only deleted targets: every page', pages, ['gone', 'lost'], 'b', 'c'],
    ['one target, shown already: stays', pages, ['b'], 'b', undefined],
    ['one target, another page shown: goes there', pages, ['b'], 'c', 'b'],
    ['one page: nothing', [{ id: 'a' }, { id: 'f', isFolder: true }], [], 'a', undefined],
    ['no pages: nothing', [], [], 'main', undefined],
  ])('%s', (_name, list, targets, active, want) => expect(nextRotationPage(list, targets, active)).toBe(want));

  it('idle 1 minute, interval 5 s: arms at 60 s, steps every 5 s, input stops it for another minute', () => {
    let state: IdleState = idleState(0);
    const steps: number[] = [];
    const run = (from: number, to: number) => {
      for (let now = from; now <= to; now += 1000) {
        const tick = rotationTick(state, now, 1, 5);
        state = tick.state;
        if (tick.advance) steps.push(now / 1000);
      }
    };
    run(1000, 75_000);
    expect(state.armed).toBe(true);
    expect(steps).toEqual([65, 70, 75]);
    state = idleState(75_500); // a mouse move
    steps.length = 0;
    run(76_000, 146_000);
    // Idle again from 135.5 s: armed at the tick of 136 s, then steps.
    expect(steps).toEqual([141, 146]);
  });
});

describe('reload schedule on a fake clock', () => {
  const timers = (): ReloadTimers => ({
    now: () => Date.now(),
    setInterval: (run, ms) => setInterval(run, ms),
    clearInterval: (h) => clearInterval(h as ReturnType<typeof setInterval>),
    setTimeout: (run, ms) => setTimeout(run, ms),
    clearTimeout: (h) => clearTimeout(h as ReturnType<typeof setTimeout>),
  });
  afterEach(() => vi.useRealTimers());

  it('03:00: the page fires once; the page its reload starts at 03:00:31 checks through the slot and the next hours without firing', () => {
    vi.useFakeTimers();
    vi.setSystemTime(at('02:58:00'));
    const reloads: string[] = [];
    const plan = reloadPlan('03:00', 0);
    // The page of the evening: fires at its first check inside the slot, then stops checking.
    startReloadSchedule(plan, at('20:00:00', 16).getTime(), timers(), () => reloads.push(new Date().toTimeString().slice(0, 8)));
    vi.advanceTimersByTime(10 * 60_000);
    expect(reloads).toEqual(['03:00:00']);
    // The reloaded page, started inside the slot.
    vi.setSystemTime(at('03:00:31'));
    const stop = startReloadSchedule(plan, Date.now(), timers(), () => reloads.push(`again ${new Date().toTimeString().slice(0, 8)}`));
    vi.advanceTimersByTime(12 * 3600_000);
    expect(reloads).toEqual(['03:00:00']);
    // Its next day's slot fires.
    vi.advanceTimersByTime(12 * 3600_000);
    expect(reloads).toEqual(['03:00:00', 'again 03:00:01']);
    stop();
  });

  it('a period from a project file below an hour reloads after one hour, not within seconds', () => {
    vi.useFakeTimers();
    let reloads = 0;
    startReloadSchedule(reloadPlan('', 0.0005), Date.now(), timers(), () => reloads++);
    vi.advanceTimersByTime(kHourMs - 1);
    expect(reloads).toBe(0);
    vi.advanceTimersByTime(1);
    expect(reloads).toBe(1);
  });

  it('stopping (a route change, leaving for edit) cancels the pending reload', () => {
    vi.useFakeTimers();
    let reloads = 0;
    const stop = startReloadSchedule(reloadPlan('', 3), Date.now(), timers(), () => reloads++);
    stop();
    vi.advanceTimersByTime(4 * kHourMs);
    expect(reloads).toBe(0);
  });
});
