// The window's flat tag values and a counter bumped on every "tags-updated"; the map itself is
// read in place, not copied on every poll.
import { useEffect, useState } from 'react';

import { WindowEvent } from '../../platform/windowEvents';
import type { TagStore } from '../../polling/tagValues';

const kNoValues: Readonly<Record<string, unknown>> = {};

export function useLiveValues(): { values: Readonly<Record<string, unknown>>; version: number } {
  const [version, setVersion] = useState(0);
  useEffect(() => {
    const bump = () => setVersion((v) => v + 1);
    window.addEventListener(WindowEvent.TagsUpdated, bump);
    return () => window.removeEventListener(WindowEvent.TagsUpdated, bump);
  }, []);
  return { values: (window as unknown as TagStore).__SCADA_TAGS__ ?? kNoValues, version };
}
