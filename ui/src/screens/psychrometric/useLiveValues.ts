// The window's flat tag values, read again on every "tags-updated".
import { useEffect, useState } from 'react';

import { WindowEvent } from '../../platform/windowEvents';
import type { TagStore } from '../../polling/tagValues';

function snapshot(): Record<string, unknown> {
  return { ...((window as unknown as TagStore).__SCADA_TAGS__ ?? {}) };
}

export function useLiveValues(): Record<string, unknown> {
  const [values, setValues] = useState(snapshot);
  useEffect(() => {
    const reread = () => setValues(snapshot());
    reread();
    window.addEventListener(WindowEvent.TagsUpdated, reread);
    return () => window.removeEventListener(WindowEvent.TagsUpdated, reread);
  }, []);
  return values;
}
