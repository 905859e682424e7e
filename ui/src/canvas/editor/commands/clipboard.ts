// The edit clipboard: {pageId, components}, in memory and in the window's session storage, so a
// copy survives a reload of the window but never reaches another window.
import { isDrawable, type ComponentRecord } from '../../model/records';

export interface Clipboard {
  pageId?: string;
  components: ComponentRecord[];
}

export const kClipboardKey = 'scada_clipboard';

export const kEmptyClipboard: Clipboard = { components: [] };

// A stored value: {pageId, components}, or a bare list of components without page; anything
// else (or text that is not JSON) counts as empty.
export function parseClipboard(text: string | null | undefined): Clipboard {
  if (!text) return kEmptyClipboard;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return kEmptyClipboard;
  }
  if (Array.isArray(value)) return { components: value.filter(isDrawable) };
  if (!value || typeof value !== 'object') return kEmptyClipboard;
  const record = value as { pageId?: unknown; components?: unknown };
  if (!Array.isArray(record.components)) return kEmptyClipboard;
  const components = record.components.filter(isDrawable);
  return typeof record.pageId === 'string' ? { pageId: record.pageId, components } : { components };
}

export interface ClipboardStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

// One holder per window: memory first; the session copy is what a reloaded window finds.
export class ClipboardHolder {
  private held: Clipboard | undefined;

  constructor(private readonly storage: () => ClipboardStorage | undefined) {}

  read(): Clipboard {
    if (this.held) return this.held;
    let text: string | null = null;
    try {
      text = this.storage()?.getItem(kClipboardKey) ?? null;
    } catch {
      text = null;
    }
    return parseClipboard(text);
  }

  // A set too big for session storage stays in memory only.
  write(clipboard: Clipboard): void {
    this.held = clipboard;
    try {
      this.storage()?.setItem(kClipboardKey, JSON.stringify(clipboard));
    } catch {
      // kept in memory
    }
  }

  isEmpty(): boolean {
    return this.read().components.length === 0;
  }
}

export const windowClipboard = new ClipboardHolder(() => (typeof sessionStorage === 'undefined' ? undefined : sessionStorage));
