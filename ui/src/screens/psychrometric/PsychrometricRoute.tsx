// The chart loaded on first use, so the main bundle does not carry it.
import { lazy, Suspense } from 'react';

const PsychrometricScreen = lazy(() => import('./PsychrometricScreen').then((m) => ({ default: m.PsychrometricScreen })));

export function PsychrometricRoute() {
  return (
    <Suspense fallback={null}>
      <PsychrometricScreen />
    </Suspense>
  );
}
