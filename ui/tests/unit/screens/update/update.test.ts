import { describe, expect, it, vi } from 'vitest';

import {
  checkForUpdates,
  downgrade,
  downloadUpdateOrOffer,
  isNewerVersion,
  loginCheckForUpdates,
  restartIntoUpdate,
} from '../../../../src/notifications/update/updateActions';
import {
  downgradeChoices,
  handOverRecord,
  installerAddress,
  kHidden,
  kSkipVersionKey,
  kUpdateAutologinKey,
  loginDowngradeList,
  manifestVersion,
  promptReducer,
  type PromptEvent,
  type PromptState,
} from '../../../../src/notifications/update/updateRules';

const t = (key: string) => key;
const info = { hasUpdate: true, currentVersion: '1.2.235', latestVersion: '1.3.0' };

describe('downgrade versions', () => {
  it.each([
    ['1.2.0', '1.1.0', '1.0.0'],
    ['1.2.235', '1.2.234', '1.2.233'],
    ['1.1.0', '1.0.0', null],
    ['2.0.1', '2.0.0', null],
    ['1.0.0', null, null],
    [undefined, '1.0.0', null], // unknown: taken as 1.1.0
  ])('from %s: %s then %s', (version, previous, before) => {
    expect(downgradeChoices(version)).toMatchObject({ previous, before });
  });

  it('lists thirty patch versions below on the login screen, then the older releases', () => {
    const list = loginDowngradeList('1.2.235');
    expect(list.slice(0, 2)).toEqual(['1.2.234', '1.2.233']);
    expect(list).toHaveLength(33);
    expect(list.slice(29)).toEqual(['1.2.205', '1.1.75', '1.1.74', '1.1.70']);
    expect(loginDowngradeList('1.2.2')).toEqual(['1.2.1', '1.2.0', '1.1.75', '1.1.74', '1.1.70']);
    expect(loginDowngradeList('1.1.3')).toEqual(['1.1.2', '1.1.1', '1.1.0']);
  });
});

describe('prompt states and skip rules', () => {
  const run = (events: PromptEvent[], from: PromptState = kHidden) => events.reduce(promptReducer, from);
  const show = (manual: boolean, skipped: string | null): PromptEvent => ({ type: 'show', info, manual, skipped });

  it.each([
    ['automatic, nothing skipped', show(false, null), 'prompt-download'],
    ['automatic, another version skipped', show(false, '1.2.9'), 'prompt-download'],
    ['automatic, this version skipped', show(false, '1.3.0'), 'hidden'],
    ['manual, this version skipped', show(true, '1.3.0'), 'prompt-download'],
  ])('%s', (_name, event, kind) => expect(run([event]).kind).toBe(kind));

  it('goes through downloading to downloaded and counts five seconds down', () => {
    let s = run([show(false, null), { type: 'progress', percent: 42.9 }]);
    expect(s).toEqual({ kind: 'downloading', current: '1.2.235', latest: '1.3.0', percent: 42 });
    s = run([{ type: 'progress', percent: 100 }], s);
    expect(s).toMatchObject({ kind: 'downloaded', seconds: 5 });
    // A late progress event does not go back to downloading.
    s = run([{ type: 'progress', percent: 99 }, { type: 'tick' }, { type: 'tick' }], s);
    expect(s).toMatchObject({ kind: 'downloaded', seconds: 3 });
    s = run([{ type: 'tick' }, { type: 'tick' }, { type: 'tick' }, { type: 'tick' }], s);
    expect(s).toMatchObject({ kind: 'downloaded', seconds: 0 });
    expect(run([{ type: 'hide' }], s)).toEqual(kHidden);
    // "update-downloaded" alone is enough; progress without a prompt still shows.
    expect(run([{ type: 'downloaded' }])).toMatchObject({ kind: 'downloaded', seconds: 5 });
    expect(run([{ type: 'progress', percent: 7 }])).toMatchObject({ kind: 'downloading', percent: 7 });
  });

  it('a manual check clears the skip, keeps the info and shows the prompt as manual', async () => {
    const removed: string[] = [];
    const shown: unknown[] = [];
    const keep = vi.fn();
    await checkForUpdates({
      t,
      toastInfo: vi.fn(),
      toastSuccess: vi.fn(),
      toastError: vi.fn(),
      check: () => Promise.resolve(info),
      removeLocal: (k) => removed.push(k),
      keep,
      showPrompt: (i, manual) => shown.push([i, manual]),
    });
    expect(removed).toEqual([kSkipVersionKey]);
    expect(keep).toHaveBeenCalledWith(info);
    expect(shown).toEqual([[info, true]]);
  });

  it.each([
    ['up to date', () => Promise.resolve({ hasUpdate: false, currentVersion: '1.2.235' }), 'success', 'update.upToDate (v1.2.235)'],
    ['error', () => Promise.resolve({ hasUpdate: false, currentVersion: '1', error: 'no manifest' }), 'error', 'update.checkFailedno manifest'],
    ['failed call', () => Promise.reject(new Error('down')), 'error', 'update.checkFaileddown'],
  ])('check: %s', async (_name, check, kind, text) => {
    const toasts: Array<[string, string]> = [];
    await checkForUpdates({
      t,
      toastInfo: (m) => toasts.push(['info', m]),
      toastSuccess: (m) => toasts.push(['success', m]),
      toastError: (m) => toasts.push(['error', m]),
      check,
      removeLocal: vi.fn(),
      keep: vi.fn(),
      showPrompt: vi.fn(),
    });
    expect(toasts).toEqual([['info', 'update.checking'], [kind, text]]);
  });
});

