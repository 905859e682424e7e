// The report table of the screen's second tab; the report screen owns it and the app fills it.
import { part } from '../../kit/part';
import type { NestedTags } from '../../polling/tagValues';
import type { ReportSettings, ReportSettingsView } from '../../settings/reportSettings';

export interface ReportPanelProps {
  historyModels: readonly unknown[];
  tags: NestedTags;
  settings: ReportSettingsView;
  onSettings: (change: Partial<ReportSettings>) => void;
  onManageModels?: () => void;
}

export const ReportPanel = part<ReportPanelProps>('ReportPanel');
