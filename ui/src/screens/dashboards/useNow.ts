// The clock of a dashboard, ticking at the given period.
import { useEffect, useState } from 'react';

export function useNow(periodMs: number): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), periodMs);
    return () => clearInterval(timer);
  }, [periodMs]);
  return now;
}

// A value redrawn at the given period from the injected random source.
export function useTicking<T>(periodMs: number, make: () => T, first?: T): T {
  const [value, setValue] = useState<T>(() => first ?? make());
  useEffect(() => {
    const timer = setInterval(() => setValue(make()), periodMs);
    return () => clearInterval(timer);
    // make is the caller's fixed recipe: only the period restarts the timer.
  }, [periodMs]);
  return value;
}
