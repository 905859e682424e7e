/// <reference lib="webworker" />
// Fetches the tag list off the page's thread. The period runs from the end of one fetch to the
// start of the next, so a slow back end is never asked twice at once.
import { diffAnswers } from './answerDelta';
import { fetchTags } from './fetchTags';
import { kMinPollMs, type PageToWorker, type WorkerToPage } from './messages';
import type { NestedTags } from './tagValues';

const scope = self as unknown as DedicatedWorkerGlobalScope;

let running = false;
let apiUrl = '';
let token: string | undefined;
let period = kMinPollMs;
let timer: ReturnType<typeof setTimeout> | undefined;
// A new "start" during a fetch begins a new loop; the old one sees its generation is gone.
let generation = 0;
// The last answer handed to the page, which later answers are compared with.
let previous: NestedTags | undefined;

function post(message: WorkerToPage): void {
  scope.postMessage(message);
}

async function fetchAndPost(url: string, bearer: string | undefined): Promise<void> {
  try {
    const answer = await fetchTags(url, bearer);
    const before = previous;
    previous = answer;
    post(before === undefined ? { type: 'data', payload: JSON.stringify(answer) } : { type: 'delta', payload: JSON.stringify(diffAnswers(before, answer)) });
  } catch (error) {
    post({ type: 'error', payload: error instanceof Error ? error.message : String(error) });
  }
}

async function loop(mine: number): Promise<void> {
  timer = undefined;
  await fetchAndPost(apiUrl, token);
  if (running && mine === generation) timer = setTimeout(() => void loop(mine), period);
}

scope.onmessage = (event: MessageEvent<PageToWorker>) => {
  const message = event.data;
  switch (message.type) {
    case 'start':
      apiUrl = message.apiUrl;
      token = message.token;
      period = Math.max(Number(message.interval) || 0, kMinPollMs);
      running = true;
      previous = undefined;
      if (timer !== undefined) clearTimeout(timer);
      timer = undefined;
      void loop(++generation);
      break;
    case 'stop':
      running = false;
      generation++;
      if (timer !== undefined) clearTimeout(timer);
      timer = undefined;
      break;
    case 'fetch_once':
      // The page's token of now: the loop goes on with it (a renewed session replaced the old).
      if (message.token) token = message.token;
      void fetchAndPost(message.apiUrl, message.token);
      break;
  }
};
