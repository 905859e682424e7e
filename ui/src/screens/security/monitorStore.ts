// The monitor's telemetry and integrity state. Telemetry is read at start and every 3 s while a
// view is open; the integrity check runs when asked (the dialog asks on each opening). A failed
// read keeps the last values; a failed check keeps the last list.
import { create } from 'zustand';

import { checkFileIntegrity, getSystemTelemetry, type FileIntegrityResult } from '../../api/system';
import { integrityRows, kNoTelemetry, kTelemetryRefreshMs, nextTelemetry, type Telemetry } from './monitorRules';

interface MonitorState {
  telemetry: Telemetry;
  integrity: FileIntegrityResult[];
  isChecking: boolean;
  checkIntegrity: () => Promise<void>;
}

export const useMonitorStore = create<MonitorState>((set, get) => ({
  telemetry: kNoTelemetry,
  integrity: [],
  isChecking: false,
  checkIntegrity: async () => {
    if (get().isChecking) return;
    set({ isChecking: true });
    try {
      const rows = integrityRows(await checkFileIntegrity());
      set(rows ? { integrity: rows, isChecking: false } : { isChecking: false });
    } catch {
      set({ isChecking: false });
    }
  },
}));

async function readTelemetry(): Promise<void> {
  try {
    const answer = await getSystemTelemetry();
    useMonitorStore.setState((s) => ({ telemetry: nextTelemetry(s.telemetry, answer) }));
  } catch {
    // the last values stay
  }
}

// Starts the 3 s telemetry reads; the returned function stops them.
export function startTelemetry(setInterval_: typeof setInterval = setInterval, clearInterval_: typeof clearInterval = clearInterval): () => void {
  void readTelemetry();
  const timer = setInterval_(() => void readTelemetry(), kTelemetryRefreshMs);
  return () => clearInterval_(timer);
}
