import { beforeEach, describe, expect, it, vi } from 'vitest';

const shell = vi.hoisted(() => ({ telemetry: vi.fn(), integrity: vi.fn() }));
vi.mock('../../../../src/api/system', () => ({ getSystemTelemetry: shell.telemetry, checkFileIntegrity: shell.integrity }));

import { startTelemetry, useMonitorStore } from '../../../../src/screens/security/monitorStore';

const row = { file_name: 'scada.db', is_ok: true, hash: 'ab12', size: 4096 };
const settle = () => new Promise((r) => setTimeout(r, 0));

describe('monitor store', () => {
  beforeEach(() => {
    useMonitorStore.setState({ telemetry: { cpu_usage: null, memory_mb: null }, telemetryFailure: null, integrity: [], integrityFailure: null, isChecking: false });
    shell.telemetry.mockReset();
    shell.integrity.mockReset();
  });

  it.each([
    ['a list', () => Promise.resolve([row]), [row], null],
    ['a failure keeps the last list and says why', () => Promise.reject(new Error('not in a desktop window')), [{ ...row, file_name: 'old' }], 'not in a desktop window'],
    ['an answer of another shape keeps it too', () => Promise.resolve({ error: 'x' }), [{ ...row, file_name: 'old' }], '{"error":"x"}'],
  ])('integrity: %s, and the check ends', async (_, answer, expected, failure) => {
    useMonitorStore.setState({ integrity: [{ ...row, file_name: 'old' }], integrityFailure: 'earlier' });
    shell.integrity.mockImplementation(answer);
    const run = useMonitorStore.getState().checkIntegrity();
    expect(useMonitorStore.getState().isChecking).toBe(true);
    await run;
    expect(useMonitorStore.getState()).toMatchObject({ integrity: expected, integrityFailure: failure, isChecking: false });
  });

  it('telemetry at start and on each 3 s tick; a failed read keeps the last values and says why until the next good one', async () => {
    const ticks: (() => void)[] = [];
    const every = vi.fn((run: () => void, ms: number) => {
      expect(ms).toBe(3000);
      ticks.push(run);
      return 1 as unknown as ReturnType<typeof setInterval>;
    });
    const stop = vi.fn();
    shell.telemetry.mockResolvedValueOnce({ cpu_usage: 95, memory_mb: 8192 }).mockRejectedValueOnce(new Error('gone')).mockResolvedValueOnce({ cpu_usage: 3, memory_mb: 100 });
    const end = startTelemetry(every as unknown as typeof setInterval, stop as unknown as typeof clearInterval);
    await settle();
    expect(useMonitorStore.getState()).toMatchObject({ telemetry: { cpu_usage: 95, memory_mb: 8192 }, telemetryFailure: null });
    ticks[0]!();
    await settle();
    expect(useMonitorStore.getState()).toMatchObject({ telemetry: { cpu_usage: 95, memory_mb: 8192 }, telemetryFailure: 'gone' });
    ticks[0]!();
    await settle();
    expect(useMonitorStore.getState()).toMatchObject({ telemetry: { cpu_usage: 3, memory_mb: 100 }, telemetryFailure: null });
    end();
    expect(stop).toHaveBeenCalledWith(1);
  });
});
