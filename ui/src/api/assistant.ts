// The assistant's outside chat service (the AI proxy) and the desktop's document store search.
import { invoke } from '../platform/invoke';

export interface ChatTurn {
  role: 'user' | 'assistant' | 'system';
  content: string;
}

export interface ProxyReply {
  ok: boolean;
  status: number;
  body: Record<string, unknown> | null;
}

async function postJson(url: string, body: unknown, timeoutMs: number): Promise<ProxyReply> {
  const reply = await fetch(url, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
    signal: AbortSignal.timeout(timeoutMs),
  });
  let parsed: Record<string, unknown> | null = null;
  try {
    const value: unknown = await reply.json();
    parsed = value && typeof value === 'object' ? (value as Record<string, unknown>) : null;
  } catch {
    parsed = null;
  }
  return { ok: reply.ok, status: reply.status, body: parsed };
}

const join = (base: string, path: string) => `${base.replace(/\/+$/, '')}${path}`;

export const requestEmbedding = (base: string, text: string) => postJson(join(base, '/agent/embeddings'), { text }, 30_000);
export const requestChat = (base: string, messages: ChatTurn[]) => postJson(join(base, '/agent/scada-chat'), { messages }, 120_000);

export interface DocumentMatch {
  title?: string;
  content?: string;
}

export const searchDocuments = (embedding: number[], limit: number) => invoke<DocumentMatch[]>('ai_search_documents', embedding, limit);
