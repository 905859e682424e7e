// Messages between the page and the "dataWorker".
import type { NestedTags } from './tagValues';

export type PageToWorker =
  | { type: 'start'; apiUrl: string; interval: number; token?: string }
  | { type: 'stop' }
  | { type: 'fetch_once'; apiUrl: string; token?: string };

export type WorkerToPage = { type: 'data'; payload: NestedTags } | { type: 'error'; payload: string };

export const kMinPollMs = 2000;
export const kNotOkText = 'Network response was not ok';
export const kBackendUnavailableText = 'Backend not available';
