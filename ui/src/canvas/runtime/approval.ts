// The pending approval of an important write (browsers only): the write road asks, the dialog
// answers. A new request while one is open cancels the older one.
import { create } from 'zustand';

export const kApprovalDelayMs = 3000;

export interface ApprovalRequest {
  isOpen: boolean;
  tag: string;
  val: unknown;
  // The tag's name and the value's unit, as the operator knows them.
  name: string;
  unit: string;
  resolve: (approved: boolean) => void;
  // Tells one request from the next, so the dialog counts from three again.
  serial: number;
}

interface ApprovalState {
  request: ApprovalRequest | null;
  ask: (tag: string, val: unknown, target?: { name: string; unit: string }) => Promise<boolean>;
  answer: (approved: boolean) => void;
}

let serial = 0;

export const useApprovalStore = create<ApprovalState>((set, get) => ({
  request: null,
  ask: (tag, val, target) =>
    new Promise<boolean>((resolve) => {
      get().request?.resolve(false);
      set({ request: { isOpen: true, tag, val, name: target?.name ?? tag, unit: target?.unit ?? '', resolve, serial: ++serial } });
    }),
  answer: (approved) => {
    const request = get().request;
    set({ request: null });
    request?.resolve(approved);
  },
}));

// The write road's confirm seam.
export const requestApproval = (tag: string, val: unknown, target?: { name: string; unit: string }): Promise<boolean> =>
  useApprovalStore.getState().ask(tag, val, target);

// Whole seconds until the approve button may be pressed: 3, 2, 1, then 0.
export function approvalSecondsLeft(elapsedMs: number): number {
  return Math.max(0, Math.ceil((kApprovalDelayMs - elapsedMs) / 1000));
}
