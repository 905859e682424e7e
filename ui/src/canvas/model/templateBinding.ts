// Template binding: a page whose sourcePageId names another existing page shows that page's
// components, and edits made on it change the source's list. Only one level is followed, so
// two pages naming each other never loop.
import { produce } from './draft';

import { componentsOf, isDrawable, settingsOf, type PageRecord } from './records';

// The id of the page whose list a page shows: the source when it exists, else the page itself.
export function componentOwnerId(pages: readonly PageRecord[], pageId: string): string {
  const page = pages.find((p) => p.id === pageId);
  const source = settingsOf(page).sourcePageId;
  if (typeof source === 'string' && source !== '' && source !== pageId && pages.some((p) => p.id === source)) return source;
  return pageId;
}

// The list a page shows, undrawn records included (the canvas leaves those out).
export function shownComponents(pages: readonly PageRecord[], pageId: string): unknown[] {
  const owner = componentOwnerId(pages, pageId);
  return componentsOf(pages.find((p) => p.id === owner));
}

// A drawn list merged into the stored one: records the canvas cannot draw (no text id or type)
// keep their place after the drawn record they followed.
export function keepUndrawn(stored: readonly unknown[], drawn: readonly unknown[]): unknown[] {
  if (stored.every(isDrawable)) return drawn as unknown[];
  const present = new Set(drawn.filter(isDrawable).map((c) => c.id));
  const leading: unknown[] = [];
  const after = new Map<string, unknown[]>();
  let anchor: string | null = null;
  for (const record of stored) {
    if (isDrawable(record)) {
      if (present.has(record.id)) anchor = record.id;
      continue;
    }
    if (anchor === null) leading.push(record);
    else after.set(anchor, [...(after.get(anchor) ?? []), record]);
  }
  const out = [...leading];
  for (const record of drawn) {
    out.push(record);
    if (isDrawable(record)) out.push(...(after.get(record.id) ?? []));
  }
  return out;
}

// The one writer of a page's components: the changed list goes back to the page it came from.
export function writeComponents(pages: readonly PageRecord[], pageId: string, drawn: readonly unknown[]): PageRecord[] {
  const owner = componentOwnerId(pages, pageId);
  return produce(pages as PageRecord[], (draft) => {
    const page = draft.find((p) => p.id === owner);
    if (page) page.components = keepUndrawn(componentsOf(page), drawn) as never;
  });
}
