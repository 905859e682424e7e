// The window's keyboard commands. Some are ignored while the key goes to a text field.
import { actionForKey, type KeyPress as ChordPress } from '../../canvas/editor/actions/editActions';

export type Shortcut = 'fullscreen' | 'devtools' | 'saveAll' | 'savePages' | 'sidebarProject' | 'systemLog' | 'newPage' | 'closePage' | 'undo' | 'redo' | 'zoomIn' | 'zoomOut' | 'help';

export interface KeyPress extends ChordPress {
  target: EventTarget | null;
}

export function inTextField(target: EventTarget | null): boolean {
  const element = target as { tagName?: unknown; isContentEditable?: unknown } | null;
  if (!element || typeof element.tagName !== 'string') return false;
  const tag = element.tagName.toUpperCase();
  return tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT' || element.isContentEditable === true;
}

export function shortcutFor(press: KeyPress, isEditMode: boolean, isDesktop: boolean): Shortcut | null {
  const key = press.key.length === 1 ? press.key.toLowerCase() : press.key;
  const ctrl = press.ctrlKey || press.metaKey;
  if (key === 'F1') return 'help';
  if (key === 'F11' && !isEditMode) return 'fullscreen';
  if (key === 'F12' && isDesktop) return 'devtools';
  if (ctrl && press.shiftKey && key === 'l') return 'systemLog';
  if (inTextField(press.target)) return null;
  if (ctrl && press.shiftKey && key === 's') return 'saveAll';
  if (ctrl && !press.altKey && !press.shiftKey && key === 's') return 'savePages';
  const edit = actionForKey(press, 'window');
  if (edit === 'undo' || edit === 'redo') return edit;
  if (ctrl && !press.altKey && (key === '=' || key === '+')) return 'zoomIn';
  if (ctrl && !press.altKey && !press.shiftKey && key === '-') return 'zoomOut';
  if (isEditMode && ctrl && !press.altKey && !press.shiftKey && key === '1') return 'sidebarProject';
  if (isEditMode && ctrl && !press.altKey && !press.shiftKey && key === 't') return 'newPage';
  if (isEditMode && ctrl && !press.altKey && !press.shiftKey && key === 'w') return 'closePage';
  return null;
}
