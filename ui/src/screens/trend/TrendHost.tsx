// The trend screen in the frame's page area, loaded when first shown.
import { lazy, Suspense } from 'react';

import type { TrendScreenProps } from './TrendScreen';

const TrendScreen = lazy(() => import('./TrendScreen').then((m) => ({ default: m.TrendScreen })));

export function TrendHost(props: TrendScreenProps) {
  return (
    <Suspense fallback={null}>
      <TrendScreen {...props} />
    </Suspense>
  );
}
