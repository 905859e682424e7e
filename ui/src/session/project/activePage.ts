// Which page a window shows first after its project loaded.
export interface PageRecord {
  id: string;
  name?: string;
  isFolder?: boolean;
  components?: unknown[];
  [field: string]: unknown;
}

export interface ActivePageInputs {
  // The page id of a pop-out or viewer window's URL; null in other windows.
  windowPageId: string | null;
  overrideActivePageId?: string | null;
  savedActivePageId?: string | null;
}

export function chooseActivePage(pages: readonly PageRecord[], inputs: ActivePageInputs): string | undefined {
  const has = (id: string | null | undefined) => !!id && pages.some((page) => page.id === id);
  if (has(inputs.windowPageId)) return inputs.windowPageId!;
  if (has(inputs.overrideActivePageId)) return inputs.overrideActivePageId!;
  const saved = pages.find((page) => page.id === inputs.savedActivePageId);
  if (saved && !saved.isFolder) return saved.id;
  return (pages.find((page) => !page.isFolder) ?? pages[0])?.id;
}

export const kEmptyPageName = '새 화면';

export function emptyPage(): PageRecord {
  return { id: 'main', name: kEmptyPageName, components: [] };
}

// The old default name of the overview page.
export function renameOldOverview(pages: readonly PageRecord[]): PageRecord[] {
  return pages.map((page) => (page.id === 'main' && page.name === 'Main Overview' ? { ...page, name: '종합화면' } : page));
}
