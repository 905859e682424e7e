// The canvas editor's keys as commands; the canvas carries them out.
import { actionForKey } from './actions/editActions';
import { arrowStep } from './dragRules';

// The table's actions on the canvas's keys, and the keys that are the canvas's own.
export type CanvasKeyAction = 'copy' | 'paste' | 'duplicate' | 'selectAll' | 'delete';

export type EditorCommand = { kind: CanvasKeyAction } | { kind: 'escape' } | { kind: 'enter' } | { kind: 'move'; dx: number; dy: number };

export interface KeyInput {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  repeat: boolean;
  // The focused element, to leave typing alone.
  target?: { tagName?: string; isContentEditable?: boolean } | null;
}

const kTypingTags = new Set(['INPUT', 'TEXTAREA', 'SELECT']);

export function isTyping(target: KeyInput['target']): boolean {
  if (!target) return false;
  return target.isContentEditable === true || kTypingTags.has((target.tagName ?? '').toUpperCase());
}

const kArrows: Record<string, [number, number]> = {
  ArrowLeft: [-1, 0],
  ArrowRight: [1, 0],
  ArrowUp: [0, -1],
  ArrowDown: [0, 1],
};

export function editorCommand(event: KeyInput): EditorCommand | undefined {
  if (isTyping(event.target)) return undefined;
  const arrow = kArrows[event.key];
  if (arrow) {
    const step = arrowStep({ shift: event.shiftKey, alt: event.altKey });
    return { kind: 'move', dx: arrow[0] * step, dy: arrow[1] * step };
  }
  // Held keys repeat only for moving.
  if (event.repeat) return undefined;
  const action = actionForKey(event, 'canvas');
  if (action) return { kind: action as CanvasKeyAction };
  if (event.key === 'Escape') return { kind: 'escape' };
  if (event.key === 'Enter') return { kind: 'enter' };
  return undefined;
}
