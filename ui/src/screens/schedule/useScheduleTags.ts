// The polled tags (grouped by tag type, then id): a tag's name and type, refreshed on each poll.
import { useLayoutEffect, useReducer } from 'react';

import { liveValues } from '../../polling/liveValues';
import { tagIdOf, type NestedTags } from '../../polling/tagValues';

export interface TagInfo {
  name?: string;
  type: string;
}

export function tagInfo(tags: NestedTags | undefined, id: string): TagInfo | undefined {
  for (const [type, group] of Object.entries(tags ?? {})) {
    for (const [key, record] of Object.entries(group ?? {})) {
      if (tagIdOf(record, key) !== id) continue;
      const name = typeof record.name === 'string' && record.name !== '' ? record.name : undefined;
      return { name, type: typeof record.type === 'string' ? record.type : type };
    }
  }
  return undefined;
}

export function useScheduleTags(): (id: string) => TagInfo | undefined {
  const [, refresh] = useReducer((n: number) => n + 1, 0);
  useLayoutEffect(() => {
    return liveValues.subscribe(refresh);
  }, []);
  const tags = liveValues.nested;
  return (id) => tagInfo(tags, id);
}
