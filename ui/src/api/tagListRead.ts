// The tag manager's list, read off the page's thread: a worker fetches and parses the whole list,
// compares it with the one it handed over before, and the page merges only what changed. An
// unchanged list comes back as the same object, a changed one as a new object in which every
// record that did not change is the object it was.
import { diffAnswers, isEmptyDelta, type AnswerDelta } from '../polling/answerDelta';
import type { NestedTags } from '../polling/tagValues';

// The tag list as GET /api/tags answers it: records by id, grouped by type.
export type TagAnswer = Record<string, Record<string, Record<string, unknown>>>;

export interface ListRequest {
  id: number;
  url: string;
  headers: Record<string, string>;
}

// The first list goes whole, every later one as what changed; both as JSON text, which the page
// parses faster than a structured clone of as many records. An empty text: nothing changed.
export type ListReply =
  | { id: number; type: 'full'; payload: string }
  | { id: number; type: 'delta'; payload: string }
  | { id: number; type: 'error'; payload: string };

// The worker's side of one read: the reply to hand over, and the list it is now compared against.
export function listReply(id: number, previous: TagAnswer | undefined, text: string): { reply: ListReply; held: TagAnswer } {
  const parsed: unknown = text.length > 0 ? JSON.parse(text) : null;
  const held = (parsed && typeof parsed === 'object' ? parsed : {}) as TagAnswer;
  if (previous === undefined) return { reply: { id, type: 'full', payload: held === parsed ? text : '{}' }, held };
  const delta = diffAnswers(previous as NestedTags, held as NestedTags);
  return { reply: { id, type: 'delta', payload: isEmptyDelta(delta) ? '' : JSON.stringify(delta) }, held };
}

// The page's side: the list it holds after the reply. The groups are changed in place (copying a
// group of 10,000 records costs more than the change); the list itself is a new object, which is
// what tells the screen to look again.
export function mergeReply(list: TagAnswer, reply: Exclude<ListReply, { type: 'error' }>): TagAnswer {
  if (reply.type === 'full') return JSON.parse(reply.payload) as TagAnswer;
  if (reply.payload === '') return list;
  const delta = JSON.parse(reply.payload) as AnswerDelta;
  const next: TagAnswer = { ...list };
  for (const group in delta.removed) {
    const records = next[group];
    if (!records) continue;
    for (const key of delta.removed[group]!) delete records[key];
    if (!delta.changed[group] && Object.keys(records).length === 0) delete next[group];
  }
  for (const group in delta.changed) next[group] = Object.assign(next[group] ?? {}, delta.changed[group]) as TagAnswer[string];
  return next;
}

export interface ListReader {
  read(url: string, headers: Record<string, string>): Promise<TagAnswer>;
  dispose(): void;
}

// undefined where no worker can run (the page then reads the list itself).
export function offThreadListReader(): ListReader | undefined {
  if (typeof Worker === 'undefined') return undefined;
  let worker: Worker | undefined;
  let list: TagAnswer = {};
  let nextId = 0;
  const waiting = new Map<number, { resolve: (list: TagAnswer) => void; reject: (error: Error) => void }>();
  const started = () => {
    if (worker) return worker;
    worker = new Worker(new URL('./tagListWorker.ts', import.meta.url), { type: 'module', name: 'tagListWorker' });
    worker.onmessage = (event: MessageEvent<ListReply>) => {
      const reply = event.data;
      const asked = waiting.get(reply.id);
      waiting.delete(reply.id);
      if (reply.type === 'error') return asked?.reject(new Error(reply.payload));
      // Merged even when nobody waits any more: the worker compares the next list with this one.
      list = mergeReply(list, reply);
      asked?.resolve(list);
    };
    worker.onerror = () => {
      for (const asked of waiting.values()) asked.reject(new Error('tag list worker failed'));
      waiting.clear();
    };
    return worker;
  };
  return {
    read: (url, headers) =>
      new Promise<TagAnswer>((resolve, reject) => {
        const id = ++nextId;
        waiting.set(id, { resolve, reject });
        const request: ListRequest = { id, url, headers };
        started().postMessage(request);
      }),
    dispose: () => {
      worker?.terminate();
      worker = undefined;
      for (const asked of waiting.values()) asked.reject(new Error('closed'));
      waiting.clear();
      list = {};
    },
  };
}
