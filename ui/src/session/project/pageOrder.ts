// Order and parent rules of a page list that loading needs as well as the page operations.
import type { PageRecord } from './activePage';

// The parent a page really has: an existing page other than itself, else none.
export function parentOf(page: PageRecord, byId: ReadonlyMap<string, PageRecord>): string | null {
  const id = page.parentId;
  return typeof id === 'string' && id !== page.id && byId.has(id) ? id : null;
}

export function pageIndex(pages: readonly PageRecord[]): Map<string, PageRecord> {
  const byId = new Map<string, PageRecord>();
  for (const page of pages) if (!byId.has(page.id)) byId.set(page.id, page);
  return byId;
}

// The ids of a page's ancestors, nearest first; the walk stops at a page already seen.
export function ancestorIds(pages: readonly PageRecord[], id: string, byId = pageIndex(pages)): string[] {
  const seen = new Set<string>([id]);
  const out: string[] = [];
  let page = byId.get(id);
  while (page) {
    const parent = parentOf(page, byId);
    if (parent === null || seen.has(parent)) break;
    seen.add(parent);
    out.push(parent);
    page = byId.get(parent);
  }
  return out;
}

// A stored parent chain that loops is cut where it closes: the page whose parent would lead back
// to one already walked becomes a top-level page, so every page keeps a place in the tree.
export function breakParentCycles(pages: readonly PageRecord[]): PageRecord[] {
  const byId = pageIndex(pages);
  const cut = new Set<string>();
  const settled = new Set<string>();
  for (const start of pages) {
    const path: string[] = [];
    const onPath = new Set<string>();
    let page: PageRecord | undefined = start;
    while (page && !settled.has(page.id)) {
      path.push(page.id);
      onPath.add(page.id);
      const parent = parentOf(page, byId);
      if (parent === null) break;
      if (onPath.has(parent)) {
        cut.add(page.id);
        break;
      }
      page = byId.get(parent);
    }
    for (const id of path) settled.add(id);
  }
  if (cut.size === 0) return pages as PageRecord[];
  return pages.map((page) => (cut.has(page.id) ? { ...page, parentId: null } : page));
}

// The start page always stands first.
export function startPageFirst(pages: readonly PageRecord[], startupPageId: string): PageRecord[] {
  const index = pages.findIndex((page) => page.id === startupPageId);
  if (index <= 0) return pages as PageRecord[];
  return [pages[index]!, ...pages.slice(0, index), ...pages.slice(index + 1)];
}
