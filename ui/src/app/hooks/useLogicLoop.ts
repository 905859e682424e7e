// The logic values of the main view. The desktop window shows what the back end's engine
// evaluated (its "backend-logic-updated" event); a browser, which gets no shell events, runs
// the sheets itself every 3 s, only to show them. Neither posts a write.
import { useEffect } from 'react';

import { isDesktop } from '../../platform/desktop';
import { on } from '../../platform/invoke';
import { ShellEvent } from '../../platform/windowEvents';
import { liveValues } from '../../polling/liveValues';
import { kLogicLoopMs, LogicLoop, nodeCount, shouldRunLogic } from '../../screens/wiresheet/runtime/logicLoop';
import { useLogicValues, type LogicOutputs } from '../../screens/wiresheet/runtime/logicValues';
import { useProjectStore } from '../../session/project/projectStore';

export function useLogicLoop(loggedIn: boolean, isEditMode: boolean) {
  const wireData = useProjectStore((s) => s.wireData);
  const liveMonitoring = useLogicValues((s) => s.liveMonitoring);
  // Counted when the loop starts; it restarts when any condition changes.
  const run = shouldRunLogic({ loggedIn, isEditMode, liveMonitoring, wireData });
  const hasNodes = nodeCount(wireData) > 0;

  useEffect(() => {
    if (!run) return;
    if (isDesktop) {
      return on(ShellEvent.BackendLogicUpdated, (payload: unknown) => {
        const update = (payload ?? {}) as { logic_outputs?: LogicOutputs; virtual_memory?: Record<string, number | null> };
        useLogicValues.getState().publish(update.logic_outputs ?? {}, update.virtual_memory ?? {});
        liveValues.changed();
      });
    }
    const loop = new LogicLoop();
    const timer = setInterval(() => {
      const { outputs, virtualMemory } = loop.pass(useProjectStore.getState().wireData, liveValues.nested);
      useLogicValues.getState().publish(outputs, virtualMemory);
      liveValues.changed();
    }, kLogicLoopMs);
    return () => clearInterval(timer);
    // The sheets' content is read on every pass; only whether there are nodes restarts the loop.
  }, [run, hasNodes]);
}
