// The poller's latest tags, read again on each poll.
import { useLayoutEffect, useState } from 'react';

import { WindowEvent } from '../../platform/windowEvents';
import type { NestedTags } from '../../polling/tagValues';
import { tagStore } from '../../polling/useTagPoller';

export function useDashboardTags(): NestedTags | undefined {
  const [tags, setTags] = useState<NestedTags | undefined>(() => tagStore().__SCADA_TAGS_NESTED__);
  useLayoutEffect(() => {
    const read = () => setTags({ ...(tagStore().__SCADA_TAGS_NESTED__ ?? {}) });
    read();
    window.addEventListener(WindowEvent.TagsUpdated, read);
    return () => window.removeEventListener(WindowEvent.TagsUpdated, read);
  }, []);
  return tags;
}
