// What the wire sheet and the canvas show of the logic: node outputs, the virtual tag values and
// a version raised after every pass. A browser fills it from its own runtime; the desktop window
// from the back end's engine, which alone writes to the plant.
import { create } from 'zustand';

export type LogicOutputs = Record<string, Record<string, number | null>>;

interface LogicValuesState {
  outputs: LogicOutputs;
  virtualMemory: Record<string, number | null>;
  logicVersion: number;
  // The wire sheet's live monitoring while editing.
  liveMonitoring: boolean;
  publish: (outputs: LogicOutputs, virtualMemory: Record<string, number | null>) => void;
  setLiveMonitoring: (on: boolean) => void;
  clear: () => void;
}

export const useLogicValues = create<LogicValuesState>((set) => ({
  outputs: {},
  virtualMemory: {},
  logicVersion: 0,
  liveMonitoring: false,
  publish: (outputs, virtualMemory) => set((s) => ({ outputs, virtualMemory, logicVersion: s.logicVersion + 1 })),
  setLiveMonitoring: (liveMonitoring) => set({ liveMonitoring }),
  clear: () => set({ outputs: {}, virtualMemory: {} }),
}));
