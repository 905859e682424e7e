import { describe, expect, it } from 'vitest';

import { afterChoice, closeRequestStep } from '../../../src/app/frame/closeRequests';
import { kExitFallbackMs, runExitSequence, type ExitDeps } from '../../../src/app/frame/exitSequence';
import { commStatusStep, type CommWatch } from '../../../src/app/hooks/commStatus';
import { effectiveMb, heapMb, highMemoryDiagnostic, memoryGuardAction } from '../../../src/app/hooks/memoryGuard';

describe('memory guard', () => {
  it.each([
    [650, false, 'reload'],
    [601, true, 'reload'],
    [600, false, 'warn'],
    [450, false, 'warn'],
    [450, true, 'none'],
    [400, false, 'none'],
    [0, false, 'none'],
  ] as const)('heap %d MB, warned %s: %s', (heap, warned, want) => expect(memoryGuardAction(heap, warned)).toBe(want));

  it('reads the page heap in whole MB, 0 where the page has no figure', () => {
    expect(heapMb({ memory: { usedJSHeapSize: 650 * 1048576 + 1 } })).toBe(650);
    expect(heapMb({})).toBe(0);
    expect(heapMb(undefined)).toBe(0);
    expect(heapMb({ memory: { usedJSHeapSize: Number.NaN } })).toBe(0);
  });

  it('reports the larger of the heap and the process to the watchdog, so a page without a heap figure is not 0', () => {
    expect(effectiveMb(0, 712)).toBe(712);
    expect(effectiveMb(650, 300)).toBe(650);
    expect(effectiveMb(0, 0)).toBe(0);
  });

  it('writes the diagnostic lines of a high page', () => {
    expect(highMemoryDiagnostic(450, 1800, 'app://x/index.html#/monitor/graphic', 812, 3)).toEqual({
      message: 'High Memory Usage Detected (Effective: 450MB)',
      stack: 'URL: app://x/index.html#/monitor/graphic\nDOM Nodes: 812\nCanvases: 3\nJS Heap: 450MB\nOS Process Memory: 1800MB',
    });
  });
});

describe('communication status toasts', () => {
  const run = (replies: unknown[]) => {
    let watch: CommWatch = { last: null, alerted: false };
    return replies.map((reply) => {
      const step = commStatusStep(watch, reply);
      watch = step.watch;
      return step.toast;
    });
  };
  const down = (n: number, error?: string) => ({ connected: false, fail_count: n, ...(error ? { error } : {}) });
  const up = { connected: true, fail_count: 0 };

  it('says nothing for a reply without connected and fail_count', () => {
    expect(run([{}, {}, { connected: false }, { fail_count: 5 }, { connected: 'no', fail_count: 9 }, null, 'x'])).toEqual(Array(7).fill(null));
  });

  it('shows one loss after three failures, one recovery, and again on the next loss', () => {
    expect(run([down(1), down(2), down(3, 'port 502 timeout'), down(4), down(5), up, up, down(3), up])).toEqual([
      null,
      null,
      { kind: 'lost', error: 'port 502 timeout', failCount: 3 },
      null,
      null,
      { kind: 'recovered' },
      null,
      { kind: 'lost', error: null, failCount: 3 },
      { kind: 'recovered' },
    ]);
  });

  it('keeps the last status through replies that say nothing', () => {
    let watch: CommWatch = { last: null, alerted: false };
    watch = commStatusStep(watch, down(2)).watch;
    expect(commStatusStep(watch, {}).watch.last).toEqual(down(2));
    expect(run([up, down(3)])).toEqual([null, { kind: 'lost', error: null, failCount: 3 }]);
  });
});

describe('close requests', () => {
  it.each([
    ['main', true, true, 'ask'],
    ['main', true, false, 'close_window'],
    ['main', false, true, 'close_window'],
    ['app', true, true, 'ask'],
    ['app', false, true, 'exit_dialog'],
  ] as const)('%s request, edit %s, unsaved %s: %s', (kind, edit, unsaved, want) => expect(closeRequestStep(kind, edit, unsaved)).toBe(want));

  const failed = { saved: false, reason: 'error', message: 'disk full' } as const;
  it.each([
    ['main', 'save', { saved: true } as const, 'close_window'],
    ['main', 'save', failed, 'stay'],
    ['main', 'save', { saved: false, reason: 'no-folder' } as const, 'close_window'],
    ['main', 'discard', undefined, 'close_window'],
    ['main', 'cancel', undefined, 'stay'],
    ['app', 'save', { saved: true } as const, 'force_close_app'],
    ['app', 'save', failed, 'stay'],
    ['app', 'discard', undefined, 'force_close_app'],
    ['app', 'cancel', undefined, 'stay'],
  ] as const)('%s request, choice %s (%o): %s', (kind, choice, saved, want) => expect(afterChoice(kind, choice, saved)).toBe(want));
});

describe('exit sequence', () => {
  const recorder = (isDesktop: boolean, fail: Partial<Record<string, boolean>>, pending: Partial<Record<string, boolean>> = {}) => {
    const calls: string[] = [];
    const timers: Array<{ run: () => void; ms: number }> = [];
    const step = (name: string) => () => {
      calls.push(name);
      if (pending[name]) return new Promise<never>(() => undefined);
      return fail[name] ? Promise.reject(new Error(name)) : Promise.resolve({ saved: true } as const);
    };
    const deps: ExitDeps = {
      isDesktop,
      forceSave: step('forceSave') as ExitDeps['forceSave'],
      shutdown: step('shutdown'),
      appCloseConfirmed: step('appCloseConfirmed'),
      forceCloseApp: step('forceCloseApp'),
      closeWindow: step('closeWindow'),
      setTimer: (run, ms) => timers.push({ run, ms }),
    };
    return { calls, timers, deps };
  };
  const settle = () => new Promise((r) => setTimeout(r, 0));

  it('saves, asks the back end to stop and ends through the shell, failures passing on', async () => {
    const r = recorder(true, { forceSave: true, shutdown: true, appCloseConfirmed: true });
    await runExitSequence(r.deps);
    expect(r.calls).toEqual(['forceSave', 'shutdown', 'appCloseConfirmed', 'forceCloseApp']);
    expect(r.timers.map((t) => t.ms)).toEqual([kExitFallbackMs]);
  });

  it('ends by its fallback even while the back end never answers', async () => {
    const r = recorder(true, { forceCloseApp: true }, { shutdown: true });
    void runExitSequence(r.deps);
    await settle();
    expect(r.calls).toEqual(['forceSave', 'shutdown']);
    r.timers[0]!.run();
    await settle();
    expect(r.calls).toEqual(['forceSave', 'shutdown', 'forceCloseApp', 'closeWindow']);
  });

  it('in a browser only saves and asks the back end', async () => {
    const r = recorder(false, {});
    await runExitSequence(r.deps);
    expect(r.calls).toEqual(['forceSave', 'shutdown']);
    expect(r.timers).toEqual([]);
  });
});
