// The optional modules of the settings dialog: the setting each switch flips and the toast each
// direction shows (message key, then detail key). The assistant shows none.
import type { SettingsStore } from '../../../settings/useSettingsStore';

export type ModuleSetting = 'isBemsEnabled' | 'isAiEnabled' | 'isAiAssistantEnabled' | 'isMaintenanceWidgetEnabled' | 'isPsychrometricEnabled';
type Toggle = 'toggleBemsModule' | 'toggleAiModule' | 'toggleAiAssistantModule' | 'toggleMaintenanceWidget' | 'togglePsychrometricModule';

export interface ModuleToast {
  type: 'success' | 'info';
  message: string;
  detail: string;
}

export interface ModuleRow {
  setting: ModuleSetting;
  toggle: Toggle;
  label: string;
  note: string;
  on?: ModuleToast;
  off?: ModuleToast;
  help?: boolean;
}

const toasts = (name: string): Pick<ModuleRow, 'on' | 'off'> => ({
  on: { type: 'success', message: `sys.mod.${name}On`, detail: `sys.mod.${name}OnDetail` },
  off: { type: 'info', message: `sys.mod.${name}Off`, detail: `sys.mod.${name}OffDetail` },
});

export const kModuleRows: readonly ModuleRow[] = [
  { setting: 'isBemsEnabled', toggle: 'toggleBemsModule', label: 'sys.mod.bems', note: 'sys.mod.bemsNote', ...toasts('bems') },
  { setting: 'isAiEnabled', toggle: 'toggleAiModule', label: 'sys.mod.ai', note: 'sys.mod.aiNote', help: true, ...toasts('ai') },
  { setting: 'isAiAssistantEnabled', toggle: 'toggleAiAssistantModule', label: 'sys.mod.assistant', note: 'sys.mod.assistantNote' },
  { setting: 'isMaintenanceWidgetEnabled', toggle: 'toggleMaintenanceWidget', label: 'sys.mod.maintenance', note: 'sys.mod.maintenanceNote', ...toasts('maintenance') },
  { setting: 'isPsychrometricEnabled', toggle: 'togglePsychrometricModule', label: 'sys.mod.psychrometric', note: 'sys.mod.psychrometricNote', ...toasts('psychrometric') },
];

// Flips the module and says which toast follows (by the state it is turned to).
export function toggleModule(settings: SettingsStore, row: ModuleRow): ModuleToast | undefined {
  const turningOn = !settings[row.setting];
  settings[row.toggle]();
  return turningOn ? row.on : row.off;
}
