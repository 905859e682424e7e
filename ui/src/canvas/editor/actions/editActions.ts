// The editor's commands, each once: its name, the label each view shows it with, the keys that
// run it, when it may run and what it does. The menu bar's edit menu, the window's and the
// canvas's keys, the canvas context menu and the edit toolbar are views of this table.
import { useProjectStore } from '../../../session/project/projectStore';
import type { ComponentRecord } from '../../model/records';
import { redoPages, undoPages, type ProjectStoreApi } from '../componentUpdate';
import type { Point } from '../editGeometry';
import { actedOn, alignComponents, flipComponents, groupComponents, kAlignments, reorder, rotateComponents, toggleLock, ungroupComponents, type Alignment } from '../commands/editRules';

// The page canvas in edit mode, as the commands reach it.
export interface CanvasEditor {
  page(): ComponentRecord[];
  selection(): string[];
  update(list: readonly ComponentRecord[]): void;
  setSelection(ids: string[]): void;
  copy(ids: readonly string[]): void;
  // At the given canvas point; without one, 20 units right and down of the copied set.
  paste(at: Point | undefined): void;
  remove(ids: readonly string[]): void;
  duplicate(ids: readonly string[]): void;
  // The pointer's canvas position while it is over the stage.
  pointer(): Point | undefined;
  openSettings(id: string): void;
  openCrop(id: string): void;
  openArray(ids: string[]): void;
}

export interface EditHistory {
  undo(): void;
  redo(): void;
  canUndo(): boolean;
  canRedo(): boolean;
}

export interface ActionContext {
  isEditMode: boolean;
  history?: EditHistory;
  editor?: CanvasEditor;
  // The context menu's component and the canvas point the menu was opened at.
  target?: string;
  at?: Point;
}

// Ctrl stands for Ctrl or Cmd, and then Alt must be up and Shift as given; a chord without Ctrl
// takes the key with any modifiers.
export interface KeyChord {
  key: string;
  ctrl?: true;
  shift?: boolean;
}

export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}

// Which listener takes the keys: the window's (any screen) or the page canvas's (edit mode).
export type KeyScope = 'window' | 'canvas';

export type EditMenuId = 'edit_undo' | 'edit_cut' | 'edit_copy' | 'edit_paste' | 'edit_delete';

export type EditActionName =
  | 'undo'
  | 'redo'
  | 'cut'
  | 'copy'
  | 'paste'
  | 'delete'
  | 'duplicate'
  | 'selectAll'
  | 'settings'
  | 'crop'
  | 'rotateLeft'
  | 'rotateRight'
  | 'flipX'
  | 'flipY'
  | `align-${Alignment}`
  | 'lock'
  | 'front'
  | 'back'
  | 'arrayDuplicate'
  | 'group'
  | 'ungroup';

export interface EditAction {
  name: EditActionName;
  // The menu bar's entry and its label.
  menu?: { id: EditMenuId; label: string };
  // The context menu's entry: its label (the lock's reads as its target stands) and test id.
  context?: { label: string | ((target: ComponentRecord | undefined) => string); testId: string };
  // The edit toolbar's button: its title and test id.
  toolbar?: { title: string; testId: string };
  // The key shown beside the entry.
  shortcut?: string;
  keys?: { scope: KeyScope; chords: readonly KeyChord[] };
  enabled: (ctx: ActionContext) => boolean;
  perform: (ctx: ActionContext) => void;
}

const onCanvas = (ctx: ActionContext) => ctx.isEditMode && ctx.editor !== undefined;

// The context menu acts on its target (with the selection when the target is in it); the menu
// bar and the keys on the selection.
const actedIds = (ctx: ActionContext, editor: CanvasEditor) => (ctx.target ? actedOn(ctx.target, editor.selection()) : editor.selection());

// An edit of the page's records through one rule.
function pageEdit(name: EditActionName, label: string, testId: string, rule: (page: ComponentRecord[], ids: string[]) => ComponentRecord[]): EditAction {
  return {
    name,
    context: { label, testId },
    enabled: onCanvas,
    perform: (ctx) => {
      const editor = ctx.editor;
      if (editor) editor.update(rule(editor.page(), actedIds(ctx, editor)));
    },
  };
}

