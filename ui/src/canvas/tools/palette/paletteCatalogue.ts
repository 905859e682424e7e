// What the palette lists: the built-in groups of the component types (handed in by the
// application from the symbol vocabulary), the library symbols appended to them by category, the
// favourites from the usage statistics, the user graphics, and the floating form's picker.
import {
  baseName,
  kUncategorized,
  type BuiltinItem,
  type ImageItem,
  type PaletteGroup,
  type PaletteItem,
  type SymbolEntry,
  type UserGraphic,
} from './paletteItems';
import { frequentKeys, kNoUsage, recentKeys, type PaletteUsage } from './paletteUsage';

export type PaletteTab = 'system' | 'favorites' | 'custom';
export const kPaletteTabs: readonly PaletteTab[] = ['system', 'favorites', 'custom'];

export type PaletteGroupKey =
  | 'basic'
  | 'switch'
  | 'heat'
  | 'tank'
  | 'pump'
  | 'drainage'
  | 'chiller'
  | 'hvac'
  | 'hvacGraphic'
  | 'fan'
  | 'flowmeter'
  | 'lamp'
  | 'motor'
  | 'pipe'
  | 'controller'
  | 'building'
  | 'comprehensive'
  | 'webp'
  | 'advanced';

// The component types as the palette needs them; the canvas never reads the symbol table itself.
export interface PaletteVocabulary {
  // Built-in items of each group, in palette order.
  groupItems: Readonly<Partial<Record<PaletteGroupKey, readonly string[]>>>;
  // Dictionary key of the palette label of a type, or of a shipped library image's base name.
  labelKey: (typeOrName: string) => string;
}

export const kNoVocabulary: PaletteVocabulary = { groupItems: {}, labelKey: (name) => `symbol.${name}` };

interface GroupSpec {
  key: PaletteGroupKey;
  // Library categories appended, in this order.
  library?: readonly string[];
  // Where the library items go among the built-in ones (default: after them).
  libraryAt?: number;
  // Library base names never listed here.
  excluded?: readonly string[];
}

// Table order (the floating picker's order).
export const kGroupSpecs: readonly GroupSpec[] = [
  { key: 'basic' },
  { key: 'switch' },
  { key: 'heat', library: ['Boilers'], libraryAt: 3 },
  { key: 'tank', library: ['Tanks'] },
  { key: 'pump', library: ['Pumps'], excluded: ['advanced_pump'] },
  { key: 'drainage' },
  { key: 'chiller', library: ['Chillers'] },
  { key: 'hvac', library: ['HVAC', 'Valves', 'Sensors'] },
  { key: 'hvacGraphic' },
  { key: 'fan' },
  { key: 'flowmeter' },
  { key: 'lamp' },
  { key: 'motor' },
  { key: 'pipe', library: ['Pipes'], excluded: ['coupling', 'union', 'flange_blind', 'flange_slip_on', 'flange_weld_neck'] },
  { key: 'controller', library: ['Controllers'] },
  { key: 'building' },
  { key: 'comprehensive' },
  { key: 'webp', library: ['webp'] },
  { key: 'advanced' },
];

// The system tab: these in order, the equipment groups under one header.
const kSystemHead: readonly PaletteGroupKey[] = ['basic', 'lamp', 'switch'];
const kEquipment: readonly PaletteGroupKey[] = ['heat', 'chiller', 'tank', 'pump', 'drainage', 'hvac', 'hvacGraphic', 'fan', 'flowmeter', 'motor', 'webp'];
const kSystemTail: readonly PaletteGroupKey[] = ['pipe', 'controller', 'building', 'comprehensive', 'advanced'];
// Shown only when the library fills them.
const kLibraryOnly = new Set<string>(['webp', 'etc']);

// Pseudo-items open a menu of these instead of being placed.
export const kPseudoMembers: Readonly<Record<string, readonly string[]>> = {
  ShapeGroup: ['ShapeRect', 'RoundRect', 'ShapeCircle', 'ShapeEllipse'],
  Building3DGroup: ['Building3DBlue', 'Building3DPurple', 'Building3DGreen', 'Building3DRed', 'Building3DOrange', 'Building3DYellow', 'Building3DCyan', 'Building3DGray'],
};
export const kNeverFavourite: ReadonlySet<string> = new Set(['ShapeGroup', 'Building3DGroup', 'LampGroup']);
export const kRecentShown = 10;
export const kFrequentShown = 30;

// Drawn by built-in types of their own, so never offered as library images.
const kHiddenLibraryFiles = new Set(['cooling_tower_isometric.svg', 'absorption-chiller.svg']);

export interface CatalogueInput {
  library: readonly SymbolEntry[];
  userGraphics: readonly UserGraphic[];
  vocabulary: PaletteVocabulary;
  usage?: PaletteUsage;
  // Dictionary lookup (the key itself when it has no text).
  text: (key: string) => string;
}

export interface PickerChoice {
  key: string;
  label: string;
  items: PaletteItem[];
}

export type PaletteCatalogue = Record<PaletteTab, PaletteGroup[]> & { picker: PickerChoice[] };

export const kPickerAll = 'all';
export const kPickerUser = 'user';

type Label = (name: string) => string | undefined;

