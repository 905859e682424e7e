// One question to the assistant: embedding, documents (desktop only), the system text, the chat
// call. Returns the answer and the limits, or throws an Error with the text to show.
import { requestChat, requestEmbedding, searchDocuments, type DocumentMatch } from '../../api/assistant';
import { koreanStamp } from '../../kit/timeText';
import { answerText, assembleMessages, documentContext, httpFailure, kDocumentLimit, limitsOf, systemText, type ActiveAlarm, type ChatMessage, type SummaryTag } from './rules/chat';

export interface AskInput {
  base: string;
  question: string;
  history: readonly ChatMessage[];
  projectName?: string;
  tags: readonly SummaryTag[];
  alarms: readonly ActiveAlarm[];
  withDocuments: boolean;
  text: (key: string) => string;
}

const formatTime = (value: unknown) => {
  const date = new Date(typeof value === 'number' || typeof value === 'string' ? value : NaN);
  return Number.isNaN(date.getTime()) ? String(value ?? '') : koreanStamp(date, 'plain');
};

export async function askAssistant(input: AskInput): Promise<{ answer: string; limits: { limit: number; remaining: number } | null }> {
  const { text } = input;
  let context = '';
  if (input.withDocuments) {
    let embedding: unknown;
    try {
      const reply = await requestEmbedding(input.base, input.question);
      if (!reply.ok) throw new Error();
      embedding = reply.body?.embedding;
    } catch {
      throw new Error(text('assistant.embedFailed'));
    }
    if (!Array.isArray(embedding) || !embedding.every((n) => typeof n === 'number')) throw new Error(text('assistant.embedFormat'));
    const docs: DocumentMatch[] = await searchDocuments(embedding as number[], kDocumentLimit).catch(() => []);
    context = documentContext(Array.isArray(docs) ? docs : []);
  }
  const system = systemText({ projectName: input.projectName, tags: input.tags, alarms: input.alarms, formatTime, context });
  let reply;
  try {
    reply = await requestChat(input.base, assembleMessages(system, input.history, input.question));
  } catch {
    throw new Error(text('assistant.callFailed'));
  }
  if (!reply.ok) throw new Error(httpFailure(reply.status, reply.body, { overLimit: text('assistant.overLimit'), failed: text('assistant.callFailed') }));
  return { answer: answerText(reply.body, text('assistant.unparsed')), limits: limitsOf(reply.body) };
}
