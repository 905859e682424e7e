// The symbol library: the listing shell command (a browser has none, and its call rejects).
import { invoke } from '../platform/invoke';

export interface SymbolEntry {
  id: string;
  filename?: string;
  type: string;
  category?: string;
  content?: string;
  src?: string;
}

const isEntry = (e: unknown): e is SymbolEntry =>
  !!e && typeof e === 'object' && typeof (e as SymbolEntry).id === 'string' && typeof (e as SymbolEntry).type === 'string';

export async function getSvgSymbols(): Promise<SymbolEntry[]> {
  const reply = await invoke<unknown>('get-svg-symbols');
  return Array.isArray(reply) ? reply.filter(isEntry) : [];
}
