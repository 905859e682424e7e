// The page navigation history of the back and forward buttons.
export interface NavigationHistory {
  history: string[];
  index: number;
}

export const kEmptyNavigation: NavigationHistory = { history: [], index: -1 };

// A change of the active page not made by back or forward: the entries after the index go, and
// the page is appended unless it is the last one already.
export function visit(h: NavigationHistory, pageId: string): NavigationHistory {
  const kept = h.history.slice(0, h.index + 1);
  if (kept[kept.length - 1] === pageId) return { history: kept, index: kept.length - 1 };
  const history = [...kept, pageId];
  return { history, index: history.length - 1 };
}

export function step(h: NavigationHistory, by: -1 | 1): NavigationHistory | null {
  const index = h.index + by;
  if (index < 0 || index >= h.history.length) return null;
  return { ...h, index };
}

export const canStep = (h: NavigationHistory, by: -1 | 1) => step(h, by) !== null;
