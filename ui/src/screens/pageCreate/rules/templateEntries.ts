// The cards of the creation dialog: the built-in entries, the entries made from the shipped
// templates, their categories and the order in which they are shown.
import { iconForName, kDefaultPageIcon } from './pageIcons';
import type { PageComponent, PageTemplateEntry, TemplateCanvasSettings, TemplateCard, TemplateObject } from './types';

export const kEmptyEntryId = 'empty';
export const kPluginEntryId = 'external_plugin';

export const kCategoryBasic = '기본';
export const kCategoryMain = '메인화면';
export const kCategoryMechanical = '기계설비';
export const kCategoryLighting = '조명제어';
export const kCategoryPower = '전력설비';
export const kCategoryPlugin = '플러그인';
export const kCategoryOther = '기타';

// Shown even while empty, in this order; other categories follow alphabetically.
export const kCategoryOrder = [kCategoryBasic, kCategoryMain, kCategoryMechanical, kCategoryLighting, kCategoryPower, kCategoryPlugin];

function builtIn(id: string, category: string, labelKey: string, components: PageComponent[] = []): PageTemplateEntry {
  return { id, category, labelKey, isDynamic: false, icon: kDefaultPageIcon, components };
}

function native(id: string, labelKey: string, rootId: string, type: string): PageTemplateEntry {
  return builtIn(id, kCategoryMain, labelKey, [{ id: rootId, type }]);
}

export const kBuiltInEntries: readonly PageTemplateEntry[] = [
  builtIn(kEmptyEntryId, kCategoryBasic, 'page.emptyPage'),
  native('future_hologram', 'pageCreate.builtin.future_hologram', 'cyber_native_root', '_native_cyber'),
  native('cyber_matrix', 'pageCreate.builtin.cyber_matrix', 'cyber_matrix_root', '_native_matrix'),
  native('sf_dystopia_city', 'pageCreate.builtin.sf_dystopia_city', 'dy_city_root', '_native_dystopia_city'),
  native('sf_smart_building', 'pageCreate.builtin.sf_smart_building', 'smart_building_root', '_native_smart_building'),
  native('sf_building_twin', 'pageCreate.builtin.sf_building_twin', 'building_twin_root', '_native_building_twin'),
  native('sf_data_core', 'pageCreate.builtin.sf_data_core', 'data_core_root', '_native_data_core'),
  native('sf_apartment', 'pageCreate.builtin.sf_apartment', 'apt_core_root', '_native_apartment'),
  native('sf_smart_factory', 'pageCreate.builtin.sf_smart_factory', 'smart_factory_root', '_native_smart_factory'),
  native('sf_tactical_console', 'pageCreate.builtin.sf_tactical_console', 'tactical_console_root', '_native_tactical_console'),
  builtIn(kPluginEntryId, kCategoryPlugin, 'pageCreate.builtin.external_plugin', [{ id: 'plugin_root', type: '_plugin_iframe' }]),
];

