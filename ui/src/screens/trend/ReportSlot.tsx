// The report table of the screen's second tab. Its view and selections (tableViewMode,
// tableSelectedModelIds, tableSelectedModelIds2) live in the settings store named below; the
// trend screen's store holds the same keys and an update(change), so it can stand in its place.
import { useShallow } from 'zustand/react/shallow';

import type { NestedTags } from '../../polling/tagValues';
import { ReportPanel } from '../report/ReportPanel';
import { reportSettingsOf, useReportSettings as useSettingsStore } from '../report/reportSettings';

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
