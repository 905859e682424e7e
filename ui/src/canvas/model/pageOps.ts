// The page list operations as pure functions of the list state. The caller pushes the undo
// entry, stores the result and says what happened.
import { kEmptyPageName } from '../../session/project/activePage';
import { produce } from './draft';
import { copyWithFreshIds, importedComponents } from './copiedComponents';
import { copiedComponentId, duplicatePageId, pageId, uniqueId, type Random } from './ids';
import { descendantIds, pageIndex, parentOf, startPageFirst } from './pageTree';
import { componentsOf, isDrawable, kDefaultPageIcon, type PageRecord } from './records';

export interface PageListState {
  pages: PageRecord[];
  activePageId: string;
  startupPageId: string;
}

export interface PageDescription {
  name: string;
  icon?: string;
  parentId?: string | null;
  components?: unknown[];
  isFolder?: boolean;
  basePrefix?: string;
  prefixOptions?: string;
  fixedPrefix?: string;
}

export interface CreatePageOptions {
  components?: unknown[];
  icon?: string;
  parentId?: string | null;
  basePrefix?: string;
  prefixOptions?: string;
  fixedPrefix?: string;
  isFolder?: boolean;
}

export { kEmptyPageName };

function newPage(id: string, d: PageDescription): PageRecord {
  return {
    id,
    name: d.name,
    icon: d.icon ?? kDefaultPageIcon,
    parentId: d.parentId ?? null,
    isFolder: d.isFolder ?? false,
    components: d.isFolder ? [] : (d.components ?? []),
    canvasSettings: { basePrefix: d.basePrefix ?? '', prefixOptions: d.prefixOptions ?? '', fixedPrefix: d.fixedPrefix ?? '' },
  };
}

const ordered = (s: PageListState): PageListState => ({ ...s, pages: startPageFirst(s.pages, s.startupPageId) });
const takenIds = (pages: readonly PageRecord[]) => new Set(pages.map((page) => page.id));

// The page shown after a removal: the first remaining page that is not a folder, else the first.
function firstShowable(pages: readonly PageRecord[]): string {
  return (pages.find((page) => !page.isFolder) ?? pages[0])?.id ?? '';
}

export function createPages(s: PageListState, input: string | readonly PageDescription[], o: CreatePageOptions, now: number): PageListState {
  const taken = takenIds(s.pages);
  const descriptions: Array<{ id: string; d: PageDescription }> =
    typeof input === 'string'
      ? [{ id: pageId(now), d: { ...o, name: input } }]
      : input.map((d, index) => ({ id: pageId(now, index), d }));
  const added = descriptions.map(({ id, d }) => {
    const unique = uniqueId(id, taken);
    taken.add(unique);
    return newPage(unique, d);
  });
  if (added.length === 0) return s;
  const shown = [...added].reverse().find((page) => !page.isFolder);
  return ordered({
    pages: [...s.pages, ...added],
    activePageId: shown?.id ?? s.activePageId,
    startupPageId: s.pages.length === 0 ? added[0]!.id : s.startupPageId,
  });
}

// Removes the pages and all their descendants; an active or start page among them is replaced.
export function deletePages(s: PageListState, ids: Iterable<string>): { state: PageListState; removed: string[] } {
  const roots = new Set(ids);
  const removed = new Set([...roots, ...descendantIds(s.pages, roots)]);
  const pages = s.pages.filter((page) => !removed.has(page.id));
  const next = firstShowable(pages);
  return {
    state: ordered({
      pages,
      activePageId: removed.has(s.activePageId) ? next : s.activePageId,
      startupPageId: removed.has(s.startupPageId) ? next : s.startupPageId,
    }),
    removed: s.pages.filter((page) => removed.has(page.id)).map((page) => page.id),
  };
}

export function duplicatePage(s: PageListState, id: string, copyName: (name: string) => string, now: number, random?: Random): PageListState {
  const index = s.pages.findIndex((page) => page.id === id);
  if (index < 0) return s;
  const source = s.pages[index]!;
  const copy: PageRecord = {
    ...structuredClone(source),
    id: uniqueId(duplicatePageId(now, random), takenIds(s.pages)),
    name: copyName(typeof source.name === 'string' ? source.name : ''),
    components: copyWithFreshIds(structuredClone(componentsOf(source)), (c) => (isDrawable(c) ? copiedComponentId(now, random) : null)),
  };
  const pages = [...s.pages.slice(0, index + 1), copy, ...s.pages.slice(index + 1)];
  return ordered({ ...s, pages, activePageId: copy.isFolder ? s.activePageId : copy.id });
}

export function importTemplatePage(s: PageListState, name: string, components: readonly unknown[], now: number, random?: Random): PageListState {
  const page: PageRecord = {
    id: uniqueId(pageId(now), takenIds(s.pages)),
    name,
    components: importedComponents(components, now, random),
  };
  return ordered({ ...s, pages: [...s.pages, page], activePageId: page.id });
}

// A page and its descendants as one block of the list, in list order.
function blockOf(pages: readonly PageRecord[], id: string): string[] {
  const inside = new Set([id, ...descendantIds(pages, [id])]);
  return pages.filter((page) => inside.has(page.id)).map((page) => page.id);
}

