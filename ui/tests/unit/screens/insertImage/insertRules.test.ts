import { describe, expect, it, vi } from 'vitest';

import { insertIntoActivePage } from '../../../../src/screens/insertImage/insertIntoPage';
import { createProjectStore } from '../../../../src/session/project/projectStore';

import { clampInterval, frameId, imageComponentOf, parseStoredPictures, pictureId } from '../../../../src/screens/insertImage/insertRules';

describe('insert dialogs', () => {
  const base = { id: 'comp_1700000000000', type: 'Image', x: 100, y: 100, width: 200, height: 200, tags: {}, style: { enableZoomOnClick: false } };
  const frames = [{ id: 'frame_1_aaaa', name: 'f1', src: 'data:a' }];
  it.each([
    [{ kind: 'picture', name: 'plan', src: 'data:image/webp;base64,x' }, { ...base, label: 'plan', src: 'data:image/webp;base64,x' }],
    [{ kind: 'gif', name: 'fan', src: 'data:image/gif;base64,y' }, { ...base, label: 'fan', src: 'data:image/gif;base64,y', animationType: 'gif' }],
    [
      { kind: 'frames', name: '애니메이션_1프레임', frames, frameInterval: 650 },
      { ...base, label: '애니메이션_1프레임', animationType: 'frames', frames, frameInterval: 650 },
    ],
  ] as const)('%j becomes an image component', (result, want) => expect(imageComponentOf(result as never, 1700000000000)).toEqual(want));

  it.each([
    [null, []],
    ['broken', []],
    ['{"id":"x"}', []],
    ['[{"id":"img_1_abcd","name":"a","src":"data:a","fileName":"a.png"},{"id":"no-src"},7]', [{ id: 'img_1_abcd', name: 'a', src: 'data:a', fileName: 'a.png' }]],
  ])('stored pictures %s', (text, want) => expect(parseStoredPictures(text)).toEqual(want));

  it.each([
    [500, 500],
    [49, 50],
    [0, 50],
    [5001, 5000],
    [99999, 5000],
    [520, 500],
    [530, 550],
    [Number.NaN, 500],
  ])('interval %d ms is %d', (value, want) => expect(clampInterval(value)).toBe(want));

  it('ids', () => {
    expect(pictureId(7, () => 0.99)).toBe('img_7_zzzz');
    expect(frameId(7, () => 0)).toBe('frame_7_0000');
  });
});

describe('inserting on the page', () => {
  it('lands on the template source of an instance page as one undo step, after the undrawn record', () => {
    const store = createProjectStore(() => 0);
    const source = { id: 'tmpl', name: 'T', components: [{ id: 'p', type: 'Pump' }, { id: 9 }] };
    const instance = { id: 'inst', name: 'I', components: [], canvasSettings: { sourcePageId: 'tmpl' } };
    store.getState().setPages([source, instance]);
    store.getState().setActivePageId('inst');
    const unsaved = vi.fn();
    expect(insertIntoActivePage({ kind: 'picture', name: 'plan', src: 'data:x' }, unsaved, 42, store)).toBe(true);
    const components = store.getState().pages[0]!.components as Array<Record<string, unknown>>;
    expect(components.map((c) => c.id)).toEqual(['p', 9, 'comp_42']);
    expect(components[2]).toMatchObject({ type: 'Image', label: 'plan', src: 'data:x', x: 100, y: 100, width: 200, height: 200 });
    expect(store.getState().pages[1]).toBe(instance);
    expect(unsaved).toHaveBeenCalledOnce();
    expect(store.getState().undo()).toBe(true);
    expect(store.getState().pages[0]).toBe(source);
  });

  it('does nothing without an active page', () => {
    const store = createProjectStore(() => 0);
    store.getState().setActivePageId('gone');
    expect(insertIntoActivePage({ kind: 'gif', name: 'g', src: 'data:g' }, vi.fn(), 1, store)).toBe(false);
    expect(store.getState().pages).toEqual([]);
  });
});
