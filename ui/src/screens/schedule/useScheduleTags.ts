// The polled tags (grouped by tag type, then id): a tag's name and type, refreshed on each poll.
import { useLayoutEffect, useReducer } from 'react';

import { WindowEvent } from '../../platform/windowEvents';
import { tagIdOf, type NestedTags, type TagStore } from '../../polling/tagValues';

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
    window.addEventListener(WindowEvent.TagsUpdated, refresh);
    return () => window.removeEventListener(WindowEvent.TagsUpdated, refresh);
  }, []);
  const tags = (window as unknown as TagStore).__SCADA_TAGS_NESTED__;
  return (id) => tagInfo(tags, id);
}
