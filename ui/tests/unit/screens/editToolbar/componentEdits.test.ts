import { afterEach, describe, expect, it, vi } from 'vitest';

import { useEditSelection } from '../../../../src/canvas/editor/editSelection';
import { componentEdits } from '../../../../src/screens/editToolbar/useComponentEdits';
import { useProjectStore } from '../../../../src/session/project/projectStore';

const c = (id: string, type: string, extra: Record<string, unknown> = {}) => ({ id, type, ...extra });

describe('edits of the toolbar and the list', () => {
  afterEach(() => vi.useRealTimers());

  it('a colour drag is one undo step; deleting a group removes its members and clears the selection', () => {
    vi.useFakeTimers();
    vi.setSystemTime(10_000);
    const page = { id: 'pg', name: 'P', components: [c('t', 'Text', { style: { textColor: '#ffffff' } }), c('a', 'Pump'), c('b', 'Pump'), c('d', 'Pump'), { id: 5 }] };
    useProjectStore.setState({ pages: [page], activePageId: 'pg', history: { undo: [], redo: [], lastContinuousAt: null } });
    const unsaved = vi.fn();
    const edits = componentEdits(unsaved);
    for (const colour of ['#110000', '#220000', '#330000', '#440000']) {
      vi.advanceTimersByTime(30);
      edits.replace(c('t', 'Text', { style: { textColor: colour } }), true);
    }
    expect(useProjectStore.getState().pages[0]!.components![0]).toEqual(c('t', 'Text', { style: { textColor: '#440000' } }));
    expect(useProjectStore.getState().history.undo).toHaveLength(1);
    useEditSelection.setState({ selected: ['a'], current: 'a', anchor: 'a' });
    vi.advanceTimersByTime(2000);
    edits.remove(['a', 'b', 'd']);
    expect(useProjectStore.getState().pages[0]!.components!.map((x) => (x as { id: unknown }).id)).toEqual(['t', 5]);
    expect(useEditSelection.getState().current).toBeNull();
    expect(useProjectStore.getState().undo()).toBe(true);
    expect(useProjectStore.getState().undo()).toBe(true);
    expect(useProjectStore.getState().pages[0]).toBe(page);
  });
});
