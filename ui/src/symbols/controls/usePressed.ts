// The pressed look of a push button: on at pointer down for 1000 ms; a new press restarts it.
import { useCallback, useEffect, useRef, useState } from 'react';

import { kPressedMs } from './buttonLooks';

export function usePressed(): [boolean, () => void] {
  const [pressed, setPressed] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  const press = useCallback(() => {
    clearTimeout(timer.current);
    setPressed(true);
    timer.current = setTimeout(() => setPressed(false), kPressedMs);
  }, []);
  return [pressed, press];
}
