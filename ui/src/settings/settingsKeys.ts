// Every preference of the settings store: its local-storage key, its default and how the stored
// text reads back. Booleans are stored as "true" / "false".

export type SettingKind = 'text' | 'bool' | 'boolDefaultOn' | 'decimal' | 'integer' | 'pageList';

export const kSettings = {
  globalTheme: { key: 'scada_theme', kind: 'text', fallback: 'light' },
  globalFont: { key: 'scada_font', kind: 'text', fallback: 'Inter' },
  globalShowCoords: { key: 'scada_show_coords', kind: 'boolDefaultOn', fallback: true },
  isBemsEnabled: { key: 'scada_bems_enabled', kind: 'bool', fallback: false },
  isAiEnabled: { key: 'scada_ai_enabled', kind: 'bool', fallback: false },
  isPsychrometricEnabled: { key: 'scada_psychrometric_enabled', kind: 'bool', fallback: false },
  isAiAssistantEnabled: { key: 'scada_ai_assistant_enabled', kind: 'bool', fallback: false },
  isMaintenanceWidgetEnabled: { key: 'scada_maintenance_widget_enabled', kind: 'bool', fallback: false },
  isTouchMode: { key: 'scada_touch_mode', kind: 'bool', fallback: false },
  isOperationMode: { key: 'scada_operation_mode', kind: 'bool', fallback: false },
  autoRefreshHours: { key: 'scada_auto_refresh_hours', kind: 'decimal', fallback: 0 },
  autoRefreshTime: { key: 'scada_auto_refresh_time', kind: 'text', fallback: '' },
  isAutoRotateEnabled: { key: 'scada_auto_rotate_enabled', kind: 'bool', fallback: false },
  autoRotateIdleMinutes: { key: 'scada_auto_rotate_idle', kind: 'integer', fallback: 10 },
  autoRotateIntervalSeconds: { key: 'scada_auto_rotate_interval', kind: 'integer', fallback: 60 },
  autoRotateTargetPages: { key: 'scada_auto_rotate_targets', kind: 'pageList', fallback: [] as string[] },
  pageTransition: { key: 'scada_page_transition', kind: 'text', fallback: 'none' },
} as const satisfies Record<string, { key: string; kind: SettingKind; fallback: unknown }>;

export type SettingName = keyof typeof kSettings;
export type Settings = {
  globalTheme: string;
  globalFont: string;
  globalShowCoords: boolean;
  isBemsEnabled: boolean;
  isAiEnabled: boolean;
  isPsychrometricEnabled: boolean;
  isAiAssistantEnabled: boolean;
  isMaintenanceWidgetEnabled: boolean;
  isTouchMode: boolean;
  isOperationMode: boolean;
  autoRefreshHours: number;
  autoRefreshTime: string;
  isAutoRotateEnabled: boolean;
  autoRotateIdleMinutes: number;
  autoRotateIntervalSeconds: number;
  autoRotateTargetPages: string[];
  pageTransition: string;
};

export function readSetting(kind: SettingKind, stored: string | null, fallback: unknown): unknown {
  if (stored === null) return fallback;
  switch (kind) {
    case 'text':
      return stored;
    case 'bool':
      return stored === 'true';
    case 'boolDefaultOn':
      return stored !== 'false';
    case 'decimal': {
      const n = Number.parseFloat(stored);
      return Number.isNaN(n) ? fallback : n;
    }
    case 'integer': {
      const n = Number.parseInt(stored, 10);
      return Number.isNaN(n) ? fallback : n;
    }
    case 'pageList':
      try {
        const list = JSON.parse(stored) as unknown;
        return Array.isArray(list) ? list : [];
      } catch {
        return [];
      }
  }
}

export function writeSetting(kind: SettingKind, value: unknown): string {
  if (kind === 'pageList') return JSON.stringify(value);
  return String(value);
}

export function readAllSettings(read: (key: string) => string | null): Settings {
  const out: Record<string, unknown> = {};
  for (const [name, setting] of Object.entries(kSettings)) out[name] = readSetting(setting.kind, read(setting.key), setting.fallback);
  return out as Settings;
}

// The configuration keys the front end keeps in the project's `configs` table.
export const kConfigKeys = [
  'ui_commType',
  'commType',
  'tcpConfig',
  'rtuConfig',
  'bacnetIpConfig',
  'bacnetMstpConfig',
  'restapiConfig',
  'lonworksConfig',
  's7Config',
  'historyModels',
  'reportModels',
  'isOperationMode',
  'autoRefreshHours',
  'autoRefreshTime',
  'isAutoRotateEnabled',
  'autoRotateIdleMinutes',
  'autoRotateIntervalSeconds',
  'autoRotateTargetPages',
] as const;

// The preferences that travel with the project, copied from its configuration at login.
export const kProjectSyncedSettings = [
  'autoRefreshHours',
  'autoRefreshTime',
  'isAutoRotateEnabled',
  'autoRotateIdleMinutes',
  'autoRotateIntervalSeconds',
  'autoRotateTargetPages',
] as const satisfies readonly SettingName[];

export const kFontChoices: ReadonlyArray<{ value: string; label: string }> = [
  { value: 'Inter', label: 'Inter' },
  { value: '-apple-system, BlinkMacSystemFont, "SF Pro Display"', label: 'SF Pro (Apple)' },
  { value: 'Roboto', label: 'Roboto' },
  { value: '"Noto Sans KR"', label: 'Noto Sans KR' },
  { value: '"Malgun Gothic"', label: '맑은 고딕' },
  { value: '"Apple SD Gothic Neo"', label: 'Apple SD 고딕' },
  { value: 'Gulim', label: '굴림' },
  { value: 'Gungseo', label: '궁서' },
  { value: '"Nanum Gothic"', label: '나눔고딕' },
  { value: 'monospace', label: 'Monospace' },
];

export const kPageTransitions = ['cyber-page-transition', 'cyber-slide-transition', 'cyber-matrix-transition', 'none'] as const;
