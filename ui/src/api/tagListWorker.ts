/// <reference lib="webworker" />
// Reads the tag manager's list off the page's thread and hands over what changed since the list
// handed over before.
import { listReply, type ListReply, type ListRequest } from './tagListRead';
import type { TagAnswer } from './tags';

const scope = self as unknown as DedicatedWorkerGlobalScope;

let previous: TagAnswer | undefined;
// One read at a time, in the order asked: each delta is against the list the page now holds.
let queue: Promise<void> = Promise.resolve();

async function read(request: ListRequest): Promise<void> {
  let reply: ListReply;
  try {
    const answer = await fetch(request.url, { headers: request.headers, cache: 'no-store' });
    const text = await answer.text();
    if (!answer.ok) throw new Error(`Request failed with status code ${answer.status}`);
    const { reply: made, held } = listReply(request.id, previous, text);
    previous = held;
    reply = made;
  } catch (error) {
    reply = { id: request.id, type: 'error', payload: error instanceof Error ? error.message : String(error) };
  }
  scope.postMessage(reply);
}

scope.onmessage = (event: MessageEvent<ListRequest>) => {
  const request = event.data;
  queue = queue.then(() => read(request));
};
