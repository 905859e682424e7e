import { useCallback, useLayoutEffect, useState } from 'react';

// The page's full-screen state and its switch.
export function useFullscreen() {
  const [isFullscreen, setFullscreen] = useState(() => !!document.fullscreenElement);
  useLayoutEffect(() => {
    const onChange = () => setFullscreen(!!document.fullscreenElement);
    document.addEventListener('fullscreenchange', onChange);
    return () => document.removeEventListener('fullscreenchange', onChange);
  }, []);
  const toggle = useCallback(() => {
    const done = document.fullscreenElement ? document.exitFullscreen() : document.documentElement.requestFullscreen();
    done.catch(() => undefined);
  }, []);
  return { isFullscreen, toggle };
}
