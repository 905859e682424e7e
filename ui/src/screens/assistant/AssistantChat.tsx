// The assistant: a floating button moved by dragging (past 5 px, within bounds, position kept)
// and the chat window. Answers are shown as plain text.
import { Bot, BookOpen, Maximize2, Minimize2, Send, Trash2, X } from 'lucide-react';
import { useEffect, useLayoutEffect, useRef, useState, type PointerEvent } from 'react';

import { getServiceAddresses } from '../../api/update';
import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../i18n/translate';
import { isDesktop } from '../../platform/desktop';
import { readLocal, writeLocal } from '../../platform/storage';
import { useDialogs } from '../../notifications/AlertProvider';
import { useToast } from '../../notifications/ToastProvider';
import { askAssistant } from './askAssistant';
import { ChatGuide } from './ChatGuide';
import {
  clampButton,
  greeting,
  kButtonPosKey,
  kGreetingId,
  kHistoryKey,
  kProxyKey,
  kUsageKey,
  nextUsage,
  parseButtonPos,
  parseHistory,
  pastThreshold,
  summaryTags,
  usageToday,
  type ActiveAlarm,
  type ChatMessage,
} from './rules/chat';
import './assistant.css';

export interface AssistantChatProps {
  tagsData: Readonly<Record<string, Readonly<Record<string, unknown>>>>;
  tagCache: () => Readonly<Record<string, unknown>>;
  activeAlarms: readonly ActiveAlarm[];
  projectName?: string;
}

const viewport = () => ({ width: window.innerWidth, height: window.innerHeight });
let serial = 0;
const newId = () => `${Date.now()}-${++serial}`;

