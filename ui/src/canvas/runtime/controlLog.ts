// The window's control log: every entry the write road records, newest first, the newest 100
// kept in memory (empty after a reload). The security monitor and the smart-building hub read it.
import { create } from 'zustand';

import type { ControlLogEntry } from './controlWrite';

export const kControlLogLimit = 100;

export interface LoggedControl extends ControlLogEntry {
  id: string;
  // Milliseconds of the recording.
  timestamp: number;
}

// The list after one entry: the new one first, the oldest beyond the limit dropped.
export function withEntry(list: readonly LoggedControl[], entry: ControlLogEntry, now: number, random: () => number): LoggedControl[] {
  const id = random().toString(36).slice(2, 11) || '0';
  return [{ ...entry, id, timestamp: now }, ...list].slice(0, kControlLogLimit);
}

interface ControlLogState {
  logs: LoggedControl[];
}

// A zustand store: every subscribed view is told of each change.
export const useControlLog = create<ControlLogState>(() => ({ logs: [] }));

export function recordControlLog(entry: ControlLogEntry, now: () => number = Date.now, random: () => number = Math.random): void {
  useControlLog.setState((s) => ({ logs: withEntry(s.logs, entry, now(), random) }));
}
