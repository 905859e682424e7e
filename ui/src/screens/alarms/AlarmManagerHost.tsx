// The alarm side of a main-view window: its alarm manager (shared with the ticker through the
// alarm view store), the rule editor and the history dialog.
import { useEffect, useLayoutEffect, useMemo, useRef } from 'react';

import { projectsApi } from '../../api/projects';
import type { TagAnswer } from '../../api/tags';
import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../i18n/translate';
import { isDesktop } from '../../platform/desktop';
import { WindowEvent, dispatchWindowEvent } from '../../platform/windowEvents';
import { liveValues } from '../../polling/liveValues';
import { ProjectFile } from '../../session/project/projectFiles';
import { useProjectStore } from '../../session/project/projectStore';
import { readOnlyReasonKey } from '../../session/readOnly';
import { AlarmHistoryDialog } from './AlarmHistoryDialog';
import { AlarmRuleEditor } from './AlarmRuleEditor';
import { useAlarmView } from './alarmStore';
import { normaliseRules, rulesFileText, type AlarmRule } from './rules/alarmRule';
import type { CommInput } from './rules/activeAlarms';
import type { PolledTags } from './rules/browserCheck';
import { pageOfTag } from './rules/historyView';
import { useAlarmManager } from './useAlarmManager';

export interface AlarmManagerHostProps {
  isMainWindow: boolean;
  isEditMode: boolean;
  tags: TagAnswer;
  projectFolder: string | undefined;
  comm: CommInput | null;
  rulesOpen: boolean;
  onRulesClose: () => void;
  historyOpen: boolean;
  onHistoryOpen: () => void;
  onHistoryClose: () => void;
  activePageId: string;
  onOpenPage: (pageId: string) => void;
}

export function AlarmManagerHost(p: AlarmManagerHostProps) {
  const { t } = useI18n();
  const stored = useProjectStore((s) => s.alarmRules);
  const rules = useMemo(() => normaliseRules(stored, Date.now()), [stored]);
  const tagsRef = useRef<PolledTags | null>(p.tags);
  tagsRef.current = p.tags;
  // The poller's store holds a new answer before the frame renders it; the manager checks it when
  // the answer lands (this listener is added first, so it runs first).
  useLayoutEffect(() => {
    const fresh = () => {
      tagsRef.current = liveValues.nested ?? tagsRef.current;
    };
    return liveValues.subscribe(fresh);
  }, []);
  const manager = useAlarmManager(tagsRef, rules, p.comm, false, { isMainWindow: p.isMainWindow });

  useEffect(() => {
    useAlarmView.setState({ active: manager.activeAlarms, log: manager.alarmHistory, ackAlarm: manager.ackAlarm, ackAllAlarms: manager.ackAllAlarms });
  }, [manager.activeAlarms, manager.alarmHistory, manager.ackAlarm, manager.ackAllAlarms]);

  // A click on an alarm toast opens the history.
  const openHistory = useRef(p.onHistoryOpen);
  openHistory.current = p.onHistoryOpen;
  useLayoutEffect(() => {
    const open = () => {
      openHistory.current();
      dispatchWindowEvent(WindowEvent.ClearToasts);
    };
    window.addEventListener(WindowEvent.OpenAlarmHistory, open);
    return () => window.removeEventListener(WindowEvent.OpenAlarmHistory, open);
  }, []);

  // Only the desktop road writes the project folder; a browser shows the rules read-only.
  const readOnly = readOnlyReasonKey({ isEditMode: p.isEditMode, isDesktop, writesProjectFiles: true, hasFolder: !!p.projectFolder });
  const writable = isDesktop && !!p.projectFolder;
  const write = async (next: AlarmRule[]): Promise<boolean> => {
    if (!writable) return false;
    try {
      await projectsApi.writeFile(p.projectFolder!, ProjectFile.alarms, rulesFileText(next));
    } catch (error) {
      console.error('[alarms] write_project_file', error);
      dispatchWindowEvent(WindowEvent.ShowToast, { type: 'error', message: fill(t('alarms.saveFailed'), { error: String(error) }), duration: 3000 });
      return false;
    }
    useProjectStore.getState().setAlarmRules(next);
    return true;
  };

  return (
    <>
      <AlarmRuleEditor
        isOpen={p.rulesOpen}
        onClose={p.onRulesClose}
        tags={p.tags}
        alarms={rules}
        onAlarmsChange={write}
        readOnlyReason={readOnly === null ? null : t(readOnly)}
      />
      <AlarmHistoryDialog
        isOpen={p.historyOpen}
        onClose={p.onHistoryClose}
        alarmHistory={manager.alarmHistory}
        onAck={manager.ackAlarm}
        onAckAll={manager.ackAllAlarms}
        onNavigateToTag={(tag) => {
          const s = useProjectStore.getState();
          const page = pageOfTag(s.pages, s.wireData, tag);
          if (page && page !== p.activePageId) {
            p.onOpenPage(page);
            p.onHistoryClose();
          }
        }}
      />
    </>
  );
}
