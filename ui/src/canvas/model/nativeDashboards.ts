// The option keys of the native dashboards, as the dashboards read them, with the texts they show
// when a key is empty.
export type OptionKind = 'text' | 'image' | 'count' | 'page';

export interface OptionKey {
  key: string;
  kind: OptionKind;
  // Shown as the placeholder: what the dashboard shows for an empty key.
  shown?: string;
}

const text = (key: string, shown?: string): OptionKey => ({ key, kind: 'text', shown });

export const kSmartBuildingNavSlots = 6;

const kKeys: Readonly<Record<string, readonly OptionKey[]>> = {
  _native_cyber: [
    text('mainTitle', '기계설비 통합 관제 OS'),
    text('subTitle'),
    text('panel1Title', '신경망 통합 진단'),
    text('loadLabel', '대뇌 시스템 부하'),
    text('memLabel', '메모리 버퍼 용량'),
    text('syncLabel', '네트워크 동기화율'),
    text('panel2Title', '외부 그리드 인터페이스'),
    text('threatTitle', '보안 위협 수준'),
    text('threatStatus', '경계 단계 (ELEVATED)'),
    text('btnText', '시스템 다이브 시작'),
  ],
  _native_matrix: [
    text('mainTitle', 'SCADA MATRIX CONTROL'),
    text('systemStatus', 'ALL SYSTEMS NOMINAL'),
    text('leftPanelTitle', 'ENVIRONMENT METRICS'),
    text('rightPanelTitle', 'EQUIPMENT STATUS'),
    text('centerCoreLabel', 'FACILITY CORE'),
    text('bottomTickerLabel', 'LIVE EVENT LOG'),
  ],
  _native_dystopia_city: [
    text('mainTitle'),
    text('subTitle', 'SECTOR 4 - QUARANTINE ZONE'),
    text('leftPanelTitle', 'ATMOSPHERE'),
    text('rightPanelTitle', 'TARGET LOCK'),
    text('data1Label', 'RAD LEVEL'),
    text('data2Label', 'WIND SPEED'),
    text('threatLevel', 'WARNING'),
  ],
  _native_smart_building: [
    text('mainTitle', 'SMART BUILDING DIGITAL TWIN'),
    { key: 'siteImage', kind: 'image' },
    { key: 'navCount', kind: 'count', shown: String(kSmartBuildingNavSlots) },
  ],
  _native_building_twin: [
    text('mainTitle', 'SMART BUILDING DIGITAL TWIN'),
    text('leftPanelTitle', 'DEVICE STATUS'),
    text('rightPanelTitle', 'ALARM OVERVIEW'),
    text('data1Label', 'NVR STATUS'),
    text('data2Label', 'CAMERA ONLINE'),
    text('threatLevel', '293'),
  ],
  _native_data_core: [text('mainTitle', '호텔 보안 네트워크 접속'), text('subTitle')],
  _native_apartment: [text('mainTitle', '스마트 아파트먼트 관제'), text('subTitle', '현장 모니터링 시스템')],
  _native_smart_factory: [
    text('mainTitle', 'Factory'),
    text('subTitle', 'SMART FACTORY BIGDATA SYSTEM'),
    text('nav1', '종합 모니터링'),
    text('nav2', '계획 현황'),
    text('nav3', '설비 현황'),
    text('nav4', '품질 현황'),
  ],
  _native_tactical_console: [text('mainTitle', 'MECHANIC READY'), text('subTitle', 'CYBERPUNK TACTICAL INTERFACE')],
  // Offered by the style tab only: no page of its own.
  _native_city_surveillance: [text('mainTitle', 'SPEED MONITORING SYSTEM'), text('activeText', 'ACTIVED')],
};

export const kPluginUrlKey: OptionKey = { key: 'url', kind: 'text' };

const countOf = (options: Record<string, unknown>) => {
  const n = Number(options.navCount);
  return Number.isInteger(n) && n >= 1 && n <= kSmartBuildingNavSlots ? n : kSmartBuildingNavSlots;
};

// The keys shown for a component: the smart-building hub's label and target pairs follow its count.
export function optionKeys(type: string, options: Record<string, unknown> = {}): OptionKey[] {
  if (type.startsWith('_plugin_iframe')) return [kPluginUrlKey];
  const keys = [...(kKeys[type] ?? [])];
  if (type === '_native_smart_building') {
    for (let n = 1; n <= countOf(options); n++) keys.push({ key: `nav${n}Label`, kind: 'text' }, { key: `nav${n}Target`, kind: 'page' });
  }
  return keys;
}

export const hasOptionKeys = (type: string) => type.startsWith('_plugin_iframe') || Object.hasOwn(kKeys, type);

// The component after one option changed: the plug-in frame keeps its address at the top level.
export function withOption<T extends { type: string; options?: unknown }>(component: T, key: string, value: unknown): T {
  if (component.type.startsWith('_plugin_iframe') && key === 'url') return { ...component, url: value };
  const options = component.options && typeof component.options === 'object' ? (component.options as Record<string, unknown>) : {};
  return { ...component, options: { ...options, [key]: value } };
}

export function optionValue(component: { type: string; options?: unknown; url?: unknown }, key: string): unknown {
  if (component.type.startsWith('_plugin_iframe') && key === 'url') return component.url;
  return component.options && typeof component.options === 'object' ? (component.options as Record<string, unknown>)[key] : undefined;
}
