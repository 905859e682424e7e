// What a window's alarm manager holds, for the ticker, the header and the history views of the
// same window.
import { create } from 'zustand';

import type { ActiveAlarm, AlarmEvent } from './rules/activeAlarms';

interface AlarmViewState {
  active: ActiveAlarm[];
  log: AlarmEvent[];
  ackAlarm: (id: string) => void;
  ackAllAlarms: () => void;
}

export const useAlarmView = create<AlarmViewState>(() => ({
  active: [],
  log: [],
  ackAlarm: () => undefined,
  ackAllAlarms: () => undefined,
}));