export function withoutSgx(filename: string): string {
  return filename.replace(/\.sgx$/i, '');
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

function isObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

const kFolderCategories: Record<string, string> = {
  'main-page': kCategoryMain,
  'mechanic-page': kCategoryMechanical,
  'energy-page': kCategoryPower,
  // The folder name as some installations spell it.
  'energe-page': kCategoryPower,
  'lighting-page': kCategoryLighting,
};

function categoryByName(name: string): string {
  if (['종합', '메인', '관제', '대시보드'].some((word) => name.includes(word))) return kCategoryMain;
  if (['전력', '에너지'].some((word) => name.includes(word))) return kCategoryPower;
  if (['조명', '전등'].some((word) => name.includes(word))) return kCategoryLighting;
  return kCategoryMechanical;
}

// One card from one template object; the label is the file name without ".sgx".
export function dynamicEntry(template: TemplateObject): PageTemplateEntry {
  const filename = text(template.filename);
  const label = filename !== '' ? withoutSgx(filename) : text(template.name);
  const name = (text(template.name) || filename).toLowerCase();
  const folder = text(template.folderCategory);
  const category = folder !== '' ? (kFolderCategories[folder] ?? folder) : categoryByName(name);
  const entry: PageTemplateEntry = {
    id: 'dyn_' + filename,
    category,
    labelKey: label,
    isDynamic: true,
    icon: category === kCategoryMain ? kDefaultPageIcon : iconForName(name),
    components: Array.isArray(template.components) ? (template.components as PageComponent[]) : [],
  };
  if (isObject(template.canvasSettings)) entry.canvasSettings = template.canvasSettings as TemplateCanvasSettings;
  return entry;
}

function normalLabel(label: string): string {
  return label.replace(/[\s_]/g, '');
}

// Cards of every template object: first of an id kept, those named like a built-in card dropped,
// the main-page cards first and each part by label.
export function dynamicEntries(templates: readonly unknown[], builtInLabels: readonly string[]): PageTemplateEntry[] {
  const taken = new Set(builtInLabels.map(normalLabel));
  const seen = new Set<string>();
  const entries: PageTemplateEntry[] = [];
  for (const template of templates) {
    if (!isObject(template)) continue;
    const entry = dynamicEntry(template);
    if (seen.has(entry.id)) continue;
    seen.add(entry.id);
    if (taken.has(normalLabel(entry.labelKey))) continue;
    entries.push(entry);
  }
  const mainFirst = (entry: PageTemplateEntry) => (entry.category === kCategoryMain ? 0 : 1);
  return entries.sort((a, b) => mainFirst(a) - mainFirst(b) || a.labelKey.localeCompare(b.labelKey));
}

// The dictionary key of a category's title; categories named by a template folder show as named.
const kCategoryKeys: Record<string, string> = {
  [kCategoryBasic]: 'pageCreate.cat.basic',
  [kCategoryMain]: 'pageCreate.cat.main',
  [kCategoryMechanical]: 'pageCreate.cat.mechanical',
  [kCategoryLighting]: 'pageCreate.cat.lighting',
  [kCategoryPower]: 'pageCreate.cat.power',
  [kCategoryPlugin]: 'pageCreate.cat.plugin',
  [kCategoryOther]: 'pageCreate.cat.other',
};

export function categoryTitle(category: string, t: (key: string) => string): string {
  const key = kCategoryKeys[category];
  return key ? t(key) : category;
}

export function categoryOf(entry: { category?: string }): string {
  return entry.category || kCategoryOther;
}

// The fixed categories in their order, then every other category present, alphabetically.
export function orderedCategories(cards: readonly { category?: string }[]): string[] {
  const others = [...new Set(cards.map(categoryOf))].filter((c) => !kCategoryOrder.includes(c)).sort((a, b) => a.localeCompare(b));
  return [...kCategoryOrder, ...others];
}

export interface MechanicalGroup {
  titleKey: string;
  labels: readonly string[] | null;
}

// Sub-titles of the mechanical cards, by card label; the last group takes the rest.
export const kMechanicalGroups: readonly MechanicalGroup[] = [
  { titleKey: 'pageCreate.group.hvac', labels: ['공조기', '공조기상세', '급기&배기', '외조기'] },
  { titleKey: 'pageCreate.group.heat', labels: ['냉난방 공조 시스템', '냉동기냉각탑', '난방', '급탕', '난방급탕', '단일난방', '단일급탕'] },
  { titleKey: 'pageCreate.group.plumbing', labels: ['배수펌프', '수조설비'] },
  { titleKey: 'pageCreate.group.other', labels: null },
];

export function mechanicalGroupOf(label: string): MechanicalGroup {
  return kMechanicalGroups.find((group) => group.labels?.includes(label)) ?? kMechanicalGroups[kMechanicalGroups.length - 1]!;
}

// Non-empty groups in order.
export function groupMechanical<T extends { label: string }>(cards: readonly T[]): Array<{ group: MechanicalGroup; cards: T[] }> {
  return kMechanicalGroups
    .map((group) => ({ group, cards: cards.filter((card) => mechanicalGroupOf(card.label) === group) }))
    .filter((part) => part.cards.length > 0);
}

// A card matches the trimmed query by its label, or, among the mechanical cards, by the title of
// its sub-group. An empty query matches everything.
export function cardMatches(card: TemplateCard, query: string, groupTitle: (key: string) => string): boolean {
  const q = query.trim().toLowerCase();
  if (q === '') return true;
  if (card.label.toLowerCase().includes(q)) return true;
  return categoryOf(card) === kCategoryMechanical && groupTitle(mechanicalGroupOf(card.label).titleKey).toLowerCase().includes(q);
}