const onTarget = (name: EditActionName, label: string, testId: string, run: (editor: CanvasEditor, target: string) => void): EditAction => ({
  name,
  context: { label, testId },
  enabled: (ctx) => onCanvas(ctx) && ctx.target !== undefined,
  perform: (ctx) => {
    if (ctx.editor && ctx.target !== undefined) run(ctx.editor, ctx.target);
  },
});

const onSelection = (run: (editor: CanvasEditor, ids: string[], ctx: ActionContext) => void) => (ctx: ActionContext) => {
  if (ctx.editor) run(ctx.editor, actedIds(ctx, ctx.editor), ctx);
};

export const kEditActions: readonly EditAction[] = [
  {
    name: 'undo',
    menu: { id: 'edit_undo', label: 'menu.edit.undo' },
    toolbar: { title: 'editToolbar.undo', testId: 'etb-undo' },
    shortcut: 'Ctrl+Z',
    keys: { scope: 'window', chords: [{ key: 'z', ctrl: true, shift: false }] },
    enabled: (ctx) => ctx.history?.canUndo() === true,
    perform: (ctx) => ctx.history?.undo(),
  },
  {
    name: 'redo',
    toolbar: { title: 'editToolbar.redo', testId: 'etb-redo' },
    keys: {
      scope: 'window',
      chords: [
        { key: 'z', ctrl: true, shift: true },
        { key: 'y', ctrl: true, shift: false },
      ],
    },
    enabled: (ctx) => ctx.history?.canRedo() === true,
    perform: (ctx) => ctx.history?.redo(),
  },
  {
    name: 'cut',
    menu: { id: 'edit_cut', label: 'menu.edit.cut' },
    shortcut: 'Ctrl+X',
    enabled: onCanvas,
    perform: onSelection((editor, ids) => {
      editor.copy(ids);
      editor.remove(ids);
    }),
  },
  {
    name: 'copy',
    menu: { id: 'edit_copy', label: 'menu.edit.copy' },
    context: { label: 'ctx.copy', testId: 'ctx-copy' },
    shortcut: 'Ctrl+C',
    keys: { scope: 'canvas', chords: [{ key: 'c', ctrl: true, shift: false }] },
    enabled: onCanvas,
    perform: onSelection((editor, ids) => editor.copy(ids)),
  },
  {
    name: 'paste',
    menu: { id: 'edit_paste', label: 'menu.edit.paste' },
    context: { label: 'ctx.paste', testId: 'ctx-paste' },
    shortcut: 'Ctrl+V',
    keys: { scope: 'canvas', chords: [{ key: 'v', ctrl: true, shift: false }] },
    enabled: onCanvas,
    perform: (ctx) => ctx.editor?.paste(ctx.at ?? ctx.editor.pointer()),
  },
  {
    name: 'delete',
    menu: { id: 'edit_delete', label: 'menu.edit.delete' },
    context: { label: 'ctx.delete', testId: 'ctx-delete' },
    shortcut: 'Del',
    keys: { scope: 'canvas', chords: [{ key: 'Delete' }, { key: 'Backspace' }] },
    enabled: onCanvas,
    // From the context menu only the clicked component goes.
    perform: (ctx) => ctx.editor?.remove(ctx.target !== undefined ? [ctx.target] : ctx.editor.selection()),
  },
  {
    name: 'duplicate',
    context: { label: 'editCmd.duplicate', testId: 'ctx-duplicate' },
    shortcut: 'Ctrl+D',
    keys: { scope: 'canvas', chords: [{ key: 'd', ctrl: true, shift: false }] },
    enabled: onCanvas,
    perform: onSelection((editor, ids) => editor.duplicate(ids)),
  },
  {
    name: 'selectAll',
    keys: { scope: 'canvas', chords: [{ key: 'a', ctrl: true, shift: false }] },
    enabled: onCanvas,
    perform: (ctx) => ctx.editor?.setSelection(ctx.editor.page().map((c) => String(c.id))),
  },
  onTarget('settings', 'ctx.settings', 'ctx-settings', (editor, target) => editor.openSettings(target)),
  onTarget('crop', 'editCmd.crop', 'ctx-crop', (editor, target) => editor.openCrop(target)),
  pageEdit('rotateLeft', 'editCmd.rotateLeft', 'ctx-rotate-left', (page, ids) => rotateComponents(page, ids, -90)),
  pageEdit('rotateRight', 'editCmd.rotateRight', 'ctx-rotate-right', (page, ids) => rotateComponents(page, ids, 90)),
  pageEdit('flipX', 'editCmd.flipX', 'ctx-flip-x', (page, ids) => flipComponents(page, ids, 'x')),
  pageEdit('flipY', 'editCmd.flipY', 'ctx-flip-y', (page, ids) => flipComponents(page, ids, 'y')),
  ...kAlignments.map((how) => pageEdit(`align-${how}`, `editCmd.align.${how}`, `ctx-align-${how}`, (page, ids) => alignComponents(page, ids, how))),
  {
    ...onTarget('lock', 'editCmd.lock', 'ctx-lock', (editor, target) => {
      const result = toggleLock(editor.page(), target, editor.selection());
      editor.update(result.components);
      editor.setSelection(result.selection);
    }),
    context: { label: (target) => (target?.locked === true ? 'editCmd.unlock' : 'editCmd.lock'), testId: 'ctx-lock' },
  },
  pageEdit('front', 'editCmd.front', 'ctx-front', (page, ids) => reorder(page, ids, 'front')),
  pageEdit('back', 'editCmd.back', 'ctx-back', (page, ids) => reorder(page, ids, 'back')),
  { name: 'arrayDuplicate', context: { label: 'editCmd.arrayDuplicate', testId: 'ctx-array' }, enabled: onCanvas, perform: onSelection((editor, ids) => editor.openArray(ids)) },
  pageEdit('group', 'editCmd.group', 'ctx-group', (page, ids) => groupComponents(page, ids, Date.now())),
  pageEdit('ungroup', 'editCmd.ungroup', 'ctx-ungroup', (page, ids) => ungroupComponents(page, ids)),
];

