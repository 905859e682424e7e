// The messages between the page and the render worker.
import type { GroupedTags } from './tagResolution';
import type { WorkerInput } from './workerRecord';

export type ToWorker =
  | { type: 'init'; canvas: OffscreenCanvas; dpr: number; engineUrl?: string }
  | { type: 'loadComponents'; components: WorkerInput[] }
  | { type: 'updateTags'; tags: GroupedTags }
  | { type: 'resize'; width: number; height: number; dpr: number }
  | { type: 'stop' };

// "engineFailed": the engine aborted (its memory is exhausted); the page draws everything itself.
export type FromWorker = { type: 'initResult'; success: boolean } | { type: 'componentsLoaded'; count: number } | { type: 'engineFailed'; reason: string };
