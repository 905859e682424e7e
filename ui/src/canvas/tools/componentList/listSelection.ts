// The component list's multi-selection: click, Ctrl/Cmd + click and Shift + click with an anchor.
// The current component is the one the canvas and the toolbar work on.

export interface ListSelection {
  selected: string[];
  current: string | null;
  anchor: string | null;
}

export const kNoSelection: ListSelection = { selected: [], current: null, anchor: null };

export interface ClickModifiers {
  toggle: boolean; // Ctrl or Cmd
  range: boolean; // Shift
}

// order: every id in list order.
export function clickEntry(s: ListSelection, id: string, mods: ClickModifiers, order: readonly string[]): ListSelection {
  if (mods.range && s.anchor !== null && order.includes(s.anchor) && order.includes(id)) {
    const a = order.indexOf(s.anchor);
    const b = order.indexOf(id);
    return { selected: order.slice(Math.min(a, b), Math.max(a, b) + 1), current: id, anchor: s.anchor };
  }
  if (mods.toggle) {
    if (s.selected.includes(id)) {
      const selected = s.selected.filter((x) => x !== id);
      // Removing the current one makes the previous one current, or none.
      const current = s.current === id ? (selected[selected.length - 1] ?? null) : s.current;
      return { selected, current, anchor: id };
    }
    return { selected: [...s.selected, id], current: id, anchor: id };
  }
  return { selected: [id], current: id, anchor: id };
}

// The canvas chose one component (or none): the list follows, keeping a multi-selection that
// already holds it as current.
export function canvasChose(s: ListSelection, id: string | null): ListSelection {
  if (id === null) return s.current === null && s.selected.length === 0 ? s : kNoSelection;
  if (s.current === id) return s;
  return { selected: [id], current: id, anchor: id };
}

// Ids gone from the page leave the selection.
export function keepExisting(s: ListSelection, exists: (id: string) => boolean): ListSelection {
  if (s.selected.every(exists) && (s.current === null || exists(s.current)) && (s.anchor === null || exists(s.anchor))) return s;
  const selected = s.selected.filter(exists);
  const current = s.current !== null && exists(s.current) ? s.current : (selected[selected.length - 1] ?? null);
  return { selected, current, anchor: s.anchor !== null && exists(s.anchor) ? s.anchor : null };
}