export function libraryItem(entry: SymbolEntry, label?: Label): ImageItem {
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

export function builtinItem(type: string, label: Label): BuiltinItem {
  const item: BuiltinItem = { kind: 'builtin', key: type, id: type, label: label(type) ?? type };
  const members = kPseudoMembers[type];
  if (members) item.members = members.map((m) => builtinItem(m, label));
  return item;
}

function byCategory(items: readonly ImageItem[]): Map<string, ImageItem[]> {
  const out = new Map<string, ImageItem[]>();
  for (const item of items) out.set(item.category, [...(out.get(item.category) ?? []), item]);
  return out;
}

// The groups of the table in table order, and "기타": "Uncategorized" first, then every category no
// group takes (the shipped "Others", the user's own sub-folders), so that none is unreachable.
function tableGroups(library: readonly ImageItem[], vocabulary: PaletteVocabulary, label: Label, text: (key: string) => string): PaletteGroup[] {
  const categories = byCategory(library);
  const taken = new Set(kGroupSpecs.flatMap((s) => s.library ?? []));
  const groups = kGroupSpecs.map((spec): PaletteGroup => {
    const builtins = (vocabulary.groupItems[spec.key] ?? []).map((type) => builtinItem(type, label));
    const excluded = new Set(spec.excluded ?? []);
    const images = (spec.library ?? []).flatMap((c) => categories.get(c) ?? []).filter((i) => !excluded.has(i.name));
    const at = spec.libraryAt ?? builtins.length;
    return { key: spec.key, label: text(`palette.group.${spec.key}`), items: [...builtins.slice(0, at), ...images, ...builtins.slice(at)] };
  });
  const others = [...categories].filter(([c]) => c !== kUncategorized && !taken.has(c)).flatMap(([, items]) => items);
  groups.push({ key: 'etc', label: text('palette.group.etc'), items: [...(categories.get(kUncategorized) ?? []), ...others] });
  return groups;
}

function systemTab(groups: readonly PaletteGroup[], text: (key: string) => string): PaletteGroup[] {
  const byKey = new Map(groups.map((g) => [g.key, g]));
  const shown = (keys: readonly string[]) => keys.map((k) => byKey.get(k)!).filter((g) => !kLibraryOnly.has(g.key) || g.items.length > 0);
  return [...shown(kSystemHead), { key: 'equipment', label: text('palette.group.equipment'), items: [], groups: shown(kEquipment) }, ...shown([...kSystemTail, 'etc'])];
}

// Every item once, first occurrence wins (built-in types by id, images by name).
function uniqueItems(groups: readonly PaletteGroup[]): PaletteItem[] {
  const seen = new Set<string>();
  const out: PaletteItem[] = [];
  for (const item of groups.flatMap((g) => g.items)) {
    const key = item.kind === 'image' ? `custom_${item.name}` : item.id;
    if (seen.has(key)) continue;
    seen.add(key);
    out.push(item);
  }
  return out;
}

// Keys of items no longer listed are left out, except a type with a palette label of its own (one
// placed from an older palette, or a menu member), which is offered as a built-in item.
function favouriteGroups(usage: PaletteUsage, known: readonly PaletteItem[], label: Label, text: (key: string) => string): PaletteGroup[] {
  const byKey = new Map<string, PaletteItem>();
  for (const item of known) {
    if (!byKey.has(item.key)) byKey.set(item.key, item);
    for (const m of (item.kind === 'builtin' && item.members) || []) if (!byKey.has(m.key)) byKey.set(m.key, m);
  }
  const resolve = (keys: string[], limit: number) =>
    keys
      .filter((k) => !kNeverFavourite.has(k))
      .map((k) => byKey.get(k) ?? (!k.startsWith('custom_') && label(k) !== undefined ? builtinItem(k, label) : undefined))
      .filter((i): i is PaletteItem => !!i)
      .slice(0, limit);
  const recent = resolve(recentKeys(usage), kRecentShown);
  const frequent = resolve(frequentKeys(usage), kFrequentShown);
  const groups: PaletteGroup[] = [];
  if (recent.length > 0) groups.push({ key: 'recent', label: text('palette.group.recent'), items: recent });
  if (frequent.length > 0) groups.push({ key: 'frequent', label: text('palette.group.frequent'), items: frequent });
  return groups;
}

// User graphics by category in name order; "Uncategorized" reads "기타 이미지".
function userGroups(items: readonly ImageItem[], text: (key: string) => string): PaletteGroup[] {
  return [...byCategory(items)]
    .sort(([a], [b]) => a.localeCompare(b))
    .map(([category, members]) => ({
      key: `user_${category}`,
      label: category === kUncategorized ? text('palette.group.otherImages') : category,
      items: [...members].sort((a, b) => a.name.localeCompare(b.name, undefined, { numeric: true })),
    }));
}

export function paletteCatalogue(input: CatalogueInput): PaletteCatalogue {
  const { text, vocabulary } = input;
  const label: Label = (name) => {
    const key = vocabulary.labelKey(name);
    const found = text(key);
    return found === key ? undefined : found;
  };
  const library = input.library.filter((e) => !kHiddenLibraryFiles.has(e.filename ?? '')).map((e) => libraryItem(e, label));
  const user = input.userGraphics.map(userGraphicItem);
  const table = tableGroups(library, vocabulary, label, text);
  const all = uniqueItems(table);
  const picker: PickerChoice[] = [
    { key: kPickerAll, label: text('palette.picker.all'), items: all },
    ...table.filter((g) => g.key !== 'etc').map((g) => ({ key: g.key, label: g.label, items: g.items })),
    { key: kPickerUser, label: text('palette.picker.user'), items: user },
  ];
  return {
    system: systemTab(table, text),
    favorites: favouriteGroups(input.usage ?? kNoUsage, [...all, ...user], label, text),
    custom: userGroups(user, text),
    picker,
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
