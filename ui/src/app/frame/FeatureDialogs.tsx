import { ServerDialogs } from './ServerDialogs';

// The feature windows of the main frame (alarms, logic, servers, accounts, logs, help...). Each
// feature adds its host here; a host renders nothing while its flag is off.
export interface FeatureDialogsProps {
  isEditMode: boolean;
  currentUser: string;
}

export function FeatureDialogs(_p: FeatureDialogsProps) {
  return (
    <>
      <ServerDialogs isEditMode={_p.isEditMode} />
    </>
  );
}