// Swaps a page with its previous or next sibling; top-level pages move with their descendants.
export function movePage(s: PageListState, id: string, direction: 'up' | 'down'): PageListState {
  const byId = pageIndex(s.pages);
  const page = byId.get(id);
  if (!page) return s;
  const parent = parentOf(page, byId);
  const siblings = s.pages.filter((p) => parentOf(p, byId) === parent);
  const at = siblings.findIndex((p) => p.id === id);
  const other = siblings[direction === 'up' ? at - 1 : at + 1];
  if (!other) return s;
  if (parent === null) {
    const tops = siblings.map((p) => p.id);
    [tops[at], tops[direction === 'up' ? at - 1 : at + 1]] = [tops[direction === 'up' ? at - 1 : at + 1]!, tops[at]!];
    const placed = new Set<string>();
    const order: string[] = [];
    for (const top of tops) for (const member of blockOf(s.pages, top)) if (!placed.has(member)) (placed.add(member), order.push(member));
    for (const p of s.pages) if (!placed.has(p.id)) order.push(p.id);
    return ordered({ ...s, pages: order.map((pid) => byId.get(pid)!) });
  }
  const pages = [...s.pages];
  const i = pages.indexOf(page);
  const j = pages.indexOf(other);
  [pages[i], pages[j]] = [other, page];
  return ordered({ ...s, pages });
}

export function canMove(s: PageListState, id: string, direction: 'up' | 'down'): boolean {
  return movePage(s, id, direction) !== s;
}

// Drag and drop: the dragged page (with its descendants) takes the target's place.
export function dropPage(s: PageListState, draggedId: string, targetId: string): PageListState {
  if (draggedId === targetId) return s;
  const block = blockOf(s.pages, draggedId);
  if (block.length === 0 || block.includes(targetId)) return s;
  const moving = new Set(block);
  const from = s.pages.findIndex((page) => page.id === draggedId);
  const target = s.pages.findIndex((page) => page.id === targetId);
  if (from < 0 || target < 0) return s;
  const rest = s.pages.filter((page) => !moving.has(page.id));
  const targetAt = rest.findIndex((page) => page.id === targetId);
  // Moving down lands after the target, moving up before it.
  const at = from < target ? targetAt + 1 : targetAt;
  const pages = [...rest.slice(0, at), ...s.pages.filter((page) => moving.has(page.id)), ...rest.slice(at)];
  return ordered({ ...s, pages });
}

// Sets the parent of pages; refused (null) when the parent is one of them or below one of them.
export function setParent(s: PageListState, ids: readonly string[], parentId: string | null): PageListState | null {
  const chosen = new Set(ids);
  if (parentId !== null) {
    if (chosen.has(parentId) || descendantIds(s.pages, chosen).includes(parentId)) return null;
    if (!s.pages.some((page) => page.id === parentId)) return null;
  }
  const pages = produce(s.pages, (draft) => {
    for (const page of draft) if (chosen.has(page.id)) page.parentId = parentId;
  });
  return ordered({ ...s, pages });
}

export function setStartPage(s: PageListState, id: string): PageListState {
  return ordered({ ...s, startupPageId: id });
}

export function renamePage(s: PageListState, id: string, name: string, icon?: string): PageListState | null {
  const trimmed = name.trim();
  if (trimmed === '') return null;
  const pages = produce(s.pages, (draft) => {
    const page = draft.find((p) => p.id === id);
    if (!page) return;
    page.name = trimmed;
    if (icon !== undefined) page.icon = icon;
  });
  return { ...s, pages };
}

// Applies every non-empty trimmed name; answers how many pages were renamed.
export function renamePages(s: PageListState, names: ReadonlyMap<string, string>): { state: PageListState; count: number } {
  let count = 0;
  const pages = produce(s.pages, (draft) => {
    for (const page of draft) {
      const name = names.get(page.id)?.trim();
      if (name) {
        page.name = name;
        count++;
      }
    }
  });
  return { state: { ...s, pages }, count };
}

export function setCanvasSize(s: PageListState, id: string, width: number, height: number): PageListState {
  const pages = produce(s.pages, (draft) => {
    const page = draft.find((p) => p.id === id);
    if (page) {
      page.canvasWidth = width;
      page.canvasHeight = height;
    }
  });
  return { ...s, pages };
}

// "Close all": only the active page stays, at the top level, as the start page.
export function keepOnlyActive(s: PageListState): PageListState | null {
  const page = s.pages.find((p) => p.id === s.activePageId);
  if (!page) return null;
  return { pages: [{ ...page, parentId: null }], activePageId: page.id, startupPageId: page.id };
}

// "Delete all": one fresh page, active and start page.
export function replaceWithNewPage(now: number): PageListState {
  const page = newPage(pageId(now), { name: kEmptyPageName });
  return { pages: [page], activePageId: page.id, startupPageId: page.id };
}

// Every tag binding naming one of the ids becomes "". Null when nothing was bound to them.
export function removeTagBindings(pages: readonly PageRecord[], ids: readonly string[]): PageRecord[] | null {
  const gone = new Set(ids);
  let changed = false;
  const next = produce(pages as PageRecord[], (draft) => {
    for (const page of draft) {
      for (const c of componentsOf(page)) {
        const tags = c && typeof c === 'object' ? (c as Record<string, unknown>).tags : null;
        if (!tags || typeof tags !== 'object') continue;
        for (const [role, value] of Object.entries(tags as Record<string, unknown>)) {
          if (typeof value === 'string' && gone.has(value)) {
            (tags as Record<string, unknown>)[role] = '';
            changed = true;
          }
        }
      }
    }
  });
  return changed ? next : null;
}
