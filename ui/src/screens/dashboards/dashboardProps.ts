// What every themed dashboard is handed.
import type { NestedTags } from '../../polling/tagValues';
import type { HubAlarm } from '../../canvas/model/dashboardSelection';

export interface DashboardProps {
  texts: Record<string, string>;
  options: Record<string, unknown>;
  tags: NestedTags | undefined;
  theme: string;
  isEditMode: boolean;
  // The smart-building hub's inputs.
  activeAlarms: readonly HubAlarm[];
  onOpenAlarmHistory?: () => void;
  // The page switcher: true when a page of that id was opened.
  onChoosePageId?: (pageId: string) => boolean;
  onOpenRoute: (route: string) => void;
  onTitleClick: () => void;
}