const kByName = new Map(kEditActions.map((a) => [a.name, a]));

export function editAction(name: EditActionName): EditAction {
  const action = kByName.get(name);
  if (!action) throw new Error(`no edit action ${name}`);
  return action;
}

// Runs the action when it may run now; true when it did.
export function performAction(name: EditActionName, ctx: ActionContext): boolean {
  const action = editAction(name);
  if (!action.enabled(ctx)) return false;
  action.perform(ctx);
  return true;
}

export function chordMatches(chord: KeyChord, press: KeyPress): boolean {
  const key = press.key.length === 1 ? press.key.toLowerCase() : press.key;
  if (key !== chord.key) return false;
  if (!chord.ctrl) return true;
  return (press.ctrlKey || press.metaKey) && !press.altKey && press.shiftKey === (chord.shift ?? false);
}

// The action a key press of that listener stands for.
export function actionForKey(press: KeyPress, scope: KeyScope): EditActionName | undefined {
  return kEditActions.find((a) => a.keys?.scope === scope && a.keys.chords.some((c) => chordMatches(c, press)))?.name;
}

// The menu bar's edit menu, in its order.
export const kEditMenuActions = kEditActions.filter((a): a is EditAction & { menu: NonNullable<EditAction['menu']> } => a.menu !== undefined);

// The project's page history, marking the project changed when a step was taken.
export function storeHistory(onChanged: () => void, store: ProjectStoreApi = useProjectStore): EditHistory {
  return {
    undo: () => {
      if (undoPages(store)) onChanged();
    },
    redo: () => {
      if (redoPages(store)) onChanged();
    },
    canUndo: () => store.getState().history.undo.length > 0,
    canRedo: () => store.getState().history.redo.length > 0,
  };
}
