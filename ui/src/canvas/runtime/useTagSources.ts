// The page's view of the window's live-value store, renewed on every change.
import { useEffect, useMemo, useRef, useState } from 'react';

import { liveValues } from '../../polling/liveValues';
import { prefixSubstitution, type PrefixSettings } from './tagPrefix';
import { getTagName, getTagUnit, getVal, isStale, tagSourcesCache, type TagSources, type VirtualTag } from './tagLookup';

export interface PageTagReader {
  sources: TagSources;
  getVal: (componentType: string, tagId: string) => ReturnType<typeof getVal>;
  isStale: (componentType: string, tagId: string) => boolean;
  getTagName: (tagId: string) => string | undefined;
  getTagUnit: (tagId: string) => string | undefined;
  substitute: (tagId: string) => string;
  // Bumped on every poll, so items can recompute their signatures.
  version: number;
}

export function usePageTagReader(
  isEditMode: boolean,
  settings: PrefixSettings | undefined,
  selectedPrefix: string,
  virtuals: Record<string, VirtualTag> | undefined,
): PageTagReader {
  const [version, setVersion] = useState(0);
  const cache = useRef(tagSourcesCache());

  useEffect(() => {
    if (isEditMode) return;
    return liveValues.subscribe(() => setVersion((v) => v + 1));
  }, [isEditMode]);

  return useMemo(() => {
    const substitute = prefixSubstitution(settings, selectedPrefix);
    const sources = cache.current(liveValues, virtuals, substitute);
    return {
      sources,
      getVal: (type, id) => getVal(sources, type, id),
      isStale: (type, id) => isStale(sources, type, id),
      getTagName: (id) => getTagName(sources, id),
      getTagUnit: (id) => getTagUnit(sources, id),
      substitute,
      version,
    };
    // version: a poll replaced the store's maps.
  }, [settings, selectedPrefix, virtuals, version]);
}
