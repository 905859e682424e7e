// Whether this window may write to the plant at all, asked before any question is put to the
// operator: a monitoring-only account, or a browser on a web server running in monitoring-only
// mode, gets the reason at once instead of a keypad, a confirmation and a countdown that end in
// a refusal. The back end checks every write all the same; an unknown answer lets the write
// go on and the back end decide.
import { fill } from '../../i18n/translate';

export interface SessionRights {
  monitoring?: boolean;
  control?: boolean;
  admin?: boolean;
}

export interface ControlGateDeps {
  isDesktop: boolean;
  // The rights of this login's reply; null when the login did not say.
  rights: () => SessionRights | null;
  user: () => string;
  // Whether the web server lets browsers write; undefined when that cannot be read.
  webControlAllowed: () => Promise<boolean | undefined>;
  text: (key: string) => string;
}

export function readRights(stored: string | null): SessionRights | null {
  if (!stored) return null;
  try {
    const value = JSON.parse(stored) as unknown;
    return value && typeof value === 'object' && !Array.isArray(value) ? (value as SessionRights) : null;
  } catch {
    return null;
  }
}

// The refusal's text, or null when the write may go on.
export async function controlRefusal(deps: ControlGateDeps): Promise<string | null> {
  const rights = deps.rights();
  if (rights && rights.control !== true && rights.admin !== true) return fill(deps.text('control.refused.monitoringOnly'), { user: deps.user() });
  // The switch of the web server governs browsers only; the desktop window writes on loopback.
  if (!deps.isDesktop && (await deps.webControlAllowed()) === false) return deps.text('control.refused.webMonitorOnly');
  return null;
}

// The web server's control switch as it bears on this page: known only for a page the running
// web server itself serves (its port is the page's); any other page leaves the decision to the
// back end, which names its refusal all the same.
export function webSwitchForPage(status: { isRunning?: unknown; port?: unknown; allowControl?: unknown } | null | undefined, pagePort: string): boolean | undefined {
  if (!status || status.isRunning !== true || typeof status.allowControl !== 'boolean') return undefined;
  return String(status.port) === pagePort ? status.allowControl : undefined;
}

// The back end's texts of a refused write: the web server's guard for an account without control
// rights, and the control path while the web server runs monitoring-only.
export const kPermissionDeniedText = 'Permission denied';
export const kWebControlRefusedText = '웹 원격 제어가 비활성화되어 있습니다. (모니터링 전용)';

// A write the back end refused for who asked rather than for the plant, in words that say why;
// null for any other failure.
export function serverRefusal(httpStatus: number | undefined, message: string, text: (key: string) => string, user: string): string | null {
  if (message === kWebControlRefusedText) return text('control.refused.webMonitorOnly');
  if (httpStatus === 403) return fill(text('control.refused.monitoringOnly'), { user });
  return null;
}
