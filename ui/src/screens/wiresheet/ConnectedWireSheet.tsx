// The wire-sheet editor bound to one page's entry of the project's wire map and to the logic
// values the main view publishes.
import { lazy, Suspense } from 'react';

import { liveValues } from '../../polling/liveValues';
import { useProjectStore } from '../../session/project/projectStore';
import { sheetOf } from './editor/sheetRules';
import { useLogicValues } from './runtime/logicValues';

// Loaded on first use: most sessions never open it.
const WireSheetEditor = lazy(() => import('./editor/WireSheetEditor').then((m) => ({ default: m.WireSheetEditor })));

export interface ConnectedWireSheetProps {
  pageId: string;
  isEditMode: boolean;
  theme: 'dark' | 'light';
  onClose?: () => void;
  onChanged?: () => void;
}

// A tag's name from the poller's latest answer, looked up by id in any type.
export function polledTagName(id: string): string | undefined {
  const nested = liveValues.nested ?? {};
  for (const group of Object.values(nested)) {
    const record = group?.[id] as { name?: unknown } | undefined;
    if (record) return typeof record.name === 'string' && record.name !== '' ? record.name : id;
  }
  return undefined;
}

export function ConnectedWireSheet({ pageId, isEditMode, theme, onClose, onChanged }: ConnectedWireSheetProps) {
  const wireData = useProjectStore((s) => s.wireData);
  const outputs = useLogicValues((s) => s.outputs);
  const live = useLogicValues((s) => s.liveMonitoring);
  const setLive = useLogicValues((s) => s.setLiveMonitoring);
  return (
    <Suspense fallback={null}>
      <WireSheetEditor
        key={pageId}
        sheet={sheetOf(wireData, pageId)}
        onUpdate={(sheet) => {
          const store = useProjectStore.getState();
          store.setWireData({ ...store.wireData, [pageId]: sheet });
          onChanged?.();
        }}
        isEditMode={isEditMode}
        theme={theme}
        outputs={outputs}
        isLiveMonitoring={live}
        setLiveMonitoring={setLive}
        tagName={polledTagName}
        onClose={onClose}
      />
    </Suspense>
  );
}
