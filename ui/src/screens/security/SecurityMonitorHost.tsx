// The security monitor's window in the frame: shown while its flag is on, mounted afresh on each
// opening so the integrity check runs again.
import type { FeatureFlag } from '../featureFlag';
import { SecurityMonitorDialog } from './SecurityMonitorDialog';

export function SecurityMonitorHost({ flag }: { flag: FeatureFlag<'securityMonitor'> }) {
  const [open, close] = flag('securityMonitor');
  return open ? <SecurityMonitorDialog onClose={close} /> : null;
}
