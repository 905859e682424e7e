// The assistant's rules: the stored conversation, the system text sent with each question, the
// messages sent, the daily usage, and how an answer or a failure is read.
export interface ChatMessage {
  id: string;
  role: 'user' | 'assistant' | 'system';
  content: string;
}

export const kHistoryKey = 'scada_ai_chat_history';
export const kUsageKey = 'scada_ai_daily_usage';
export const kButtonPosKey = 'scada_ai_btn_pos';
export const kProxyKey = 'scada_ai_proxy_base_url';
export const kGreetingId = '1';
export const kHistoryTurns = 5;
export const kSummaryTags = 50;
export const kDocumentLimit = 3;

export function greeting(text: string): ChatMessage {
  return { id: kGreetingId, role: 'assistant', content: text };
}

export function parseHistory(stored: string | null, greetingText: string): ChatMessage[] {
  try {
    const list: unknown = stored ? JSON.parse(stored) : null;
    if (Array.isArray(list)) {
      const messages = list.filter(
        (m): m is ChatMessage =>
          !!m && typeof m === 'object' && typeof m.id === 'string' && typeof m.content === 'string' && ['user', 'assistant', 'system'].includes(m.role),
      );
      if (messages.length > 0) return messages;
    }
  } catch {
    // A damaged history starts over.
  }
  return [greeting(greetingText)];
}

// The UTC date as year-month-day.
export function utcDate(now: Date): string {
  return now.toISOString().slice(0, 10);
}

export function usageToday(stored: string | null, now: Date): number {
  try {
    const usage = stored ? (JSON.parse(stored) as { date?: unknown; count?: unknown }) : null;
    if (usage && usage.date === utcDate(now) && typeof usage.count === 'number' && Number.isFinite(usage.count)) return usage.count;
  } catch {
    // unreadable: a new day
  }
  return 0;
}

export function nextUsage(stored: string | null, now: Date): string {
  return JSON.stringify({ date: utcDate(now), count: usageToday(stored, now) + 1 });
}

export interface SummaryTag {
  id: string;
  name: string;
  value: unknown;
}

export interface ActiveAlarm {
  severity?: unknown;
  tag_name?: unknown;
  tag_id?: unknown;
  message?: unknown;
  timestamp?: unknown;
}

// The polled tags grouped by kind, flattened in order; the value from the cache by id or key.
export function summaryTags(tagsData: Readonly<Record<string, Readonly<Record<string, unknown>>>> | undefined, cache: Readonly<Record<string, unknown>>): SummaryTag[] {
  const out: SummaryTag[] = [];
  for (const records of Object.values(tagsData ?? {})) {
    if (!records || typeof records !== 'object') continue;
    for (const [key, raw] of Object.entries(records)) {
      if (!raw || typeof raw !== 'object') continue;
      const record = raw as Record<string, unknown>;
      const id = record.id !== undefined && record.id !== null && record.id !== '' ? String(record.id) : key;
      const value = cache[id] ?? cache[key] ?? record.value;
      out.push({ id, name: typeof record.name === 'string' && record.name ? record.name : id, value });
    }
  }
  return out;
}

export function documentContext(docs: ReadonlyArray<{ title?: unknown; content?: unknown }>): string {
  if (docs.length === 0) return '';
  return '\n[참고 자료 (과거 지식/매뉴얼)]\n' + docs.map((d) => `- ${String(d.title ?? '')}: ${String(d.content ?? '')}`).join('\n\n');
}

export function systemText(input: {
  projectName?: string;
  tags: readonly SummaryTag[];
  alarms: readonly ActiveAlarm[];
  formatTime: (value: unknown) => string;
  context: string;
}): string {
  let text = '현재 Tavrix 시스템 상태 요약:\n';
  if (input.projectName) text += `현장명(프로젝트명): ${input.projectName}\n`;
  const tags = input.tags.slice(0, kSummaryTags);
  text += '[태그(센서) 데이터]\n' + (tags.length > 0 ? tags.map((t) => `${t.name}(${t.id}): ${String(t.value ?? '')}`).join(', ') : '설정된 태그가 없습니다.');
  text +=
    '\n\n[현재 발생 중인 알람]\n' +
    (input.alarms.length > 0
      ? input.alarms
          .map((a) => `[${String(a.severity ?? '')}] ${String(a.tag_name || a.tag_id || '')}: ${String(a.message ?? '')} (발생: ${input.formatTime(a.timestamp)})`)
          .join('\n')
      : '현재 발생한 알람이 없습니다.');
  text += '\n\n사용자의 질문에 위 정보를 바탕으로 정확하고 전문적인 산업용 SCADA 관리자 입장에서 답변해 주세요.';
  return text + input.context;
}

// The system text, the last user and assistant messages before the question, the question.
export function assembleMessages(system: string, history: readonly ChatMessage[], question: string): Array<{ role: ChatMessage['role']; content: string }> {
  const turns = history.filter((m) => m.role === 'user' || m.role === 'assistant').slice(-kHistoryTurns);
  return [{ role: 'system', content: system }, ...turns.map((m) => ({ role: m.role, content: m.content })), { role: 'user', content: question }];
}

export function answerText(body: Record<string, unknown> | null, unparsed: string): string {
  const choices = body?.choices;
  const first = Array.isArray(choices) ? (choices[0] as { message?: { content?: unknown } } | undefined) : undefined;
  const content = first?.message?.content;
  if (typeof content === 'string' && content) return content;
  if (typeof body?.reply === 'string' && body.reply) return body.reply;
  if (typeof body?.response === 'string' && body.response) return body.response;
  return unparsed;
}

export function limitsOf(body: Record<string, unknown> | null): { limit: number; remaining: number } | null {
  const limit = body?.limit;
  const remaining = body?.remaining;
  return typeof limit === 'number' && typeof remaining === 'number' ? { limit, remaining } : null;
}

export function httpFailure(status: number, body: Record<string, unknown> | null, texts: { overLimit: string; failed: string }): string {
  if (typeof body?.error === 'string' && body.error) return body.error;
  if (status === 429) return texts.overLimit;
  return texts.failed;
}

// Offsets of the floating button: x in [100 − width, 100], y in [−height/2 + 40, height/2 − 40].
export function clampButton(pos: { x: number; y: number }, viewport: { width: number; height: number }): { x: number; y: number } {
  const x = Math.min(100, Math.max(100 - viewport.width, pos.x));
  const y = Math.min(viewport.height / 2 - 40, Math.max(-viewport.height / 2 + 40, pos.y));
  return { x, y };
}

export const kDragThresholdPx = 5;
export function pastThreshold(dx: number, dy: number): boolean {
  return Math.hypot(dx, dy) > kDragThresholdPx;
}

export function parseButtonPos(stored: string | null): { x: number; y: number } {
  try {
    const pos = stored ? (JSON.parse(stored) as { x?: unknown; y?: unknown }) : null;
    if (pos && typeof pos.x === 'number' && typeof pos.y === 'number' && Number.isFinite(pos.x) && Number.isFinite(pos.y)) return { x: pos.x, y: pos.y };
  } catch {
    // default place
  }
  return { x: 0, y: 0 };
}
