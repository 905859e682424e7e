// Undo and redo of one sheet as JSON texts: every change pushes the sheet it replaced and
// empties the redo stack. The stacks live as long as the editor.
import { useRef } from 'react';

import type { WireSheet } from './sheetRules';

export interface SheetHistory {
  change: (before: WireSheet) => void;
  undo: (current: WireSheet) => WireSheet | null;
  redo: (current: WireSheet) => WireSheet | null;
}

export function sheetHistory(): SheetHistory {
  const undo: string[] = [];
  const redo: string[] = [];
  return {
    change: (before) => {
      undo.push(JSON.stringify(before));
      redo.length = 0;
    },
    undo: (current) => {
      const text = undo.pop();
      if (text === undefined) return null;
      redo.push(JSON.stringify(current));
      return JSON.parse(text) as WireSheet;
    },
    redo: (current) => {
      const text = redo.pop();
      if (text === undefined) return null;
      undo.push(JSON.stringify(current));
      return JSON.parse(text) as WireSheet;
    },
  };
}

export function useSheetHistory(): SheetHistory {
  const ref = useRef<SheetHistory | null>(null);
  ref.current ??= sheetHistory();
  return ref.current;
}
