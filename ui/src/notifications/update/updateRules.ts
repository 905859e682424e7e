// The rules of the update interface: versions before this one, the prompt's states and the skip
// rule, the installer address and the hand-over record the login screen uses after the restart.

export const kSkipVersionKey = 'tavrix-skip-update-version';
export const kUpdateAutologinKey = 'scada_update_autologin';
export const kRestartCountdownSeconds = 5;
export const kHandOverLifeMs = 180000;
export const kUnknownFrontVersion = '1.1.0';

function parts(version: string): [number, number, number] | null {
  const m = /^(\d+)\.(\d+)\.(\d+)$/.exec(version.trim());
  return m ? [Number(m[1]), Number(m[2]), Number(m[3])] : null;
}

// z - 1 when z > 0, else y - 1 with z = 0 when y > 0; x.0.0 has none.
export function previousVersion(version: string): string | null {
  const p = parts(version);
  if (!p) return null;
  const [x, y, z] = p;
  if (z > 0) return `${x}.${y}.${z - 1}`;
  if (y > 0) return `${x}.${y - 1}.0`;
  return null;
}

// The two versions the downgrade offers (either may be missing), from the front end's version.
export function downgradeChoices(version: string | undefined): { version: string; previous: string | null; before: string | null } {
  const own = version && parts(version) ? version : kUnknownFrontVersion;
  const previous = previousVersion(own);
  return { version: own, previous, before: previous ? previousVersion(previous) : null };
}

// The login screen's list: the 30 patch versions below this one (same major and minor, down to
// .0), then three older releases unless this is a 1.1 version.
export function loginDowngradeList(version: string): string[] {
  const p = parts(version);
  const out: string[] = [];
  if (p) {
    const [x, y, z] = p;
    for (let patch = z - 1; patch >= 0 && out.length < 30; patch -= 1) out.push(`${x}.${y}.${patch}`);
  }
  if (!version.startsWith('1.1')) out.push('1.1.75', '1.1.74', '1.1.70');
  return out;
}

// The installer of a version ("latest" when it is not known) in the installer store.
export function installerAddress(storeBase: string | undefined, version: string | undefined): string | null {
  if (!storeBase) return null;
  return `${storeBase.replace(/\/+$/, '')}/program/Tavrix_${version || 'latest'}_x64-setup.exe`;
}

// The "version:" line of an update manifest (a JSON manifest's "version" field reads the same).
export function manifestVersion(text: string): string | null {
  const m = /"?version"?\s*:\s*"?(\d+(?:\.\d+)*)/.exec(text);
  return m ? m[1]! : null;
}

export interface UpdateInfo {
  hasUpdate: boolean;
  currentVersion: string;
  latestVersion?: string;
  error?: string;
}

export type PromptState =
  | { kind: 'hidden' }
  | { kind: 'prompt-download'; current: string; latest: string }
  | { kind: 'downloading'; current: string; latest: string; percent: number }
  | { kind: 'downloaded'; current: string; latest: string; seconds: number };

export type PromptEvent =
  | { type: 'show'; info: UpdateInfo; manual: boolean; skipped: string | null }
  | { type: 'progress'; percent: number }
  | { type: 'downloaded' }
  | { type: 'tick' }
  | { type: 'hide' };

export const kHidden: PromptState = { kind: 'hidden' };

// An automatic prompt for the skipped version is not shown; a manual one always is.
export function showsPrompt(info: UpdateInfo, manual: boolean, skipped: string | null): boolean {
  return manual || !skipped || skipped !== info.latestVersion;
}

export function promptReducer(state: PromptState, event: PromptEvent): PromptState {
  const versions = state.kind === 'hidden' ? { current: '', latest: '' } : { current: state.current, latest: state.latest };
  switch (event.type) {
    case 'show':
      if (!showsPrompt(event.info, event.manual, event.skipped)) return state;
      return { kind: 'prompt-download', current: event.info.currentVersion, latest: event.info.latestVersion ?? '' };
    case 'progress': {
      if (state.kind === 'downloaded') return state;
      const percent = Math.max(0, Math.min(100, Math.trunc(event.percent) || 0));
      if (percent >= 100) return { kind: 'downloaded', ...versions, seconds: kRestartCountdownSeconds };
      return { kind: 'downloading', ...versions, percent };
    }
    case 'downloaded':
      return state.kind === 'downloaded' ? state : { kind: 'downloaded', ...versions, seconds: kRestartCountdownSeconds };
    case 'tick':
      return state.kind === 'downloaded' && state.seconds > 0 ? { ...state, seconds: state.seconds - 1 } : state;
    case 'hide':
      return kHidden;
  }
}

export interface HandOver {
  user: string;
  token: string;
  project: string;
  expires: number;
}

// The login the restarted application makes by itself, when this window has a session.
export function handOverRecord(session: (key: string) => string | null, now: number): HandOver | null {
  const user = session('scada_session_user');
  const token = session('scada_session_token');
  if (!user || !token) return null;
  return { user, token, project: session('scada_session_project') ?? '', expires: now + kHandOverLifeMs };
}
