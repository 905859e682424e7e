// The entries of the canvas context menus and where a menu stands.
import type { ComponentRecord } from '../../model/records';
import { imageSource } from './cropRules';
import type { Alignment } from './editRules';
import { isGrouped } from './editRules';

export interface MenuState {
  x: number;
  y: number;
  type: 'component' | 'bg';
  targetId?: string;
  // Where on the canvas the menu was asked for: a paste from it lands there.
  at: { x: number; y: number };
}

export type MenuAction =
  | { kind: 'settings' }
  | { kind: 'crop' }
  | { kind: 'copy' }
  | { kind: 'paste' }
  | { kind: 'rotate'; degrees: -90 | 90 }
  | { kind: 'flip'; axis: 'x' | 'y' }
  | { kind: 'align'; how: Alignment }
  | { kind: 'lock' }
  | { kind: 'front' }
  | { kind: 'back' }
  | { kind: 'duplicate' }
  | { kind: 'arrayDuplicate' }
  | { kind: 'group' }
  | { kind: 'ungroup' }
  | { kind: 'delete' };

export type MenuEntry = { label: string; shortcut?: string; action: MenuAction; disabled?: boolean; testId: string } | { separator: true } | { submenu: string; testId: string; entries: MenuEntry[] };

const kAlignOrder: readonly Alignment[] = ['left', 'center-h', 'right', 'top', 'center-v', 'bottom', 'distribute-h', 'distribute-v'];

// The component menu, as the target and the selection stand.
export function componentMenu(target: ComponentRecord, selection: readonly ComponentRecord[], clipboardEmpty: boolean): MenuEntry[] {
  const entries: MenuEntry[] = [{ label: 'ctx.settings', action: { kind: 'settings' }, testId: 'ctx-settings' }];
  if (imageSource(target)) entries.push({ label: 'editCmd.crop', action: { kind: 'crop' }, testId: 'ctx-crop' });
  entries.push({ separator: true }, { label: 'ctx.copy', shortcut: 'Ctrl+C', action: { kind: 'copy' }, testId: 'ctx-copy' });
  if (!clipboardEmpty) entries.push({ label: 'ctx.paste', shortcut: 'Ctrl+V', action: { kind: 'paste' }, testId: 'ctx-paste' });
  entries.push(
    { separator: true },
    { label: 'editCmd.rotateLeft', action: { kind: 'rotate', degrees: -90 }, testId: 'ctx-rotate-left' },
    { label: 'editCmd.rotateRight', action: { kind: 'rotate', degrees: 90 }, testId: 'ctx-rotate-right' },
    { label: 'editCmd.flipX', action: { kind: 'flip', axis: 'x' }, testId: 'ctx-flip-x' },
    { label: 'editCmd.flipY', action: { kind: 'flip', axis: 'y' }, testId: 'ctx-flip-y' },
  );
  if (selection.length >= 2) {
    entries.push({
      submenu: 'editCmd.align',
      testId: 'ctx-align',
      entries: kAlignOrder.map((how) => ({ label: `editCmd.align.${how}`, action: { kind: 'align', how }, testId: `ctx-align-${how}` })),
    });
  }
  entries.push(
    { separator: true },
    { label: target.locked === true ? 'editCmd.unlock' : 'editCmd.lock', action: { kind: 'lock' }, testId: 'ctx-lock' },
    { label: 'editCmd.front', action: { kind: 'front' }, testId: 'ctx-front' },
    { label: 'editCmd.back', action: { kind: 'back' }, testId: 'ctx-back' },
    { separator: true },
    { label: 'editCmd.duplicate', shortcut: 'Ctrl+D', action: { kind: 'duplicate' }, testId: 'ctx-duplicate' },
    { label: 'editCmd.arrayDuplicate', action: { kind: 'arrayDuplicate' }, testId: 'ctx-array' },
  );
  if (selection.length >= 2) entries.push({ label: 'editCmd.group', action: { kind: 'group' }, testId: 'ctx-group' });
  if (selection.some(isGrouped)) entries.push({ label: 'editCmd.ungroup', action: { kind: 'ungroup' }, testId: 'ctx-ungroup' });
  entries.push({ separator: true }, { label: 'ctx.delete', shortcut: 'Del', action: { kind: 'delete' }, testId: 'ctx-delete' });
  return entries;
}

export function backgroundMenu(clipboardEmpty: boolean): MenuEntry[] {
  return [{ label: 'ctx.paste', shortcut: clipboardEmpty ? 'editCmd.empty' : 'Ctrl+V', action: { kind: 'paste' }, disabled: clipboardEmpty, testId: 'ctx-paste' }];
}

// A menu wanted at (x, y) stays inside the window, 4 pixels from its edges.
export function placeMenu(wanted: { x: number; y: number }, size: { width: number; height: number }, win: { width: number; height: number }): { x: number; y: number } {
  const margin = 4;
  return {
    x: Math.max(margin, Math.min(wanted.x, win.width - size.width - margin)),
    y: Math.max(margin, Math.min(wanted.y, win.height - size.height - margin)),
  };
}
