// The feature windows of the main frame (alarms, logic, servers, accounts, logs, help...). Each
// feature adds its host here; a host renders nothing while its flag is off.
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
      <AlarmFeatureHost isEditMode={p.isEditMode} comm={p.commStatus ?? null} />
    </>
  );
}
