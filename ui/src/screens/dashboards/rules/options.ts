// The texts a dashboard shows: the component's option, or the default when the option is empty.
import { optionKeys } from '../../../canvas/model/nativeDashboards';
import type { DashboardType } from '../../../canvas/model/dashboardSelection';

// Defaults the property editor shows no placeholder for (the section and corporation names are
// of our own invention).
const kOwnDefaults: Readonly<Partial<Record<DashboardType, Record<string, string>>>> = {
  _native_cyber: { subTitle: 'SECTION 7 // NEURAL DEFENSE DIVISION' },
  _native_dystopia_city: { mainTitle: 'HALCYRA MEGACORP' },
  _native_data_core: { subTitle: '아프리카 연방 대통령 전용 연회장' },
  _native_smart_factory: { mainTitle: 'Factory' },
};

export function optionsOf(component: { options?: unknown }): Record<string, unknown> {
  return component.options && typeof component.options === 'object' ? (component.options as Record<string, unknown>) : {};
}

const filled = (value: unknown): value is string | number => (typeof value === 'string' && value !== '') || typeof value === 'number';

// Every option key of the type with the text it shows.
export function dashboardTexts(type: DashboardType, options: Record<string, unknown>): Record<string, string> {
  const texts: Record<string, string> = {};
  for (const key of optionKeys(type, options)) {
    const value = options[key.key];
    texts[key.key] = filled(value) ? String(value) : (kOwnDefaults[type]?.[key.key] ?? key.shown ?? '');
  }
  return texts;
}
