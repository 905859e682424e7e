// Row selection of the tag table as a reducer: box, Shift, Ctrl/Cmd, right press, plain press
// (keeping rows with pending edits), drag, double-click and the header box.

export interface SelectionState {
  selected: ReadonlySet<string>;
  anchor: string | null;
  // While the button is held after a press: the state the rows passed over take.
  drag: boolean | null;
}

export const kNoSelection: SelectionState = { selected: new Set(), anchor: null, drag: null };

export type SelectionAction =
  | {
      type: 'press';
      key: string;
      // The rows as shown, for Shift ranges.
      order: readonly string[];
      shift?: boolean;
      ctrl?: boolean;
      right?: boolean;
      onBox?: boolean;
      // Keys with pending name, type or scale edits: a plain press keeps them selected.
      pending?: ReadonlySet<string>;
    }
  | { type: 'enter'; key: string }
  | { type: 'release' }
  | { type: 'doubleClick'; key: string }
  | { type: 'setAll'; keys: readonly string[]; on: boolean }
  | { type: 'select'; key: string; on: boolean }
  | { type: 'clear' };

function withKey(selected: ReadonlySet<string>, key: string, on: boolean): Set<string> {
  const next = new Set(selected);
  if (on) next.add(key);
  else next.delete(key);
  return next;
}

export function selectionReducer(state: SelectionState, action: SelectionAction): SelectionState {
  switch (action.type) {
    case 'press': {
      const { key } = action;
      let selected: Set<string>;
      let anchor: string | null = key;
      if (action.right) {
        selected = withKey(state.selected, key, false);
      } else if (action.shift && state.anchor !== null) {
        const from = action.order.indexOf(state.anchor);
        const to = action.order.indexOf(key);
        selected = new Set(state.selected);
        if (from >= 0 && to >= 0) {
          for (let i = Math.min(from, to); i <= Math.max(from, to); i++) selected.add(action.order[i]!);
        } else {
          selected.add(key);
        }
        anchor = state.anchor;
      } else if (action.ctrl || action.onBox) {
        selected = withKey(state.selected, key, !state.selected.has(key));
      } else {
        selected = new Set([key]);
        for (const k of state.selected) if (action.pending?.has(k)) selected.add(k);
      }
      return { selected, anchor, drag: action.shift ? null : selected.has(key) };
    }
    case 'enter':
      if (state.drag === null || state.selected.has(action.key) === state.drag) return state;
      return { ...state, selected: withKey(state.selected, action.key, state.drag) };
    case 'release':
      return state.drag === null ? state : { ...state, drag: null };
    case 'doubleClick':
    case 'select': {
      const on = action.type === 'doubleClick' ? true : action.on;
      if (state.selected.has(action.key) === on) return state;
      return { ...state, selected: withKey(state.selected, action.key, on) };
    }
    case 'setAll': {
      const selected = new Set(state.selected);
      for (const key of action.keys) {
        if (action.on) selected.add(key);
        else selected.delete(key);
      }
      return { ...state, selected };
    }
    case 'clear':
      return kNoSelection;
  }
}

// Keys selected before and not after: their pending name and scale edits are dropped.
export function deselectedKeys(before: ReadonlySet<string>, after: ReadonlySet<string>): string[] {
  return [...before].filter((key) => !after.has(key));
}

// While dragging near the table's top or bottom edge the table scrolls 20 px per step.
export const kEdgeScrollZonePx = 50;
export const kEdgeScrollStepPx = 20;
export const kEdgeScrollEveryMs = 20;

export function edgeScrollStep(pointerY: number, top: number, bottom: number): number {
  if (pointerY < top + kEdgeScrollZonePx) return -kEdgeScrollStepPx;
  if (pointerY > bottom - kEdgeScrollZonePx) return kEdgeScrollStepPx;
  return 0;
}
