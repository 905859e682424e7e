import { describe, expect, it, vi } from 'vitest';

import { applyComponentUpdate, undoPages } from '../../../../src/canvas/editor/componentUpdate';
import { createProjectStore } from '../../../../src/session/project/projectStore';

describe('canvas updates', () => {
  it('a drag on an instance page moves the template, keeps the undrawn record, and is one undo step', () => {
    let now = 0;
    const store = createProjectStore(() => now);
    const source = { id: 'tmpl', name: 'T', components: [{ id: 'p', type: 'Pump', x: 0 }, { id: 9 }] };
    const instance = { id: 'fixed', name: 'F', components: [], canvasSettings: { sourcePageId: 'tmpl', fixedPrefix: 'AHU_2F' } };
    store.getState().setPages([source, instance]);
    const unsaved = vi.fn();
    for (const [t, x] of [[1000, 10], [1300, 20], [1600, 30]] as const) {
      now = t;
      applyComponentUpdate('fixed', [{ id: 'p', type: 'Pump', x }], true, unsaved, store);
    }
    expect(store.getState().pages[0]!.components).toEqual([{ id: 'p', type: 'Pump', x: 30 }, { id: 9 }]);
    expect(store.getState().pages[1]).toBe(instance);
    expect(unsaved).toHaveBeenCalledTimes(3);
    expect(undoPages(store)).toBe(true);
    expect(store.getState().pages[0]).toBe(source);
    expect(undoPages(store)).toBe(false);
  });
});
