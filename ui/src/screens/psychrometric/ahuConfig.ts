// The air-handling units the chart can show and the tag ids of their points, kept in local
// storage and in the configuration store.
export const kPsychrometricConfigKey = 'tavrix_psychrometric_chart_config';
export const kPsychrometricConfigField = 'psychrometricConfig';
export const kDefaultAhuId = 'AHU_10F';

export const kTagFields = ['oaTemp', 'oaHum', 'raTemp', 'raHum', 'saTemp', 'saHum', 'damper', 'airflow', 'maTemp', 'maHum'] as const;
export type TagField = (typeof kTagFields)[number];

export interface AhuUnit {
  name: string;
  oaTemp: string;
  oaHum: string;
  raTemp: string;
  raHum: string;
  saTemp: string;
  saHum: string;
  damper: string;
  airflow: string;
  maTemp?: string;
  maHum?: string;
}

export type AhuConfig = Record<string, AhuUnit>;

// The point name each field carries in the tag ids the rule gives.
export const kFieldKeys: Readonly<Record<TagField, string>> = {
  oaTemp: 'OA_Temp',
  oaHum: 'OA_Hum',
  raTemp: 'RA_Temp',
  raHum: 'RA_Hum',
  saTemp: 'SA_Temp',
  saHum: 'SA_Hum',
  damper: 'OA_Damper',
  airflow: 'Airflow',
  maTemp: 'MA_Temp',
  maHum: 'MA_Hum',
};

export function ruleTagIds(id: string, withMixedAir: boolean): Omit<AhuUnit, 'name'> {
  const ids = {} as Record<TagField, string>;
  for (const field of kTagFields) {
    if (!withMixedAir && (field === 'maTemp' || field === 'maHum')) continue;
    ids[field] = `${id}.${kFieldKeys[field]}`;
  }
  return ids as Omit<AhuUnit, 'name'>;
}

export function defaultAhuConfig(): AhuConfig {
  const config: AhuConfig = {};
  for (let floor = 1; floor <= 10; floor++) config[`AHU_${floor}F`] = { name: `${floor}F 공조기`, ...ruleTagIds(`AHU_${floor}F`, false) };
  config.AHU_B1 = { name: 'B1 공조기', ...ruleTagIds('AHU_B1', false) };
  return config;
}

// A stored configuration is used only when it is an object of units; anything else falls back to
// the default, so a damaged store never empties the unit list.
export function parseAhuConfig(value: unknown): AhuConfig | null {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return null;
  const config: AhuConfig = {};
  for (const [id, raw] of Object.entries(value as Record<string, unknown>)) {
    if (!raw || typeof raw !== 'object' || Array.isArray(raw)) continue;
    const record = raw as Record<string, unknown>;
    const unit: Record<string, string> = { name: typeof record.name === 'string' && record.name !== '' ? record.name : id };
    for (const field of kTagFields) {
      const tag = record[field];
      if (typeof tag === 'string') unit[field] = tag;
      else if (field !== 'maTemp' && field !== 'maHum') unit[field] = '';
    }
    config[id] = unit as unknown as AhuUnit;
  }
  return Object.keys(config).length > 0 ? config : null;
}

export function readStoredConfig(text: string | null): AhuConfig {
  if (text) {
    try {
      const parsed = parseAhuConfig(JSON.parse(text));
      if (parsed) return parsed;
    } catch {
      // an unreadable copy is replaced by the default
    }
  }
  return defaultAhuConfig();
}

// The unit in the address when the configuration has it, else the first.
export function selectedAhu(config: AhuConfig, requested: string | null): string {
  const id = requested ?? kDefaultAhuId;
  if (Object.hasOwn(config, id)) return id;
  return Object.keys(config)[0] ?? kDefaultAhuId;
}

export type AddUnitResult = { config: AhuConfig; id: string } | { error: 'required' | 'exists' };

export function addUnit(config: AhuConfig, rawId: string, rawName: string): AddUnitResult {
  const id = rawId.trim().toUpperCase();
  if (id === '') return { error: 'required' };
  if (Object.hasOwn(config, id)) return { error: 'exists' };
  const name = rawName.trim() || id;
  return { config: { ...config, [id]: { name, ...ruleTagIds(id, true) } }, id };
}

export function removeUnit(config: AhuConfig, id: string): AhuConfig {
  const next = { ...config };
  delete next[id];
  return next;
}

// The tag ids offered by the dialog: each tag's id, else its key, else its map key.
export function tagIdsOfAnswer(answer: unknown): string[] {
  const ids = new Set<string>();
  const visit = (records: unknown) => {
    if (!records || typeof records !== 'object') return;
    for (const [mapKey, record] of Object.entries(records as Record<string, unknown>)) {
      if (!record || typeof record !== 'object') continue;
      const r = record as Record<string, unknown>;
      const id = typeof r.id === 'string' && r.id !== '' ? r.id : typeof r.key === 'string' && r.key !== '' ? r.key : mapKey;
      ids.add(id);
    }
  };
  if (answer && typeof answer === 'object') {
    for (const group of Object.values(answer as Record<string, unknown>)) visit(group);
  }
  return [...ids].sort();
}
