import { describe, expect, it } from 'vitest';

import { menuActions, type MenuDeps } from '../../../src/app/frame/menuActions';
import { dispatchMenu, menuBar } from '../../../src/app/frame/menuTable';
import { shortcutFor } from '../../../src/app/hooks/shortcuts';
import { kEditActions, type EditActionName, type KeyChord } from '../../../src/canvas/editor/actions/editActions';
import { editorCommand } from '../../../src/canvas/editor/editorKeys';
import { componentMenu, type MenuEntry } from '../../../src/canvas/editor/commands/menuRules';
import type { ComponentRecord } from '../../../src/canvas/model/records';

// The edit menu as the bar shows it in edit mode.
const editMenu = menuBar({ isEditMode: true, isDesktop: true, psychrometricOn: false }).find((m) => m.menu === 'edit');

// The menu bar's handler, recording which action an entry ran.
function runFromMenu(id: string): EditActionName[] {
  const ran: EditActionName[] = [];
  const deps = new Proxy({ t: (k: string) => k, isEditMode: true, runEdit: (name: EditActionName) => ran.push(name) } as unknown as MenuDeps, {
    get: (target, key: string) => (key in target ? target[key as keyof MenuDeps] : () => undefined),
  });
  dispatchMenu(menuActions(deps), id);
  return ran;
}

// Every entry of the context menu as it is at its fullest: an image with a source, two grouped
// ones selected, the clipboard filled.
const a: ComponentRecord = { id: 'a', type: 'Pump', groupId: 'g' };
const b: ComponentRecord = { id: 'b', type: 'Image', src: 'data:x', groupId: 'g' };
const flat = (entries: MenuEntry[]): MenuEntry[] => entries.flatMap((e) => ('submenu' in e ? flat(e.entries) : [e]));
const contextEntries = flat(componentMenu(b, [a, b], false));

// A key press of the chord, as the browser sends it (a letter with Shift comes upper case).
const press = (c: KeyChord) => ({
  key: c.shift && c.key.length === 1 ? c.key.toUpperCase() : c.key,
  ctrlKey: c.ctrl === true,
  metaKey: false,
  shiftKey: c.shift === true,
  altKey: false,
});
const body = { tagName: 'BODY' } as unknown as EventTarget;

describe('edit action table', () => {
  it('shows the edit menu with the entries of the table', () => {
    expect(editMenu?.title).toBe('menu.edit');
    expect(editMenu?.rows.map((r) => [r.id, r.label, r.shortcut])).toEqual(
      kEditActions.filter((x) => x.menu).map((x) => [x.menu!.id, x.menu!.label, x.shortcut]),
    );
  });

  it.each(kEditActions.map((action) => [action.name, action] as const))('%s is reachable from its menu entries and its keys', (name, action) => {
    const roads: string[] = [];
    if (action.menu) {
      expect(editMenu?.rows.some((r) => r.id === action.menu!.id)).toBe(true);
      expect(runFromMenu(action.menu.id)).toEqual([name]);
      roads.push('menu bar');
    }
    if (action.context) {
      const entry = contextEntries.find((e) => 'action' in e && e.action === name);
      expect(entry && 'testId' in entry && entry.testId).toBe(action.context.testId);
      roads.push('context menu');
    }
    if (action.toolbar) roads.push('toolbar');
    for (const chord of action.keys?.chords ?? []) {
      const key = press(chord);
      if (action.keys!.scope === 'window') expect(shortcutFor({ ...key, target: body }, true, false)).toBe(name);
      else expect(editorCommand({ ...key, repeat: false, target: null })).toEqual({ kind: name });
      roads.push('key');
    }
    expect(roads.length, `${name} has no road`).toBeGreaterThan(0);
  });

});
