// The tag room of the back end: the list, the bulk upsert, single-tag save and delete, and the
// emptying of the table. Single tags go through the item paths, so that a tag whose id equals a
// fixed segment ("all", "count") or holds a "/" reaches its own row.
import { apiBase } from '../platform/desktop';
import { http as platformHttp, sessionHeaders, type RequestOptions, type StatusReply } from '../platform/http';
import { offThreadListReader, type TagAnswer } from './tagListRead';

export type { TagAnswer };

export interface HttpRoads {
  get<T = StatusReply>(path: string, options?: RequestOptions): Promise<T>;
  post<T = StatusReply>(path: string, body: unknown, options?: RequestOptions): Promise<T>;
  put<T = StatusReply>(path: string, body: unknown, options?: RequestOptions): Promise<T>;
  delete<T = StatusReply>(path: string, options?: RequestOptions): Promise<T>;
}

export const kTagsRoute = '/tags';
export const kAllTagsRoute = '/tags?all=true';
export const kDeleteAllTagsRoute = '/tags/all';
export const kTagListVersionRoute = '/tag-list/version';

export function tagItemRoute(key: string): string {
  return `/tags/item/${encodeURIComponent(key)}`;
}

export interface TagsApi {
  // With a stamp the address differs on every call, so no cache answers it.
  list(stamp?: number): Promise<TagAnswer>;
  // A text that changes whenever the list of list() does; '' when the back end gave none.
  version?(): Promise<string>;
  upsert(tags: ReadonlyArray<Record<string, unknown>>): Promise<StatusReply>;
  save(key: string, body: Record<string, unknown>): Promise<StatusReply>;
  remove(key: string): Promise<StatusReply>;
  removeAll(): Promise<StatusReply>;
}

export function tagsApi(http: HttpRoads = platformHttp): TagsApi {
  // The list is asked again every few seconds and is mostly the same: the same text gives back
  // the same answer object, unparsed, so that nothing downstream is rebuilt for it.
  let lastText: string | null = null;
  let lastAnswer: TagAnswer = {};
  const parse = (text: string): TagAnswer => {
    if (text !== lastText) {
      lastAnswer = ((text.length > 0 ? JSON.parse(text) : null) ?? {}) as TagAnswer;
      lastText = text;
    }
    return lastAnswer;
  };
  return {
    list: async (stamp) =>
      ((await http.get<TagAnswer>(stamp === undefined ? kAllTagsRoute : `${kAllTagsRoute}&_t=${stamp}`, { parse })) ??
        {}) as TagAnswer,
    version: async () => {
      const reply = await http.get<{ version?: unknown } | null>(kTagListVersionRoute);
      return typeof reply?.version === 'string' ? reply.version : '';
    },
    upsert: (tags) => http.post<StatusReply>(kTagsRoute, { tags }),
    save: (key, body) => http.put<StatusReply>(tagItemRoute(key), body),
    remove: (key) => http.delete<StatusReply>(tagItemRoute(key)),
    removeAll: () => http.delete<StatusReply>(kDeleteAllTagsRoute),
  };
}

// The same room with the list read off the page's thread where a worker can run, handed over as
// what changed since the last read; dispose() ends the worker.
export function offThreadTagsApi(): TagsApi & { dispose(): void } {
  const plain = tagsApi();
  const reader = offThreadListReader();
  if (!reader) return { ...plain, dispose: () => {} };
  return {
    ...plain,
    list: (stamp) => {
      const path = stamp === undefined ? kAllTagsRoute : `${kAllTagsRoute}&_t=${stamp}`;
      return reader.read(new URL(`${apiBase}${path}`, location.href).href, { ...sessionHeaders(), 'Cache-Control': 'no-cache' });
    },
    dispose: reader.dispose,
  };
}
