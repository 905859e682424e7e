// The poller's latest tags, read again on each poll.
import { useLayoutEffect, useState } from 'react';

import { liveValues } from '../../polling/liveValues';
import type { NestedTags } from '../../polling/tagValues';

export function useDashboardTags(): NestedTags | undefined {
  const [tags, setTags] = useState<NestedTags | undefined>(() => liveValues.nested);
  useLayoutEffect(() => {
    const read = () => setTags({ ...(liveValues.nested ?? {}) });
    read();
    return liveValues.subscribe(read);
  }, []);
  return tags;
}