describe('restart into the update', () => {
  it('waits for the forced save and the running write, leaves the hand-over, then installs', async () => {
    const order: string[] = [];
    let finishWrite!: () => void;
    const written: Record<string, string> = {};
    const session: Record<string, string> = { scada_session_user: 'admin', scada_session_token: 'tok', scada_session_project: 'p1' };
    const done = restartIntoUpdate({
      session: (k) => session[k] ?? null,
      writeLocal: (k, v) => {
        order.push('handover');
        written[k] = v;
      },
      now: () => 1000,
      forceSave: () => Promise.reject(new Error('disk full')).finally(() => order.push('save')),
      writesIdle: () => new Promise<void>((resolve) => (finishWrite = () => (order.push('idle'), resolve()))),
      shutdown: () => (order.push('shutdown'), Promise.reject(new Error('down'))),
      install: () => (order.push('install'), Promise.resolve()),
    });
    await vi.waitFor(() => expect(order).toEqual(['save']));
    finishWrite();
    await done;
    expect(order).toEqual(['save', 'idle', 'handover', 'shutdown', 'install']);
    expect(JSON.parse(written[kUpdateAutologinKey]!)).toEqual({ user: 'admin', token: 'tok', project: 'p1', expires: 181000 });
  });

  it('leaves no hand-over without a session token', () => {
    expect(handOverRecord((k) => (k === 'scada_session_user' ? 'admin' : null), 0)).toBeNull();
    expect(handOverRecord((k) => ({ scada_session_user: 'u', scada_session_token: 't' })[k] ?? null, 5)).toEqual({
      user: 'u',
      token: 't',
      project: '',
      expires: 180005,
    });
  });
});

