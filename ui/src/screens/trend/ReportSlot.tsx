// The report table of the screen's second tab; it keeps its selections in useTrendSettings
// (tableViewMode, tableSelectedModelIds, tableSelectedModelIds2), so they travel with the
// trend settings.
import type { NestedTags } from '../../polling/tagValues';

export interface ReportSlotProps {
  historyModels: readonly unknown[];
  tags: NestedTags;
  onOpenCollection: () => void;
}

export function ReportSlot(_props: ReportSlotProps) {
  return null;
}
