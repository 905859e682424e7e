// The month's summary, asked at once and then every 10 s; a failed request keeps what was shown.
import { useCallback, useEffect, useRef, useState } from 'react';

import { bemsApi, type BemsApi } from '../../api/bems';
import { isSuccess } from '../../platform/http';
import { defaultSummary, readSummary, type EnergySummary } from './energySummary';

export const kRefreshMs = 10_000;

export interface BemsSummaryState {
  summary: EnergySummary;
  loading: boolean;
  // Bumped by the first answer, so the targets dialog can take its values once.
  answered: number;
  refresh: () => void;
}

export function useBemsSummary(api: BemsApi = bemsApi()): BemsSummaryState {
  const [summary, setSummary] = useState<EnergySummary>(defaultSummary);
  const [loading, setLoading] = useState(true);
  const [answered, setAnswered] = useState(0);
  const apiRef = useRef(api);
  const alive = useRef(true);

  const refresh = useCallback(() => {
    apiRef.current.dashboard().then(
      (reply) => {
        if (!alive.current) return;
        if (isSuccess(reply)) {
          setSummary(readSummary(reply.data));
          setAnswered((n) => n + 1);
        }
        setLoading(false);
      },
      () => {
        if (alive.current) setLoading(false);
      },
    );
  }, []);

  useEffect(() => {
    alive.current = true;
    refresh();
    const timer = window.setInterval(refresh, kRefreshMs);
    return () => {
      alive.current = false;
      window.clearInterval(timer);
    };
  }, [refresh]);

  return { summary, loading, answered, refresh };
}
