// The schedule screen as the page area shows it: its code is fetched when the route first opens.
import { lazy, Suspense } from 'react';

const ScheduleScreen = lazy(() => import('./ScheduleScreen').then((m) => ({ default: m.ScheduleScreen })));

export function ScheduleRoute({ isEditMode }: { isEditMode: boolean }) {
  return (
    <Suspense fallback={null}>
      <ScheduleScreen isEditMode={isEditMode} />
    </Suspense>
  );
}
