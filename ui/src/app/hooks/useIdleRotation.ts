import { useEffect, useLayoutEffect, useRef } from 'react';

import { idleMinutesFrom, intervalSecondsFrom } from '../../screens/systemSettings/rules/fields';
import { useProjectStore } from '../../session/project/projectStore';
import { idleState, kRotationTickMs, nextRotationPage, rotationTick, type IdleState } from './unattended';

const kActivityEvents = ['mousemove', 'keydown', 'click', 'touchstart'] as const;

export interface IdleRotationOptions {
  // Rotation on, the window monitoring and the graphic tab shown.
  running: boolean;
  idleMinutes: number;
  intervalSeconds: number;
  targets: readonly unknown[];
}

// Unattended page rotation: after the idle time without input, the next page every interval.
export function useIdleRotation(o: IdleRotationOptions) {
  const state = useRef<IdleState>(idleState(Date.now()));
  const latest = useRef(o);
  latest.current = o;

  useLayoutEffect(() => {
    const onActivity = () => {
      state.current = idleState(Date.now());
    };
    for (const name of kActivityEvents) window.addEventListener(name, onActivity, { passive: true, capture: true });
    return () => {
      for (const name of kActivityEvents) window.removeEventListener(name, onActivity, { capture: true });
    };
  }, []);

  useEffect(() => {
    if (!o.running) {
      state.current = { ...state.current, armed: false };
      return;
    }
    const timer = window.setInterval(() => {
      const now = Date.now();
      // Stored values from a project file are held to the ranges the dialog allows.
      const { state: next, advance } = rotationTick(state.current, now, idleMinutesFrom(latest.current.idleMinutes), intervalSecondsFrom(latest.current.intervalSeconds));
      state.current = next;
      if (!advance) return;
      const project = useProjectStore.getState();
      const page = nextRotationPage(project.pages, latest.current.targets, project.activePageId);
      if (page !== undefined) project.setActivePageId(page);
    }, kRotationTickMs);
    return () => window.clearInterval(timer);
  }, [o.running]);
}
