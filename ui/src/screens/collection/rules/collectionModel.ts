// Collection models as the editor creates and changes them: defaults, the built-in model of a
// project without models, selection, write-back, the old-folder migration, the custom interval
// and unit choices, the tag choice and the save conditions. Records keep the keys they came with.

export type CollectionModel = Record<string, unknown> & {
  id?: string;
  name?: string;
  method?: string;
  interval?: string;
  tags?: string[];
  unit?: string;
  savePath?: string;
  saveMethod?: string;
  retentionDays?: number;
  retentionMB?: number;
};

// The history folder as this platform writes it (the back end runs on Linux).
export const kBrowserBaseFolder = 'Documents/Tavrix/history';
export const kBuiltInId = 'demo_hist';
export const kBuiltInName = '기본 수집 모델';
export const kNewModelPrefix = '새 수집 모델';
export const kLoadedModelName = '불러온 수집 모델';
export const kFixedIntervals = ['5분', '10분', '15분', '30분', '1시간', '1일'] as const;
export const kUnits = ['%', '℃', 'mm', '㎥', 'ppm', 'V', 'A', 'kW', 'kWh', 'bar'] as const;
export const kSaveMethods = ['오래된 파일 삭제', '백업 후 삭제', '용량 초과 시 멈춤'] as const;
// The select's value for a number of seconds or a free unit.
export const kCustom = '직접입력';
// What the unit field holds while its free input is still empty; it is no unit.
export const kUnitMarker = '직접입력_temp';

// Base folder + name, with the separator the base folder already uses ("/" unless it is a
// Windows path kept from an older project).
export function joinPath(base: string, name: string): string {
  const separator = base.includes('\\') && !base.includes('/') ? '\\' : '/';
  return base.endsWith(separator) ? base + name : base + separator + name;
}

// The desktop's base: the product's Documents folder the shell names, + "history".
export function baseFolder(productFolder: string | null | undefined): string {
  return productFolder ? joinPath(productFolder, 'history') : kBrowserBaseFolder;
}

function defaults(base: string, name: string): CollectionModel {
  return {
    name,
    method: 'INTERVAL',
    interval: '15분',
    tags: [],
    unit: '',
    savePath: joinPath(base, name),
    saveMethod: '오래된 파일 삭제',
    retentionDays: 30,
    retentionMB: 1000,
  };
}

export function builtInModel(base: string): CollectionModel {
  return { id: kBuiltInId, ...defaults(base, kBuiltInName) };
}

export function newModel(count: number, nowMs: number, base: string): CollectionModel {
  return { id: `coll_${nowMs}`, ...defaults(base, `${kNewModelPrefix} ${count + 1}`) };
}

// A chosen folder as a model: named after its last segment, saving into the folder itself.
export function loadedModel(folder: string, nowMs: number, base: string): CollectionModel {
  const segment = folder.split(/[\\/]/).filter((s) => s !== '').pop() ?? '';
  const name = segment || kLoadedModelName;
  return { ...defaults(base, name), id: `coll_${nowMs}`, savePath: folder };
}

// A model is known by its id, or by its name when it has none.
export function modelKey(model: CollectionModel): string {
  return String(model.id ?? model.name ?? '');
}

export interface Selection {
  // The key of the list entry; null for the built-in model, which has none.
  key: string | null;
  model: CollectionModel;
}

export function selectModel(list: readonly CollectionModel[], key: string | null, base: string): Selection {
  const found = key === null ? undefined : list.find((m) => modelKey(m) === key);
  const model = found ?? list[0];
  if (!model) return { key: null, model: builtInModel(base) };
  return { key: modelKey(model), model };
}

// The form back into its list entry; nothing when it has none.
export function writeBack(list: readonly CollectionModel[], key: string | null, form: CollectionModel): CollectionModel[] {
  if (key === null || !list.some((m) => modelKey(m) === key)) return [...list];
  return list.map((m) => (modelKey(m) === key ? { ...form } : m));
}

const kOldFolders = /AppData([\\/])Roaming\1Tavrix\1logs|Documents([\\/])Tavrix\2logs/gi;

export function migratePaths(list: readonly CollectionModel[]): { list: CollectionModel[]; changed: boolean } {
  let changed = false;
  const out = list.map((m) => {
    if (typeof m.savePath !== 'string') return m;
    // The history folder in the separator the stored path uses.
    const moved = m.savePath.replace(kOldFolders, (_all, a?: string, b?: string) => ['Documents', 'Tavrix', 'history'].join(a ?? b ?? '/'));
    if (moved === m.savePath) return m;
    changed = true;
    return { ...m, savePath: moved };
  });
  return { list: out, changed };
}

export function isFixedInterval(interval: string | undefined): boolean {
  return (kFixedIntervals as readonly string[]).includes(interval ?? '');
}

// The select shows a fixed text, or "직접입력" for seconds.
export function intervalChoice(interval: string | undefined): string {
  return isFixedInterval(interval) ? interval! : kCustom;
}

export function unitChoice(unit: string | undefined): string {
  if (!unit) return '';
  return (kUnits as readonly string[]).includes(unit) ? unit : kCustom;
}

// The unit the trend and report screens show: the marker is none.
export function displayUnit(unit: unknown): string {
  return typeof unit === 'string' && unit !== kUnitMarker ? unit : '';
}

export function renamesToTag(name: string | undefined): boolean {
  return name === kBuiltInName || (name ?? '').startsWith(kNewModelPrefix);
}

export function withName(form: CollectionModel, name: string, base: string): CollectionModel {
  return { ...form, name, savePath: joinPath(base, name) };
}

// The chosen tag replaces the list; a model still under a default name takes the tag's name.
export function withTag(form: CollectionModel, tagId: string, tagName: string, base: string): CollectionModel {
  const next = { ...form, tags: [tagId] };
  return renamesToTag(form.name) ? withName(next, tagName || tagId, base) : next;
}

const filled = (value: unknown) => typeof value === 'string' && value.trim() !== '';

export function canSave(form: CollectionModel): boolean {
  if (!filled(form.name) || !filled(form.savePath) || !filled(form.method)) return false;
  if (form.method === 'INTERVAL' && !filled(form.interval)) return false;
  if (!filled(form.unit) || form.unit === kUnitMarker) return false;
  return Array.isArray(form.tags) && form.tags.length > 0;
}

// The list after a save: the selected entry replaced; the built-in model, which has no entry yet,
// becomes the list's first (a save that kept nothing would lose what the form holds).
export function saveModel(list: readonly CollectionModel[], key: string | null, form: CollectionModel): CollectionModel[] | null {
  if (!canSave(form)) return null;
  if (key === null || !list.some((m) => modelKey(m) === key)) return [...list, { ...form }];
  return writeBack(list, key, form);
}

export function deleteModel(list: readonly CollectionModel[], key: string): CollectionModel[] {
  return list.filter((m) => modelKey(m) !== key);
}

// The name under which a tag id is listed in the polled tags; the id when not found.
export function tagNameOf(tags: Readonly<Record<string, Readonly<Record<string, unknown>>>> | undefined, id: string): string {
  for (const records of Object.values(tags ?? {})) {
    if (!records || typeof records !== 'object') continue;
    for (const [member, record] of Object.entries(records)) {
      const r = record as Record<string, unknown> | null;
      if (!r || typeof r !== 'object') continue;
      if ((r.id ?? r.key ?? member) === id && typeof r.name === 'string' && r.name !== '') return r.name;
    }
  }
  return id;
}
