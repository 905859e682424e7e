// The report table of the screen's second tab. Its view and selections (tableViewMode,
// tableSelectedModelIds, tableSelectedModelIds2) are kept with the trend screen's settings, so
// they travel in "trend_map_settings" with the rest.
import { useShallow } from 'zustand/react/shallow';

import type { NestedTags } from '../../polling/tagValues';
import { ReportPanel } from './parts';
import { reportSettingsOf } from '../../settings/reportSettings';
import { useTrendSettings as useSettingsStore } from './trendSettings';

export interface ReportSlotProps {
  historyModels: readonly unknown[];
  tags: NestedTags;
  onOpenCollection: () => void;
}

export function ReportSlot({ historyModels, tags, onOpenCollection }: ReportSlotProps) {
  const settings = useSettingsStore(useShallow(reportSettingsOf));
  const update = useSettingsStore((s) => s.update);
  return <ReportPanel historyModels={historyModels} tags={tags} settings={settings} onSettings={update} onManageModels={onOpenCollection} />;
}
