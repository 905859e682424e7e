// The web server, mobile server and mobile monitor windows, each shown by its feature flag.
import { MobileServerDialog } from '../../screens/servers/MobileServerDialog';
import { MobileServerMonitor } from '../../screens/servers/MobileServerMonitor';
import { WebServerDialog } from '../../screens/servers/WebServerDialog';
import { useFeatureDialog } from './featureDialogs';

export function ServerDialogs({ isEditMode }: { isEditMode: boolean }) {
  const [web, closeWeb] = useFeatureDialog('webServer');
  const [mobile, closeMobile] = useFeatureDialog('mobileServer');
  const [monitor, closeMonitor] = useFeatureDialog('mobileMonitor');
  return (
    <>
      {web && <WebServerDialog onClose={closeWeb} />}
      {mobile && <MobileServerDialog isEditMode={isEditMode} onClose={closeMobile} />}
      {monitor && <MobileServerMonitor onClose={closeMonitor} />}
    </>
  );
}
