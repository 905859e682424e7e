// Whether the document is shown: background work of a screen (periodic queries) waits while the
// window is minimised or its tab is in the background.
import { useLayoutEffect, useState } from 'react';

const shownNow = () => typeof document === 'undefined' || document.visibilityState !== 'hidden';

export function usePageVisible(): boolean {
  const [visible, setVisible] = useState(shownNow);
  useLayoutEffect(() => {
    const onChange = () => setVisible(shownNow());
    document.addEventListener('visibilitychange', onChange);
    return () => document.removeEventListener('visibilitychange', onChange);
  }, []);
  return visible;
}
