// Measures and choices of the page tabs.
import { childrenOf, pageIndex, parentOf, topLevelOf, type PageRecord } from '../../canvas/model';

export const kTabScrollPx = 300;
export const kDropdownCloseMs = 200;

// The inline rename field: 9 pixels per character and 20 more, within 60 and 200.
export function renameFieldWidth(text: string): number {
  return Math.min(200, Math.max(60, text.length * 9 + 20));
}

export interface TabEntry {
  page: PageRecord;
  hasChildren: boolean;
  active: boolean;
  isStart: boolean;
}

export function tabEntries(pages: readonly PageRecord[], activePageId: string, startupPageId: string): TabEntry[] {
  const byId = pageIndex(pages);
  const activeTop = byId.has(activePageId) ? topLevelOf(pages, activePageId) : null;
  return pages
    .filter((page) => parentOf(page, byId) === null)
    .map((page) => ({
      page,
      hasChildren: pages.some((p) => parentOf(p, byId) === page.id),
      active: page.id === activeTop,
      isStart: page.id === startupPageId,
    }));
}

// The drop-down of a tab: a folder's children, or a page followed by its children.
export function dropdownPages(pages: readonly PageRecord[], page: PageRecord): PageRecord[] {
  const children = childrenOf(pages, page.id);
  return page.isFolder ? children : [page, ...children];
}