describe('installer page', () => {
  const base = 'http://127.0.0.1:9/store/';
  it('builds the store address of a version, or of "latest"', () => {
    expect(installerAddress(base, '1.1.0')).toBe('http://127.0.0.1:9/store/program/Tavrix_1.1.0_x64-setup.exe');
    expect(installerAddress(base, undefined)).toBe('http://127.0.0.1:9/store/program/Tavrix_latest_x64-setup.exe');
    expect(installerAddress(undefined, '1.1.0')).toBeNull();
    expect(manifestVersion('{"version": "1.3.0", "platforms": {}}')).toBe('1.3.0');
    expect(manifestVersion('version: 1.4.2\nnotes: x')).toBe('1.4.2');
  });

  const downloadCase = (over: Partial<Parameters<typeof downloadUpdateOrOffer>[0]>) => {
    const calls = { confirm: [] as string[], opened: [] as string[], errors: [] as string[] };
    const deps = {
      t,
      toastInfo: vi.fn(),
      toastSuccess: vi.fn(),
      toastError: (m: string) => calls.errors.push(m),
      isDesktop: false,
      openInstaller: vi.fn(),
      storeBase: () => Promise.resolve(base),
      openPage: (url: string) => calls.opened.push(url),
      download: () => Promise.resolve({ success: false, error: 'timeout' }),
      confirm: (text: string) => (calls.confirm.push(text), true),
      latest: '1.3.0',
      ...over,
    };
    return { run: () => downloadUpdateOrOffer(deps), calls };
  };

  it('a failed download offers the installer of the latest version', async () => {
    const { run, calls } = downloadCase({});
    expect(await run()).toBe(false);
    expect(calls.confirm).toEqual(['update.downloadFailedtimeoutupdate.offerBrowser']);
    expect(calls.opened).toEqual(['http://127.0.0.1:9/store/program/Tavrix_1.3.0_x64-setup.exe']);
  });

  it('an updater that hands the download to the browser is told, not asked about', async () => {
    const told: string[] = [];
    const { run, calls } = downloadCase({ download: () => Promise.resolve({ success: false, openedBrowser: true } as never), openedBrowser: (m) => told.push(m) });
    await run();
    expect(told).toEqual(['update.openedBrowser']);
    expect(calls.confirm).toEqual([]);
  });

  it('without an installer store it says so and asks nothing', async () => {
    const { run, calls } = downloadCase({ storeBase: () => Promise.resolve(undefined), download: () => Promise.reject(new Error('gone')) });
    await run();
    expect(calls.confirm).toEqual([]);
    expect(calls.errors).toEqual(['update.errorgone\nupdate.noInstallerStore']);
  });

  it('the desktop asks the back end to open its installer; declining opens nothing', async () => {
    const openInstaller = vi.fn(() => Promise.resolve({ success: true }));
    await downloadCase({ isDesktop: true, openInstaller }).run();
    expect(openInstaller).toHaveBeenCalledWith('1.3.0');
    const declined = vi.fn();
    await downloadCase({ isDesktop: true, openInstaller: declined, confirm: () => false }).run();
    expect(declined).not.toHaveBeenCalled();
  });

  it.each([
    ['1.2.0', [true], '1.1.0'],
    ['1.2.0', [false, true], '1.0.0'],
    ['1.2.0', [false, false], null],
    ['1.1.0', [true], '1.0.0'],
    ['1.0.0', [], null],
  ])('downgrade from %s answering %j opens %s', async (version, answers, opened) => {
    const asked: string[] = [];
    const openInstaller = vi.fn((_v: string) => Promise.resolve({ success: true }));
    const infos: string[] = [];
    await downgrade({
      t: (k) => `${k}|{version}|{previous}|{before}`,
      toastInfo: (m) => infos.push(m),
      toastSuccess: vi.fn(),
      toastError: vi.fn(),
      isDesktop: true,
      openInstaller,
      storeBase: () => Promise.resolve(base),
      openPage: vi.fn(),
      version,
      ask: (text) => (asked.push(text.split('|')[0]!), Promise.resolve(answers[asked.length - 1] ?? false)),
    });
    expect(asked).toHaveLength(version === '1.0.0' ? 0 : version === '1.1.0' ? 1 : Math.max(1, answers.length));
    expect(openInstaller.mock.calls.map((c) => c[0])).toEqual(opened ? [opened] : []);
    if (version === '1.0.0') expect(infos[0]!.startsWith('update.noPrevious|1.0.0')).toBe(true);
    if (opened) expect(infos.at(-1)!.startsWith(`update.downgradeStarted|${opened}`)).toBe(true);
  });
});

describe('login screen check', () => {
  const run = async (over: Partial<Parameters<typeof loginCheckForUpdates>[0]>) => {
    const alerts: string[] = [];
    const shown: unknown[] = [];
    await loginCheckForUpdates({
      t: (k) => `${k}|{version}|{own}`,
      isDesktop: true,
      showMessage: (m) => alerts.push(m),
      check: () => Promise.resolve(info),
      showPrompt: (i) => shown.push(i),
      manifestAddress: () => Promise.resolve('http://127.0.0.1:9/latest.json'),
      manifestText: () => Promise.resolve('{"version": "1.3.0"}'),
      ownVersion: '1.2.235',
      isNewer: isNewerVersion,
      ...over,
    });
    return { alerts, shown };
  };

  it.each([
    ['desktop update', {}, [], 1],
    ['desktop none', { check: () => Promise.resolve({ hasUpdate: false, currentVersion: '1.2.235' }) }, ['update.loginUpToDate|1.2.235|{own}'], 0],
    ['desktop error', { check: () => Promise.resolve({ hasUpdate: false, currentVersion: '1', error: 'x' }) }, ['update.loginCheckFailed|{version}|{own}'], 0],
    ['browser newer', { isDesktop: false }, ['update.browserNewVersion|1.3.0|1.2.235'], 0],
    ['browser same', { isDesktop: false, manifestText: () => Promise.resolve('version: 1.2.235') }, ['update.loginUpToDate|1.2.235|{own}'], 0],
    ['browser unreadable', { isDesktop: false, manifestText: () => Promise.reject(new Error('404')) }, ['update.browserCheckFailed|{version}|{own}'], 0],
    ['browser no address', { isDesktop: false, manifestAddress: () => Promise.resolve(undefined) }, ['update.noManifest|{version}|{own}'], 0],
  ] as const)('%s', async (_name, over, alerts, prompts) => {
    const out = await run(over as Partial<Parameters<typeof loginCheckForUpdates>[0]>);
    expect(out.alerts).toEqual(alerts);
    expect(out.shown).toHaveLength(prompts);
  });

  it.each([
    ['1.3.0', '1.2.235', true],
    ['1.2.235', '1.2.235', false],
    ['1.2.10', '1.2.9', true],
    ['1.10', '1.9.9', true],
    ['x', '1.0.0', false],
  ])('%s newer than %s: %s', (a, b, want) => expect(isNewerVersion(a, b)).toBe(want));
});
