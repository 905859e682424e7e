// The help-menu windows of the frame: the help, About (with the branding editor) and the
// network status of the communication channels.
import { useSessionStore } from '../../session/sessionStore';
import { useCommStore } from '../../settings/comm/useCommStore';
import type { FeatureFlag } from '../featureFlag';
import { AboutDialog } from './AboutDialog';
import { HelpDialog } from './HelpDialog';
import { NetworkStatusDialog } from './NetworkStatusDialog';

export function HelpHost({ flag }: { flag: FeatureFlag<'help' | 'about' | 'networkStatus'> }) {
  const [helpOpen, closeHelp] = flag('help');
  const [aboutOpen, closeAbout] = flag('about');
  const [netOpen, closeNet] = flag('networkStatus');
  const comm = useCommStore();
  const project = useSessionStore((s) => s.currentProject);
  return (
    <>
      <HelpDialog isOpen={helpOpen} onClose={closeHelp} />
      <AboutDialog isOpen={aboutOpen} onClose={closeAbout} />
      <NetworkStatusDialog
        isOpen={netOpen}
        onClose={closeNet}
        enabledCommType={comm.commType}
        tcpConfig={comm.tcpConfig}
        rtuConfig={comm.rtuConfig}
        bacnetIpConfig={comm.bacnetIpConfig}
        projectName={typeof project?.name === 'string' ? project.name : undefined}
      />
    </>
  );
}
