// A write road with every seam faked: a driven clock, a recording shell and HTTP, toasts, approval
// answers and the control log.
import { HttpError } from '../../../../src/platform/http';
import type { NestedTags, TagStore } from '../../../../src/polling/tagValues';
import type { CommSettings } from '../../../../src/canvas/runtime/controlRules';
import { ControlWriter, type ControlLogEntry } from '../../../../src/canvas/runtime/controlWrite';
import { translate } from '../../../../src/i18n/translate';

export interface HarnessOptions {
  isDesktop?: boolean;
  comm?: CommSettings;
  tags?: NestedTags;
  user?: string;
  approve?: boolean;
  // Why the window may not write at all; null lets it.
  refusal?: string | null;
  // Answers of the shell by command; a thrown value rejects the call.
  invoke?: Record<string, (args: unknown[]) => unknown>;
  // Answer of the HTTP API by path.
  http?: Record<string, (body: unknown) => unknown>;
}

export const ko = (key: string) => translate('ko', key);

export function harness(options: HarnessOptions = {}) {
  const clock = { now: 1_000_000 };
  const timers: Array<{ at: number; run: () => void }> = [];
  const invoked: Array<{ command: string; args: unknown[] }> = [];
  const posted: Array<{ path: string; body: unknown; headers: Record<string, string> | undefined }> = [];
  const toasts: Array<{ type: 'success' | 'error'; message: string }> = [];
  const logs: ControlLogEntry[] = [];
  const approvals: Array<{ key: string; value: unknown; target?: { name: string; unit: string } }> = [];
  const events = { polls: 0, tagsUpdated: 0 };
  const store: TagStore = { nested: options.tags ?? {} };

  const writer = new ControlWriter({
    isDesktop: options.isDesktop ?? false,
    now: () => clock.now,
    setTimeout: (run, ms) => void timers.push({ at: clock.now + ms, run }),
    invoke: async (command, ...args) => {
      invoked.push({ command, args });
      const answer = options.invoke?.[command];
      if (!answer) throw new Error(`no fake for ${command}`);
      return answer(args);
    },
    http: {
      post: async <T>(path: string, body: unknown, requestOptions?: { headers?: Record<string, string> }) => {
        posted.push({ path, body, headers: requestOptions?.headers });
        const answer = options.http?.[path];
        return (answer ? answer(body) : { status: 'success' }) as T;
      },
    },
    toast: { success: (message) => toasts.push({ type: 'success', message }), error: (message) => toasts.push({ type: 'error', message }) },
    text: ko,
    confirm: async (key, value, target) => {
      approvals.push({ key, value, target });
      return options.approve ?? true;
    },
    refusal: async () => options.refusal ?? null,
    recordControlLog: (entry) => logs.push(entry),
    store,
    tagsUpdated: () => void events.tagsUpdated++,
    poll: () => void events.polls++,
    comm: () => options.comm ?? {},
    currentUser: () => options.user,
  });

  // Runs the timers due by now.
  const advance = (ms: number) => {
    clock.now += ms;
    const due = timers.filter((t) => t.at <= clock.now);
    timers.splice(0, timers.length, ...timers.filter((t) => t.at > clock.now));
    for (const timer of due) timer.run();
  };

  return { writer, clock, timers, invoked, posted, toasts, logs, approvals, events, store, advance };
}

export const httpError = (message: string, status = 400) => () => {
  throw new HttpError(message, status, { status: 'error', message });
};
