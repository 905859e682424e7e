import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { kProgressAfterMs, safeFileName, withExportProgress } from '../../../src/notifications/saveExport';
import { isoLocalTimestamp } from '../../../src/screens/report/reportRules';
import { sheetSerial } from '../../../src/screens/report/reportExports';

describe('export progress', () => {
  const seen: Array<{ name: string; detail: unknown }> = [];
  beforeEach(() => {
    vi.useFakeTimers();
    const target = new EventTarget();
    const record = (name: string) => target.addEventListener(name, (e) => seen.push({ name, detail: (e as CustomEvent).detail }));
    record('show-toast');
    record('dismiss-toast');
    vi.stubGlobal('window', target);
    seen.length = 0;
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  const t = (key: string) => key;

  it('a job done within a second shows no notice', async () => {
    const done = withExportProgress(t, () => 'file');
    await vi.advanceTimersByTimeAsync(10);
    await expect(done).resolves.toBe('file');
    expect(seen.filter((s) => s.name === 'show-toast')).toEqual([]);
  });

  it('a longer job says it is working, and the notice goes when it ends', async () => {
    let finish!: () => void;
    const done = withExportProgress(t, () => new Promise<string>((resolve) => (finish = () => resolve('pdf'))));
    await vi.advanceTimersByTimeAsync(kProgressAfterMs);
    const shown = seen.find((s) => s.name === 'show-toast')!.detail as { key: string; message: string; duration: number };
    expect(shown).toMatchObject({ message: 'export.working', duration: 0 });
    finish();
    await expect(done).resolves.toBe('pdf');
    expect(seen.at(-1)).toEqual({ name: 'dismiss-toast', detail: { key: shown.key } });
  });

  it('a failed job takes its notice away too', async () => {
    const done = withExportProgress(t, () => Promise.reject(new Error('no font')));
    const caught = expect(done).rejects.toThrow('no font');
    await vi.advanceTimersByTimeAsync(10);
    await caught;
    expect(seen.at(-1)?.name).toBe('dismiss-toast');
  });
});

describe('export files', () => {
  it('names hold no character a file system refuses', () => expect(safeFileName('Report_A/B_2026-11-21T00:00.csv')).toBe('Report_A_B_2026-11-21T00_00.csv'));

  it('a spreadsheet date serial is the local wall-clock time', () => {
    const ms = new Date(2026, 10, 23, 14, 0, 0).getTime();
    expect(sheetSerial(ms)).toBeCloseTo((Date.UTC(2026, 10, 23, 14) - Date.UTC(1899, 11, 30)) / 86_400_000, 9);
  });

  it('English report times are local "YYYY-MM-DD HH:MM:SS"', () => expect(isoLocalTimestamp(new Date(2026, 0, 2, 3, 4, 5).getTime())).toBe('2026-01-02 03:04:05'));
});
