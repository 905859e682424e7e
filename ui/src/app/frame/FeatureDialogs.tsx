// The feature windows of the main frame (alarms, logic, servers, accounts, logs, help...). Each
// feature adds its host here; a host renders nothing while its flag is off.
import { AccountsHost } from '../../screens/accounts/AccountsHost';
import { HelpHost } from '../../screens/help/HelpHost';
import { LogsHost } from '../../screens/logs/LogsHost';
import { SecurityMonitorHost } from '../../screens/security/SecurityMonitorHost';
import { useFeatureDialog } from './featureDialogs';
import { LogicDesignerHost } from './LogicDesignerHost';
import { ServerDialogs } from './ServerDialogs';
import type { CommStatus } from '../hooks/commStatus';
import { AlarmFeatureHost } from './AlarmFeatureHost';

export interface FeatureDialogsProps {
  isEditMode: boolean;
  currentUser: string;
  commStatus?: CommStatus | null;
}

export function FeatureDialogs(p: FeatureDialogsProps) {
  return (
    <>
      <AccountsHost flag={useFeatureDialog} currentUser={p.currentUser} isEditMode={p.isEditMode} />
      <LogsHost flag={useFeatureDialog} />
      <HelpHost flag={useFeatureDialog} />
      <SecurityMonitorHost flag={useFeatureDialog} />
      <ServerDialogs isEditMode={p.isEditMode} />
      <LogicDesignerHost />
      <AlarmFeatureHost isEditMode={p.isEditMode} comm={p.commStatus ?? null} />
    </>
  );
}