export function AssistantChat(p: AssistantChatProps) {
  const { t } = useI18n();
  const toast = useToast();
  const { showConfirm } = useDialogs();
  const [pos, setPos] = useState(() => clampButton(parseButtonPos(readLocal(kButtonPosKey)), viewport()));
  const drag = useRef<{ x: number; y: number; start: { x: number; y: number }; moved: boolean } | null>(null);
  const [open, setOpen] = useState(false);
  const [wide, setWide] = useState(false);
  const [guide, setGuide] = useState(false);
  const [messages, setMessages] = useState<ChatMessage[]>(() => parseHistory(readLocal(kHistoryKey), t('assistant.greeting')));
  const [input, setInput] = useState('');
  const [waiting, setWaiting] = useState(false);
  const [count, setCount] = useState(() => usageToday(readLocal(kUsageKey), new Date()));
  const [limits, setLimits] = useState<{ limit: number; remaining: number } | null>(null);
  const list = useRef<HTMLDivElement>(null);

  useEffect(() => writeLocal(kHistoryKey, JSON.stringify(messages)), [messages]);
  useEffect(() => {
    if (open) setCount(usageToday(readLocal(kUsageKey), new Date()));
  }, [open]);
  useLayoutEffect(() => {
    list.current?.scrollTo?.({ top: list.current.scrollHeight });
  }, [messages, open, waiting]);

  const button = {
    onPointerDown: (e: PointerEvent<HTMLButtonElement>) => {
      drag.current = { x: e.clientX, y: e.clientY, start: pos, moved: false };
      e.currentTarget.setPointerCapture(e.pointerId);
    },
    onPointerMove: (e: PointerEvent<HTMLButtonElement>) => {
      const d = drag.current;
      if (!d) return;
      const dx = e.clientX - d.x;
      const dy = e.clientY - d.y;
      if (!d.moved && !pastThreshold(dx, dy)) return;
      d.moved = true;
      const next = clampButton({ x: d.start.x + dx, y: d.start.y + dy }, viewport());
      setPos(next);
      writeLocal(kButtonPosKey, JSON.stringify(next));
    },
    onPointerUp: () => {
      const d = drag.current;
      drag.current = null;
      if (d && !d.moved) setOpen(true);
    },
  };

  const append = (message: Omit<ChatMessage, 'id'>) => setMessages((all) => [...all, { ...message, id: newId() }]);

  const send = async () => {
    const question = input.trim();
    if (question === '' || waiting) return;
    if (!navigator.onLine) {
      toast.error(t('assistant.offlineToast'));
      append({ role: 'system', content: t('assistant.offlineMessage') });
      return;
    }
    const base = readLocal(kProxyKey) || (await getServiceAddresses().catch(() => ({}) as { aiProxyUrl?: string })).aiProxyUrl;
    if (!base) {
      toast.error(t('assistant.noBase'));
      return;
    }
    const history = messages;
    append({ role: 'user', content: question });
    setInput('');
    setWaiting(true);
    try {
      const reply = await askAssistant({
        base,
        question,
        history,
        projectName: p.projectName,
        tags: summaryTags(p.tagsData, p.tagCache()),
        alarms: p.activeAlarms,
        withDocuments: isDesktop,
        text: t,
      });
      if (reply.limits) setLimits(reply.limits);
      append({ role: 'assistant', content: reply.answer });
      const usage = nextUsage(readLocal(kUsageKey), new Date());
      writeLocal(kUsageKey, usage);
      setCount(usageToday(usage, new Date()));
    } catch (error) {
      append({ role: 'system', content: t('assistant.errorPrefix') + (error instanceof Error ? error.message : String(error)) });
      toast.error(t('assistant.failedToast'));
    } finally {
      setWaiting(false);
    }
  };

  return (
    <>
      {!open && (
        <button
          type="button"
          className="tv-ai-button"
          data-testid="assistant-button"
          title={t('assistant.tooltip')}
          style={{ transform: `translate(${pos.x}px, ${pos.y}px)` }}
          {...button}
        >
          <Bot size={26} />
        </button>
      )}
      {open && (
        <div className={`tv-ai-window${wide ? ' wide' : ''}`} role="dialog" aria-label={t('assistant.title')} data-testid="assistant-chat">
          <div className="tv-ai-head">
            <b>{t('assistant.title')}</b>
            <small data-testid="assistant-usage">
              {limits ? fill(t('assistant.remaining'), limits) : fill(t('assistant.count'), { count })}
            </small>
            <span className="tv-header-spacer" />
            <button type="button" className="tv-icon-btn" title={t(wide ? 'assistant.shrink' : 'assistant.expand')} onClick={() => setWide((w) => !w)}>
              {wide ? <Minimize2 size={15} /> : <Maximize2 size={15} />}
            </button>
            <button type="button" className="tv-icon-btn" title={t('assistant.guide')} onClick={() => setGuide((g) => !g)}>
              <BookOpen size={15} />
            </button>
            <button
              type="button"
              className="tv-icon-btn"
              title={t('assistant.clear')}
              onClick={() => showConfirm({ message: t('assistant.clearConfirm'), type: 'danger', onConfirm: () => setMessages([greeting(t('assistant.greeting'))]) })}
            >
              <Trash2 size={15} />
            </button>
            <button type="button" className="tv-icon-btn" title={t('assistant.close')} onClick={() => setOpen(false)}>
              <X size={15} />
            </button>
          </div>
          {guide && <ChatGuide />}
          <div className="tv-ai-list" ref={list}>
            {messages.map((m) => (
              <div key={m.id} className={`tv-ai-msg ${m.role}`} data-role={m.role}>
                <div className="tv-ai-text">{m.content}</div>
                {m.id !== kGreetingId && (
                  <button type="button" className="tv-ai-del" title={t('assistant.delete')} aria-label={t('assistant.delete')} onClick={() => setMessages((all) => all.filter((x) => x.id !== m.id))}>
                    <X size={12} />
                  </button>
                )}
              </div>
            ))}
            {waiting && <div className="tv-ai-msg assistant tv-ai-wait">{t('assistant.thinking')}</div>}
          </div>
          <div className="tv-ai-input">
            <input
              value={input}
              disabled={waiting}
              placeholder={t('assistant.placeholder')}
              aria-label={t('assistant.placeholder')}
              onChange={(e) => setInput(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === 'Enter' && !e.nativeEvent.isComposing) {
                  e.preventDefault();
                  void send();
                }
              }}
            />
            <button type="button" className="tv-icon-btn" disabled={waiting} title={t('assistant.send')} aria-label={t('assistant.send')} onClick={() => void send()}>
              <Send size={16} />
            </button>
          </div>
        </div>
      )}
    </>
  );
}
