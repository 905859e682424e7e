// The floating widgets of the monitoring view, each behind its module setting.
import { useSettingsStore } from '../../settings/useSettingsStore';
import { AssistantChat, type AssistantChatProps } from './AssistantChat';
import { MaintenanceLog } from './MaintenanceLog';

export function MainViewWidgets(p: AssistantChatProps) {
  const settings = useSettingsStore();
  const assistant = settings.isAiAssistantEnabled;
  const maintenance = settings.isMaintenanceWidgetEnabled;
  return (
    <>
      {assistant && <AssistantChat {...p} />}
      {maintenance && <MaintenanceLog />}
    </>
  );
}
