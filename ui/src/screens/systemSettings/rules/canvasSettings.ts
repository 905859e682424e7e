// The canvas tab's part of a page record: its colours with their theme defaults, and the merge of
// a change into the page's canvasSettings (a field set to undefined is removed).
import type { PageRecord } from '../../../session/project/activePage';

export const kBgSwatches = ['#f1f5f9', '#e2e8f0', '#cbd5e1', '#475569', '#1e3a8a', '#1e293b', '#0f172a'] as const;

export interface CanvasLook {
  bgColor: string;
  showGrid: boolean;
  gridColor: string;
}

function settingsOf(page: PageRecord): Record<string, unknown> {
  const s = page.canvasSettings;
  return s && typeof s === 'object' && !Array.isArray(s) ? (s as Record<string, unknown>) : {};
}

export function canvasLook(page: PageRecord, theme: string): CanvasLook {
  const s = settingsOf(page);
  const light = theme === 'light';
  const bg = typeof s.bgColor === 'string' && s.bgColor !== '' && s.bgColor !== 'transparent' ? s.bgColor : light ? '#f1f5f9' : '#1e293b';
  const grid = typeof s.gridColor === 'string' && s.gridColor !== '' ? s.gridColor : light ? '#000000' : '#ffffff';
  return { bgColor: bg, showGrid: s.showGrid !== false, gridColor: grid };
}

export type CanvasChange = Partial<Record<'bgColor' | 'showGrid' | 'gridColor', string | boolean | undefined>>;

// The page list with the change merged into one page's canvasSettings; other fields stay as read.
export function mergeCanvasSettings(pages: readonly PageRecord[], pageId: string, change: CanvasChange): PageRecord[] {
  return pages.map((page) => {
    if (page.id !== pageId) return page;
    const next: Record<string, unknown> = { ...settingsOf(page) };
    for (const [field, value] of Object.entries(change)) {
      if (value === undefined) delete next[field];
      else next[field] = value;
    }
    return { ...page, canvasSettings: next };
  });
}

export interface TargetRow {
  id: string;
  name: string;
  depth: number;
}

// The rotation's check boxes: top-level pages, each followed by its children. Folders group but
// are never shown, so they get no box; a page whose parent is gone counts as top-level.
export function targetPageRows(pages: readonly PageRecord[]): TargetRow[] {
  const ids = new Set(pages.map((p) => p.id));
  const parentOf = (p: PageRecord) => (typeof p.parentId === 'string' && ids.has(p.parentId) && p.parentId !== p.id ? p.parentId : undefined);
  const rows: TargetRow[] = [];
  const seen = new Set<string>();
  const visit = (parent: string | undefined, depth: number) => {
    for (const page of pages) {
      if (parentOf(page) !== parent || seen.has(page.id)) continue;
      seen.add(page.id);
      if (!page.isFolder) rows.push({ id: page.id, name: typeof page.name === 'string' ? page.name : page.id, depth });
      visit(page.id, page.isFolder ? depth : depth + 1);
    }
  };
  visit(undefined, 0);
  return rows;
}
