import { describe, expect, it } from 'vitest';

import { alignComponents, deleteComponents, flipComponents, groupComponents, reorder, rotateComponents, toggleLock, ungroupComponents, type Alignment } from '../../../../../src/canvas/editor/commands/editRules';
import { backgroundMenu, componentMenu, placeMenu } from '../../../../../src/canvas/editor/commands/menuRules';

const a = { id: 'a', type: 'Pump', x: 0, y: 0, width: 100, height: 40 };
const b = { id: 'b', type: 'Pump', x: 200, y: 100, width: 50, height: 20 };
const c = { id: 'c', type: 'Pump', x: 50, y: 300 }; // 60 x 40 by default
const pipe = { id: 'p', type: 'ConnectedPipe', x: 0, y: 0, width: 1920, height: 1080 };
const page = [a, b, c, pipe];

describe('alignment', () => {
  it.each<[Alignment, 'x' | 'y', number[]]>([
    ['left', 'x', [0, 0, 0]],
    ['right', 'x', [150, 200, 190]],
    ['center-h', 'x', [(50 + 225 + 80) / 3 - 50, (50 + 225 + 80) / 3 - 25, (50 + 225 + 80) / 3 - 30]],
    ['top', 'y', [0, 0, 0]],
    ['bottom', 'y', [300, 320, 300]],
    ['center-v', 'y', [(20 + 110 + 320) / 3 - 20, (20 + 110 + 320) / 3 - 10, (20 + 110 + 320) / 3 - 20]],
    ['distribute-h', 'x', [0, 200, 50]],
  ])('%s', (how, axis, want) => {
    const out = alignComponents(page, ['a', 'b', 'c', 'p'], how);
    expect(out.slice(0, 3).map((o) => o[axis])).toEqual(want);
    // The connected pipe's path is in canvas units: it never moves.
    expect(out[3]).toBe(pipe);
  });

  it('one box besides a pipe is no alignment', () => expect(alignComponents(page, ['a', 'p'], 'right')[0]).toBe(a));
});

describe('other edits', () => {
  it('delete removes the given ids only', () => expect(deleteComponents(page, ['b']).map((o) => o.id)).toEqual(['a', 'c', 'p']));
  it('rotation adds -90 / +90', () => {
    expect(rotateComponents([{ ...a, rotation: 90 }], ['a'], 90)[0]!.rotation).toBe(180);
    expect(rotateComponents([a], ['a'], -90)[0]!.rotation).toBe(-90);
  });
  it('flips toggle', () => {
    const once = flipComponents([a], ['a'], 'x');
    expect(once[0]!.flipX).toBe(true);
    expect(flipComponents(once, ['a'], 'x')[0]!.flipX).toBe(false);
  });
  it('group and ungroup', () => {
    const grouped = groupComponents(page, ['a', 'b'], 77);
    expect(grouped.map((o) => o.groupId)).toEqual(['group_77', 'group_77', undefined, undefined]);
    expect('groupId' in ungroupComponents(grouped, ['a'])[0]!).toBe(false);
  });
  it.each([
    ['front', ['a', 'c', 'b', 'p']],
    ['back', ['a', 'p', 'b', 'c']],
  ] as const)('z-order %s keeps the relative order', (where, want) => {
    const list = [a, b, c, pipe];
    const ids = where === 'front' ? ['p', 'b'] : ['p', 'a'];
    expect(reorder(list, ids, where).map((o) => o.id)).toEqual(want);
  });
  it.each([
    ['a selected target locks the selection, which leaves it', 'a', ['a', 'b'], [true, true, undefined], []],
    ['a target outside the selection locks alone', 'c', ['a', 'b'], [undefined, undefined, true], ['a', 'b']],
  ])('%s', (_n, target, sel, locks, after) => {
    const result = toggleLock([a, b, c], target, sel);
    expect(result.components.map((o) => o.locked)).toEqual(locks);
    expect(result.selection).toEqual(after);
  });
  it('a locked target unlocks', () => expect(toggleLock([{ ...a, locked: true }], 'a', ['a']).components[0]!.locked).toBe(false));
});

describe('menus', () => {
  const ids = (entries: ReturnType<typeof componentMenu>) => entries.flatMap((e) => ('testId' in e ? [e.testId] : []));
  it.each([
    ['one plain component, empty clipboard', a, [a], true, ['ctx-settings', 'ctx-copy', 'ctx-rotate-left', 'ctx-rotate-right', 'ctx-flip-x', 'ctx-flip-y', 'ctx-lock', 'ctx-front', 'ctx-back', 'ctx-duplicate', 'ctx-array', 'ctx-delete']],
    [
      'an image with a source among two grouped, clipboard filled',
      { id: 'i', type: 'Image', src: 'data:x', groupId: 'g' },
      [a, { id: 'i', type: 'Image', groupId: 'g' }],
      false,
      ['ctx-settings', 'ctx-crop', 'ctx-copy', 'ctx-paste', 'ctx-rotate-left', 'ctx-rotate-right', 'ctx-flip-x', 'ctx-flip-y', 'ctx-align', 'ctx-lock', 'ctx-front', 'ctx-back', 'ctx-duplicate', 'ctx-array', 'ctx-group', 'ctx-ungroup', 'ctx-delete'],
    ],
    ['an image without a source', { id: 'i', type: 'ShapeImage' }, [], true, ['ctx-settings', 'ctx-copy', 'ctx-rotate-left', 'ctx-rotate-right', 'ctx-flip-x', 'ctx-flip-y', 'ctx-lock', 'ctx-front', 'ctx-back', 'ctx-duplicate', 'ctx-array', 'ctx-delete']],
  ])('%s', (_n, target, sel, empty, want) => expect(ids(componentMenu(target, sel, empty))).toEqual(want));

  it('the lock entry reads as the target stands', () => {
    const lock = componentMenu({ ...a, locked: true }, [], true).find((e) => 'testId' in e && e.testId === 'ctx-lock');
    expect(lock && 'label' in lock && lock.label).toBe('editCmd.unlock');
  });

  it.each([
    [true, true],
    [false, false],
  ])('background paste, clipboard empty %s: inactive %s', (empty, disabled) => {
    const [paste] = backgroundMenu(empty);
    expect(paste && 'action' in paste && paste.disabled).toBe(disabled);
  });

  it.each([
    [{ x: 100, y: 100 }, { x: 100, y: 100 }],
    [{ x: 900, y: 700 }, { x: 796, y: 496 }],
    [{ x: -20, y: -5 }, { x: 4, y: 4 }],
  ])('a menu wanted at %j stands at %j', (wanted, want) => expect(placeMenu(wanted, { width: 200, height: 300 }, { width: 1000, height: 800 })).toEqual(want));
});
