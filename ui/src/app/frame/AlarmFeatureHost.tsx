// The frame's alarm host: the feature flags of the rule editor and the history dialog, the
// window's tags, project and communication status handed to the alarm manager.
import { useApp } from '../AppContext';
import { showFeature, useFeatureDialog } from './featureDialogs';
import type { CommInput } from '../../screens/alarms/rules/activeAlarms';
import { AlarmManagerHost } from '../../screens/alarms/AlarmManagerHost';

export function AlarmFeatureHost({ isEditMode, comm }: { isEditMode: boolean; comm?: CommInput | null }) {
  const app = useApp();
  const [rulesOpen, closeRules] = useFeatureDialog('alarmRules');
  const [historyOpen, closeHistory] = useFeatureDialog('alarmHistory');
  const folder = typeof app.currentProject?.path === 'string' && app.currentProject.path ? app.currentProject.path : undefined;
  return (
    <AlarmManagerHost
      isMainWindow={app.role.windowLabel === 'main' && !app.role.isViewer}
      isEditMode={isEditMode}
      tags={app.poller.tags}
      projectFolder={folder}
      comm={comm ?? null}
      rulesOpen={rulesOpen}
      onRulesClose={closeRules}
      historyOpen={historyOpen}
      onHistoryOpen={() => showFeature('alarmHistory')}
      onHistoryClose={closeHistory}
      activePageId={app.activePage}
      onOpenPage={app.setActivePage}
    />
  );
}
