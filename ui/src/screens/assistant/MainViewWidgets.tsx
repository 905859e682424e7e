// The floating widgets of the monitoring view, each behind its module setting.
import { useSettingsStore } from '../../settings/useSettingsStore';
import { AssistantChat, type AssistantChatProps } from './AssistantChat';
import { MaintenanceLog } from './MaintenanceLog';

export function MainViewWidgets(p: AssistantChatProps) {
  const assistant = useSettingsStore((s) => s.isAiAssistantEnabled);
  const maintenance = useSettingsStore((s) => s.isMaintenanceWidgetEnabled);
  return (
    <>
      {assistant && <AssistantChat {...p} />}
      {maintenance && <MaintenanceLog />}
    </>
  );
}
