// What the palette lists, tab by tab: the library symbols by their category and the user
// graphics. The built-in groups of the component types join the system tab here.
import {
  baseName,
  kUncategorized,
  type ImageItem,
  type PaletteGroup,
  type PaletteItem,
  type SymbolEntry,
  type UserGraphic,
} from './paletteItems';

export type PaletteTab = 'system' | 'favorites' | 'custom';
export const kPaletteTabs: readonly PaletteTab[] = ['system', 'favorites', 'custom'];

export interface CatalogueInput {
  library: readonly SymbolEntry[];
  userGraphics: readonly UserGraphic[];
  // Label of a library image by its base name; the base name itself without one.
  libraryLabel?: (name: string) => string | undefined;
  // Dictionary lookup of the catalogue's own group labels.
  text: (key: string) => string;
}

export type PaletteCatalogue = Record<PaletteTab, PaletteGroup[]>;

// Drawn by built-in types of their own, so never offered as library images.
const kHiddenLibraryFiles = new Set(['cooling_tower_isometric.svg', 'absorption-chiller.svg']);


export function libraryItem(entry: SymbolEntry, label?: (name: string) => string | undefined): ImageItem {
  const name = entry.filename ? baseName(entry.filename) : entry.id;
  const item: ImageItem = {
    kind: 'image',
    key: `custom_${name}`,
    id: entry.id,
    name,
    label: label?.(name) ?? name,
    category: entry.category || kUncategorized,
    isCustom: true,
  };
  if (entry.type === 'svg') item.content = entry.content ?? '';
  else if (entry.src) item.src = entry.src;
  return item;
}

export function userGraphicItem(g: UserGraphic): ImageItem {
  const item: ImageItem = { kind: 'image', key: `custom_${g.name}`, id: g.id, name: g.name, label: g.name, category: g.category, isCustom: true, userGraphic: true };
  if (g.type === 'svg') item.content = g.content ?? '';
  else if (g.src) item.src = g.src;
  return item;
}

function byCategory(items: readonly ImageItem[]): Map<string, ImageItem[]> {
  const out = new Map<string, ImageItem[]>();
  for (const item of items) out.set(item.category, [...(out.get(item.category) ?? []), item]);
  return out;
}

// Library groups in the order their categories first appear; the uncategorised ones last as "기타".
function libraryGroups(items: readonly ImageItem[], text: (key: string) => string): PaletteGroup[] {
  const groups: PaletteGroup[] = [];
  let etc: PaletteGroup | null = null;
  for (const [category, members] of byCategory(items)) {
    if (category === kUncategorized) etc = { key: 'etc', label: text('palette.group.etc'), items: members };
    else groups.push({ key: `lib_${category}`, label: category, items: members });
  }
  return etc ? [...groups, etc] : groups;
}

// User graphics by category in name order; "Uncategorized" reads "기타 이미지".
function userGroups(graphics: readonly UserGraphic[], text: (key: string) => string): PaletteGroup[] {
  const items = graphics.map(userGraphicItem);
  return [...byCategory(items)]
    .sort(([a], [b]) => a.localeCompare(b))
    .map(([category, members]) => ({
      key: `user_${category}`,
      label: category === kUncategorized ? text('palette.group.otherImages') : category,
      items: [...members].sort((a, b) => a.name.localeCompare(b.name, undefined, { numeric: true })),
    }));
}

export function paletteCatalogue(input: CatalogueInput): PaletteCatalogue {
  const library = input.library.filter((e) => !kHiddenLibraryFiles.has(e.filename ?? '')).map((e) => libraryItem(e, input.libraryLabel));
  const { text } = input;
  return {
    system: libraryGroups(library, text),
    favorites: [],
    custom: userGroups(input.userGraphics, text),
  };
}

const matches = (item: PaletteItem, text: string) => {
  const q = text.toLowerCase();
  const own = item.kind === 'image' ? item.name : item.id;
  return item.label.toLowerCase().includes(q) || own.toLowerCase().includes(q);
};

// The search: an item matches by label or id (library: name), ignoring case; a group whose label
// matches shows everything; a group left without items is hidden.
export function searchGroups(groups: readonly PaletteGroup[], text: string): PaletteGroup[] {
  const q = text.trim();
  if (q === '') return [...groups];
  const out: PaletteGroup[] = [];
  for (const group of groups) {
    if (group.label.toLowerCase().includes(q.toLowerCase())) {
      out.push(group);
      continue;
    }
    const items = group.items.filter((item) => matches(item, q));
    const sub = group.groups ? searchGroups(group.groups, q) : undefined;
    if (items.length > 0 || (sub && sub.length > 0)) out.push({ ...group, items, ...(sub ? { groups: sub } : {}) });
  }
  return out;
}
