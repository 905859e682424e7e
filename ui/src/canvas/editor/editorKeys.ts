// The canvas editor's keys as commands; the canvas carries them out.
import { arrowStep } from './dragRules';

export type EditorCommand =
  | { kind: 'copy' }
  | { kind: 'paste' }
  | { kind: 'duplicate' }
  | { kind: 'selectAll' }
  | { kind: 'delete' }
  | { kind: 'escape' }
  | { kind: 'enter' }
  | { kind: 'move'; dx: number; dy: number };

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
  const command = event.ctrlKey || event.metaKey;
  const key = event.key.toLowerCase();
  if (command && !event.shiftKey && !event.altKey) {
    if (key === 'c') return { kind: 'copy' };
    if (key === 'v') return { kind: 'paste' };
    if (key === 'd') return { kind: 'duplicate' };
    if (key === 'a') return { kind: 'selectAll' };
  }
  if (event.key === 'Delete' || event.key === 'Backspace') return { kind: 'delete' };
  if (event.key === 'Escape') return { kind: 'escape' };
  if (event.key === 'Enter') return { kind: 'enter' };
  return undefined;
}
