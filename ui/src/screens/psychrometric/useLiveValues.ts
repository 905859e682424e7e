// The window's flat tag values and a counter bumped on every change of the live values; the map itself is
// read in place, not copied on every poll.
import { useEffect, useState } from 'react';

import { liveValues } from '../../polling/liveValues';

const kNoValues: Readonly<Record<string, unknown>> = {};

export function useLiveValues(): { values: Readonly<Record<string, unknown>>; version: number } {
  const [version, setVersion] = useState(0);
  useEffect(() => {
    return liveValues.subscribe(() => setVersion((v) => v + 1));
  }, []);
  return { values: liveValues.values ?? kNoValues, version };
}
