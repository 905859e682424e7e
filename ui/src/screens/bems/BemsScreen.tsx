// The dashboard loaded on first use, so the main bundle does not carry it.
import { lazy, Suspense, type ReactNode } from 'react';

const BemsDashboard = lazy(() => import('./BemsDashboard').then((m) => ({ default: m.BemsDashboard })));

export function BemsScreen({ readOnly = false, fallback = null }: { readOnly?: boolean; fallback?: ReactNode }) {
  return (
    <Suspense fallback={fallback}>
      <BemsDashboard readOnly={readOnly} />
    </Suspense>
  );
}
