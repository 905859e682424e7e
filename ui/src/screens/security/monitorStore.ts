// The monitor's telemetry and integrity state. Telemetry is read at start and every 3 s while a
// view is open; the integrity check runs when asked (the dialog asks on each opening). A failed
// read keeps the last values and a failed check the last list, each with the failure beside it
// until a read or check succeeds.
import { create } from 'zustand';

import { checkFileIntegrity, getSystemTelemetry, type FileIntegrityResult } from '../../api/system';
import { integrityRows, kNoTelemetry, kTelemetryRefreshMs, nextTelemetry, type Telemetry } from './monitorRules';

interface MonitorState {
  telemetry: Telemetry;
  // Why the last telemetry read gave nothing, null after one that did.
  telemetryFailure: string | null;
  integrity: FileIntegrityResult[];
  integrityFailure: string | null;
  isChecking: boolean;
  checkIntegrity: () => Promise<void>;
}

export const useMonitorStore = create<MonitorState>((set, get) => ({
  telemetry: kNoTelemetry,
  telemetryFailure: null,
  integrity: [],
  integrityFailure: null,
  isChecking: false,
  checkIntegrity: async () => {
    if (get().isChecking) return;
    set({ isChecking: true });
    try {
      const answer = await checkFileIntegrity();
      const rows = integrityRows(answer);
      set(rows ? { integrity: rows, integrityFailure: null, isChecking: false } : { integrityFailure: JSON.stringify(answer) ?? 'undefined', isChecking: false });
    } catch (error) {
      set({ integrityFailure: failureText(error), isChecking: false });
    }
  },
}));

function failureText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

async function readTelemetry(): Promise<void> {
  try {
    const answer = await getSystemTelemetry();
    useMonitorStore.setState((s) => ({ telemetry: nextTelemetry(s.telemetry, answer), telemetryFailure: null }));
  } catch (error) {
    useMonitorStore.setState({ telemetryFailure: failureText(error) });
  }
}

// Starts the 3 s telemetry reads; the returned function stops them.
export function startTelemetry(setInterval_: typeof setInterval = setInterval, clearInterval_: typeof clearInterval = clearInterval): () => void {
  void readTelemetry();
  const timer = setInterval_(() => void readTelemetry(), kTelemetryRefreshMs);
  return () => clearInterval_(timer);
}
