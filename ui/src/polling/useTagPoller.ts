// The tag poller of a window: a worker polls in monitoring, a single fetch serves edit mode,
// and every answer lands in the window's live-value store on the page's own thread.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';

import { apiBase } from '../platform/desktop';
import { kSessionTokenKey } from '../platform/http';
import { WindowEvent } from '../platform/windowEvents';
import { fetchTags } from './fetchTags';
import { decodeWorkerAnswer, type PageToWorker, type WorkerToPage } from './messages';
import { afterAnswer, afterFailure, kInitialPollerState, type PollerState } from './pollerState';
import { pollInterval, type CommConfigs } from './pollInterval';
import { TagListMerger, type AnswerDelta } from './answerDelta';
import { liveValues } from './liveValues';
import { hasContent, type NestedTags } from './tagValues';

export interface TagPollerOptions extends CommConfigs {
  isAuthenticated: boolean;
  isEditMode: boolean;
  isLiveMonitoring: boolean;
  enabledCommType?: unknown;
  commType?: unknown;
}

export interface TagPoller {
  tags: NestedTags;
  loading: boolean;
  error: string | null;
  tagVersion: number;
  fetchTagsManually: () => Promise<void>;
}

export const kWorkerStartDelayMs = 1000;
export const kLiveMonitoringStartDelayMs = 4000;

function sessionToken(): string | undefined {
  try {
    return sessionStorage.getItem(kSessionTokenKey) ?? undefined;
  } catch {
    return undefined;
  }
}

export function useTagPoller(options: TagPollerOptions): TagPoller {
  const [tags, setTags] = useState<NestedTags>({});
  const [state, setState] = useState<PollerState>(kInitialPollerState);

  const merger = useRef(new TagListMerger()).current;
  const accept = useCallback((answer: { full: NestedTags } | { delta: AnswerDelta }, how: { editMode: boolean; manual: boolean }) => {
    const now = Date.now();
    const tags = 'full' in answer ? merger.acceptFull(liveValues, answer.full, now) : merger.acceptDelta(liveValues, answer.delta, now);
    setTags(tags);
    const content = hasContent(tags);
    setState((s) => afterAnswer(s, { ...how, hasContent: content }));
    liveValues.changed();
  }, [merger]);

  // The store keeps its last values through an outage.
  const fail = useCallback(() => setState(afterFailure), []);

  const editModeRef = useRef(options.isEditMode);
  editModeRef.current = options.isEditMode;

  // While the worker polls, it fetches the manual poll too, so the list it compares with stays the
  // one the page holds.
  const workerRef = useRef<Worker | undefined>(undefined);
  const manualRef = useRef(false);
  const fetchTagsManually = useCallback(async () => {
    const worker = workerRef.current;
    if (worker) {
      manualRef.current = true;
      const request: PageToWorker = { type: 'fetch_once', apiUrl: apiBase };
      const token = sessionToken();
      if (token) request.token = token;
      worker.postMessage(request);
      return;
    }
    try {
      accept({ full: await fetchTags(apiBase, sessionToken()) }, { editMode: editModeRef.current, manual: true });
    } catch {
      // A manual poll that fails changes nothing.
    }
  }, [accept]);

  useLayoutEffect(() => {
    const onRefresh = () => void fetchTagsManually();
    window.addEventListener(WindowEvent.RefreshTags, onRefresh);
    return () => window.removeEventListener(WindowEvent.RefreshTags, onRefresh);
  }, [fetchTagsManually]);

  const { isAuthenticated, isEditMode, isLiveMonitoring, enabledCommType, commType } = options;
  const interval = pollInterval(enabledCommType, commType, options);

  useEffect(() => {
    if (!isAuthenticated) return;
    if (isEditMode && !isLiveMonitoring) {
      let current = true;
      fetchTags(apiBase, sessionToken()).then(
        (answer) => current && accept({ full: answer }, { editMode: true, manual: false }),
        () => current && fail(),
      );
      return () => {
        current = false;
      };
    }
    const worker = new Worker(new URL('./dataWorker.ts', import.meta.url), { type: 'module', name: 'dataWorker' });
    workerRef.current = worker;
    worker.onmessage = (event: MessageEvent<WorkerToPage>) => {
      const manual = manualRef.current;
      manualRef.current = false;
      const how = { editMode: editModeRef.current, manual };
      const answer = decodeWorkerAnswer(event.data);
      if (answer) accept(answer, how);
      else if (!manual) fail();
    };
    const start: PageToWorker = { type: 'start', apiUrl: apiBase, interval };
    const token = sessionToken();
    if (token) start.token = token;
    const startTimer = setTimeout(
      () => worker.postMessage(start),
      isLiveMonitoring ? kLiveMonitoringStartDelayMs : kWorkerStartDelayMs,
    );
    return () => {
      clearTimeout(startTimer);
      worker.postMessage({ type: 'stop' } satisfies PageToWorker);
      worker.terminate();
      if (workerRef.current === worker) workerRef.current = undefined;
    };
  }, [isAuthenticated, isEditMode, isLiveMonitoring, interval, accept, fail]);

  return { tags, loading: state.loading, error: state.error, tagVersion: state.tagVersion, fetchTagsManually };
}
