// A dashboard's live figures: tag T looked up by id in every type group; a missing tag shows the
// table's fallback, marked as not live.
import { findTag } from '../../../canvas/runtime/componentControl';
import type { NestedTags } from '../../../polling/tagValues';

export interface LiveFigure {
  text: string;
  live: boolean;
}

export function liveFigure(tags: NestedTags | undefined, tagId: string, fallback: string): LiveFigure {
  const value = findTag(tags, tagId)?.record.value;
  if (value === undefined || value === null || value === '') return { text: fallback, live: false };
  return { text: String(value), live: true };
}

// The live tags of each dashboard with their fallbacks.
export const kLiveTags = {
  _native_cyber: [
    { id: 'SYS_CPU_USAGE', unit: '%', fallback: '0.00' },
    { id: 'SYS_MEM_USAGE', unit: 'TB', fallback: '0.00' },
  ],
  _native_matrix: [
    { id: 'TOTAL_POWER', unit: 'kW', fallback: '4,821' },
    { id: 'AVG_TEMP', unit: '°C', fallback: '22.4' },
    { id: 'HUMIDITY', unit: '%', fallback: '45.2' },
    { id: 'PROD_YIELD', unit: '%', fallback: '98.7' },
    { id: 'ALARM_COUNT', unit: 'Warnings', fallback: '1' },
  ],
  _native_dystopia_city: [
    { id: 'RAD_LVL', unit: 'R/h', fallback: '482.1' },
    { id: 'WIND', unit: 'km/h', fallback: '84' },
  ],
  _native_tactical_console: [{ id: 'POWER_OUT', unit: 'kW', fallback: '3750' }],
} as const;
