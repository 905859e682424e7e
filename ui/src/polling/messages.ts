// Messages between the page and the "dataWorker".
import type { AnswerDelta } from './answerDelta';
import type { NestedTags } from './tagValues';

export type PageToWorker =
  | { type: 'start'; apiUrl: string; interval: number; token?: string }
  | { type: 'stop' }
  | { type: 'fetch_once'; apiUrl: string; token?: string };

// The first answer of a loop goes whole; every later one as what changed since the previous.
// Both travel as JSON text: parsing text costs the page less than a structured clone of as many
// records, and the text is made on the worker's thread.
export type WorkerToPage =
  | { type: 'data'; payload: string }
  | { type: 'delta'; payload: string }
  | { type: 'error'; payload: string };

export function decodeWorkerAnswer(message: WorkerToPage): { full: NestedTags } | { delta: AnswerDelta } | undefined {
  if (message.type === 'data') return { full: JSON.parse(message.payload) as NestedTags };
  if (message.type === 'delta') return { delta: JSON.parse(message.payload) as AnswerDelta };
  return undefined;
}

export const kMinPollMs = 2000;
export const kNotOkText = 'Network response was not ok';
export const kBackendUnavailableText = 'Backend not available';
