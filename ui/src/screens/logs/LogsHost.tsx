// The log windows of the frame: the audit log, and the database viewer behind the
// administrator check.
import { useLayoutEffect, useRef, useState } from 'react';

import { liveValues } from '../../polling/liveValues';
import type { NestedTags } from '../../polling/tagValues';
import { AdminAuthDialog } from './parts';
import type { FeatureFlag } from '../featureFlag';
import { AuditLogDialog } from './AuditLogDialog';
import { DatabaseViewerDialog } from './DatabaseViewerDialog';

const kTagRefreshMs = 2000;

export function LogsHost({ flag }: { flag: FeatureFlag<'accessLog' | 'databaseViewer'> }) {
  const [logOpen, closeLog] = flag('accessLog');
  const [viewerOpen, closeViewer] = flag('databaseViewer');
  const [authenticated, setAuthenticated] = useState(false);
  const passed = useRef(false);
  const [tags, setTags] = useState<NestedTags | undefined>(undefined);

  useLayoutEffect(() => {
    if (viewerOpen) return;
    passed.current = false;
    setAuthenticated(false);
  }, [viewerOpen]);

  // The poller's latest answer, read again while the viewer is open.
  useLayoutEffect(() => {
    if (!viewerOpen || !authenticated) return;
    const read = () => setTags(liveValues.nested);
    read();
    const timer = setInterval(read, kTagRefreshMs);
    return () => clearInterval(timer);
  }, [viewerOpen, authenticated]);

  return (
    <>
      <AuditLogDialog isOpen={logOpen} onClose={closeLog} />
      <AdminAuthDialog
        isOpen={viewerOpen && !authenticated}
        onAuthenticated={() => {
          passed.current = true;
          setAuthenticated(true);
        }}
        onClose={() => {
          // Closing the check without success withdraws the viewer's request too.
          if (!passed.current) closeViewer();
        }}
      />
      <DatabaseViewerDialog isOpen={viewerOpen && authenticated} onClose={closeViewer} tags={tags} />
    </>
  );
}
