// The page tree as the tabs and the page manager show it, derived from parentId; every walk
// stops at a page already seen, so a stored loop can never hang the window.
import { ancestorIds, pageIndex, parentOf } from '../../session/project/pageOrder';
import type { PageRecord } from './records';

export { ancestorIds, breakParentCycles, pageIndex, parentOf, startPageFirst } from '../../session/project/pageOrder';

export function isTopLevel(page: PageRecord, byId: ReadonlyMap<string, PageRecord>): boolean {
  return parentOf(page, byId) === null;
}

// Every page whose parent chain leads to one of `ids`, in list order (the pages themselves left out).
export function descendantIds(pages: readonly PageRecord[], ids: Iterable<string>): string[] {
  const roots = new Set(ids);
  const byId = pageIndex(pages);
  return pages
    .filter((page) => !roots.has(page.id) && ancestorIds(pages, page.id, byId).some((id) => roots.has(id)))
    .map((page) => page.id);
}

export function childrenOf(pages: readonly PageRecord[], id: string): PageRecord[] {
  const byId = pageIndex(pages);
  return pages.filter((page) => parentOf(page, byId) === id);
}

export interface TreeRow {
  page: PageRecord;
  depth: number;
}

// Top-level pages each followed by their descendants, depth first in list order.
export function treeRows(pages: readonly PageRecord[]): TreeRow[] {
  const byId = pageIndex(pages);
  const children = new Map<string, PageRecord[]>();
  const tops: PageRecord[] = [];
  for (const page of pages) {
    const parent = parentOf(page, byId);
    if (parent === null) tops.push(page);
    else children.set(parent, [...(children.get(parent) ?? []), page]);
  }
  const rows: TreeRow[] = [];
  const seen = new Set<string>();
  const walk = (page: PageRecord, depth: number) => {
    if (seen.has(page.id)) return;
    seen.add(page.id);
    rows.push({ page, depth });
    for (const child of children.get(page.id) ?? []) walk(child, depth + 1);
  };
  for (const top of tops) walk(top, 0);
  // Pages caught in a parent loop have no top; they are shown at the top level all the same.
  for (const page of pages) walk(page, 0);
  return rows;
}

// The pages a selection may move under: none of the selected pages and none of their descendants.
export function moveTargets(pages: readonly PageRecord[], selected: ReadonlySet<string>): PageRecord[] {
  const excluded = new Set([...selected, ...descendantIds(pages, selected)]);
  return pages.filter((page) => !excluded.has(page.id));
}

// The top-level page whose tab shows a page: the page itself or its topmost ancestor.
export function topLevelOf(pages: readonly PageRecord[], id: string): string {
  const chain = ancestorIds(pages, id);
  return chain.length > 0 ? chain[chain.length - 1]! : id;
}
