// The counts of the tag statistics view.

export interface TagStatistics {
  total: number;
  real: number;
  virtual: number;
  analog: number;
  digital: number;
  text: number;
  groups: number;
  analogAlarms: number;
  digitalAlarms: number;
  collections: number;
}

const kVirtual = new Set(['AD', 'BD', 'BV', 'SV', 'VA', 'VD', 'AV']);
const kAnalog = new Set(['AI', 'AO', 'AD', 'AV', 'VA']);
const kDigital = new Set(['BI', 'BO', 'BD', 'BV', 'DI', 'DO', 'VD', 'DV']);
const kAnalogAlarmTypes = new Set(['AI', 'AO', 'AV', 'AD', 'VA']);

function isObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// answer: the tag list reply (its data object, or the reply itself); alarms: the alarm rules;
// models: the collection models.
export function tagStatistics(answer: unknown, alarms: readonly unknown[] = [], models: readonly unknown[] = []): TagStatistics {
  const stats: TagStatistics = { total: 0, real: 0, virtual: 0, analog: 0, digital: 0, text: 0, groups: 0, analogAlarms: 0, digitalAlarms: 0, collections: models.length };
  const source = isObject(answer) && isObject(answer.data) ? answer.data : answer;
  if (isObject(source)) {
    for (const [group, tags] of Object.entries(source)) {
      if (!isObject(tags)) continue;
      stats.groups++;
      for (const tag of Object.values(tags)) {
        stats.total++;
        const type = isObject(tag) && typeof tag.type === 'string' && tag.type !== '' ? tag.type : group;
        const kind = type.toUpperCase();
        if (kVirtual.has(kind)) stats.virtual++;
        else stats.real++;
        if (kAnalog.has(kind)) stats.analog++;
        else if (kDigital.has(kind)) stats.digital++;
        if (kind.includes('SV') || kind.includes('STRING')) stats.text++;
      }
    }
  }
  for (const rule of alarms) {
    const type = isObject(rule) && typeof rule.type === 'string' ? rule.type.toUpperCase() : '';
    if (kAnalogAlarmTypes.has(type)) stats.analogAlarms++;
    else stats.digitalAlarms++;
  }
  return stats;
}
