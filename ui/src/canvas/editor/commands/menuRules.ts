// The entries of the canvas context menus and where a menu stands.
import type { ComponentRecord } from '../../model/records';
import { imageSource } from './cropRules';
import { editAction, type EditActionName } from '../actions/editActions';
import { isGrouped, kAlignments } from './editRules';

export interface MenuState {
  x: number;
  y: number;
  type: 'component' | 'bg';
  targetId?: string;
  // Where on the canvas the menu was asked for: a paste from it lands there.
  at: { x: number; y: number };
}

export type MenuEntry = { label: string; shortcut?: string; action: EditActionName; disabled?: boolean; testId: string } | { separator: true } | { submenu: string; testId: string; entries: MenuEntry[] };

// The entry of an action of the table, as the target stands.
function entry(name: EditActionName, target?: ComponentRecord): MenuEntry {
  const action = editAction(name);
  const context = action.context!;
  const label = typeof context.label === 'function' ? context.label(target) : context.label;
  return action.shortcut === undefined ? { label, action: name, testId: context.testId } : { label, shortcut: action.shortcut, action: name, testId: context.testId };
}

// The component menu, as the target and the selection stand.
export function componentMenu(target: ComponentRecord, selection: readonly ComponentRecord[], clipboardEmpty: boolean): MenuEntry[] {
  const at = (name: EditActionName) => entry(name, target);
  const entries: MenuEntry[] = [at('settings')];
  if (imageSource(target)) entries.push(at('crop'));
  entries.push({ separator: true }, at('copy'));
  if (!clipboardEmpty) entries.push(at('paste'));
  entries.push({ separator: true }, at('rotateLeft'), at('rotateRight'), at('flipX'), at('flipY'));
  if (selection.length >= 2) entries.push({ submenu: 'editCmd.align', testId: 'ctx-align', entries: kAlignments.map((how) => at(`align-${how}`)) });
  entries.push({ separator: true }, at('lock'), at('front'), at('back'), { separator: true }, at('duplicate'), at('arrayDuplicate'));
  if (selection.length >= 2) entries.push(at('group'));
  if (selection.some(isGrouped)) entries.push(at('ungroup'));
  entries.push({ separator: true }, at('delete'));
  return entries;
}

export function backgroundMenu(clipboardEmpty: boolean): MenuEntry[] {
  const paste = entry('paste') as Extract<MenuEntry, { action: EditActionName }>;
  return [{ ...paste, shortcut: clipboardEmpty ? 'editCmd.empty' : paste.shortcut, disabled: clipboardEmpty }];
}

// A menu wanted at (x, y) stays inside the window, 4 pixels from its edges.
export function placeMenu(wanted: { x: number; y: number }, size: { width: number; height: number }, win: { width: number; height: number }): { x: number; y: number } {
  const margin = 4;
  return {
    x: Math.max(margin, Math.min(wanted.x, win.width - size.width - margin)),
    y: Math.max(margin, Math.min(wanted.y, win.height - size.height - margin)),
  };
}
