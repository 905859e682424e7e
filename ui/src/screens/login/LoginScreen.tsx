// The screen of every window that is not logged in: project, user id and password, the probe
// of the back end, and the automatic logins after a reload or a restart.
import { Eye, EyeOff, X } from 'lucide-react';
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type FormEvent, type KeyboardEvent, type ReactNode } from 'react';

import { confirmAppClose, getConfigs, onAppCloseRequested, onMainCloseRequested, postLogin } from '../../api/auth';
import { closeWindow } from '../../api/system';
import { projectsApi } from '../../api/projects';
import { useI18n } from '../../i18n/I18nProvider';
import { readLocal, writeLocal } from '../../platform/storage';
import { adoptRecordedProject, loadProjectList, refreshProjectList, useProjectListStore } from '../../session/project/projectListStore';
import { isDesktop } from '../../platform/desktop';
import { kAppVersion } from '../../platform/version';
import { useBranding } from '../../session/branding';
import { runLogin, precheckLogin, type LoginInput } from '../../session/login';
import { fillText, newClientId, planAutoLogin, type AutoLoginPlan, type LoginMessage, type StartMode } from '../../session/loginRules';
import { localKeys, SessionKey, sessionKeys } from '../../session/sessionKeys';
import type { Project } from '../../session/sessionState';
import { copyProjectSettings } from '../../settings/saveConfigs';
import { ExitDialog } from '../../notifications/ExitDialog';
import { SampleMark } from '../../kit/SampleMark';
import { LoginMenuBar } from './LoginMenuBar';
import { ReconnectOverlay } from './ReconnectOverlay';
import { useServerProbe } from './useServerProbe';
import './login.css';

export interface ProjectDialogSlot {
  open: boolean;
  onClose: () => void;
  onChoose: (project: Project) => void;
}

export interface LoginScreenProps {
  onLogin: (project: Project, user: string, mode: StartMode, restore?: boolean) => void;
  // The desktop login's project step; rejects with the reason when the back end cannot switch.
  openProject: (project: Project) => Promise<void>;
  projects?: readonly Project[];
  renderProjectDialog?: (slot: ProjectDialogSlot) => ReactNode;
  theme: string;
  onToggleTheme: () => void;
  now?: () => number;
  // The system settings dialog of the login screen's menu.
  onSystemSettings?: () => void;
}

function readRecentIds(): string[] {
  try {
    const list = JSON.parse(localKeys.get(SessionKey.recentLoginIds) ?? '[]') as unknown;
    return Array.isArray(list) ? list.filter((v): v is string => typeof v === 'string') : [];
  } catch {
    return [];
  }
}

export function LoginScreen({
  onLogin,
  openProject,
  projects = [],
  renderProjectDialog,
  theme,
  onToggleTheme,
  now = Date.now,
  onSystemSettings,
}: LoginScreenProps) {
  const { t, lang, setLang } = useI18n();
  const branding = useBranding();
  const probe = useServerProbe();
  const [user, setUser] = useState(() => sessionKeys.get(SessionKey.user) ?? (isDesktop ? 'admin' : ''));
  const [password, setPassword] = useState('');
  const [showPassword, setShowPassword] = useState(false);
  const [capsLock, setCapsLock] = useState(false);
  const [recentOpen, setRecentOpen] = useState(false);
  const [chosenId, setChosenId] = useState<string | null>(() => sessionKeys.get(SessionKey.selectedProject));
  const [projectDialogOpen, setProjectDialogOpen] = useState(false);
  const [error, setError] = useState<LoginMessage | null>(null);
  const [busy, setBusy] = useState(false);
  const [reconnect, setReconnect] = useState<{ monitoring: boolean; progress: number } | null>(null);
  const [exitOpen, setExitOpen] = useState(false);
  const [picked, setPicked] = useState<Project | null>(null);
  const latest = useRef({ projects, chosenId, picked });
  latest.current = { projects, chosenId, picked };
  const itemOf = (id: string | null, list: readonly Project[], chosenItem: Project | null): Project | null =>
    list.find((p) => p.id === id) ?? (chosenItem && chosenItem.id === id ? chosenItem : null);

  // On mount: the project's preferences, the window's client id. The web server answers the
  // settings only within a session, so a browser without one does not ask.
  useEffect(() => {
    if (isDesktop || sessionKeys.get(SessionKey.sessionToken)) {
      getConfigs().then(
        (reply) => {
          if (reply && typeof reply.data === 'object' && reply.data !== null) copyProjectSettings(reply.data as Record<string, unknown>);
        },
        () => undefined,
      );
    }
    if (!sessionKeys.get(SessionKey.clientId)) sessionKeys.set(SessionKey.clientId, newClientId());
    // The known projects, before any automatic login looks its project up among them.
    const env = { api: projectsApi, isDesktop, now: Date.now, t, appVersion: kAppVersion, readLocal, writeLocal };
    loadProjectList(env);
    // The project of this window's last login, else the list's selection (the last one chosen,
    // or, failing that, the one the back end opened last); from then on the list's selection is
    // the login's project, so a project just created or picked in the manager is the one shown.
    const follow = (id: string | null) => {
      if (!id) return;
      setChosenId(id);
      setPicked(null);
    };
    if (!latest.current.chosenId) follow(useProjectListStore.getState().selectedId);
    const stop = useProjectListStore.subscribe((state, before) => {
      if (state.selectedId !== before.selectedId) follow(state.selectedId);
    });
    void refreshProjectList(env).then(() => (latest.current.chosenId ? undefined : adoptRecordedProject(env)));
    return stop;
  }, []);

  // A project chosen answers the request to choose one.
  useEffect(() => {
    if (chosenId) setError((shown) => (shown?.key === 'login.chooseProject' ? null : shown));
  }, [chosenId]);

  useLayoutEffect(() => {
    if (!isDesktop) return;
    const stopApp = onAppCloseRequested(() => setExitOpen(true));
    // The title bar's close: nothing here can be lost, so the window closes as the shell closes
    // it (hidden while a tray can show it again, else the application ends).
    const stopMain = onMainCloseRequested(() => void closeWindow().catch(() => undefined));
    return () => {
      stopApp();
      stopMain();
    };
  }, []);

  const login = useCallback(
    async (input: Omit<LoginInput, 'chosenItem' | 'clientId'>) => {
      const deps = { isDesktop, session: sessionKeys, local: localKeys, now, post: postLogin, openProject, onLogin };
      const full: LoginInput = {
        ...input,
        chosenItem: itemOf(input.chosenId, latest.current.projects, latest.current.picked),
        clientId: sessionKeys.get(SessionKey.clientId) ?? '',
      };
      const early = precheckLogin(deps, full);
      if (early) {
        setError(early);
        setReconnect(null);
        return;
      }
      setBusy(true);
      setError(null);
      const result = await runLogin(deps, full);
      if (!result.ok) {
        setBusy(false);
        setReconnect(null);
        setError(result.message);
      }
    },
    [now, openProject, onLogin],
  );

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (busy) return;
    void login({ userId: user.trim(), password, chosenId, mode: isDesktop ? 'edit' : 'monitoring' });
  };

  // The automatic logins: desktop only, once per screen, after the first answer of the probe.
  const autoDone = useRef(false);
  const timers = useRef<Array<ReturnType<typeof setTimeout>>>([]);
  useEffect(() => () => timers.current.forEach(clearTimeout), []);
  useEffect(() => {
    if (!isDesktop || !probe.everUp || autoDone.current) return;
    autoDone.current = true;
    const plan: AutoLoginPlan | null = planAutoLogin({ session: sessionKeys, local: localKeys, formUser: user, errorShown: error !== null, now: now() });
    if (!plan) return;
    if (plan.project) setChosenId(plan.project);
    setUser(plan.user);
    setReconnect({ monitoring: plan.monitoring, progress: 0 });
    timers.current.push(
      setTimeout(() => setReconnect((r) => (r ? { ...r, progress: 100 } : r)), 50),
      setTimeout(() => {
        void login({
          userId: plan.user,
          token: plan.token,
          chosenId: plan.project || latest.current.chosenId,
          mode: plan.monitoring ? 'monitoring' : 'edit',
          restoreRoute: plan.kind === 'reload',
        });
      }, plan.delayMs),
    );
  }, [probe.everUp]);

  const chosen = itemOf(chosenId, projects, picked);
  const recentIds = readRecentIds();
  const onKey = (event: KeyboardEvent<HTMLInputElement>) => setCapsLock(event.getModifierState('CapsLock'));

  return (
    <div className="tv-login" data-theme-name={theme} data-testid="login-screen">
      <LoginMenuBar onSystemSettings={onSystemSettings} />
      <section className="tv-login-brand">
        {branding.logoUrl && <img className="tv-login-logo" src={branding.logoUrl} alt="" />}
        <h1 className="tv-login-brand-name">{branding.brandName}</h1>
        <div className="tv-login-version">v{kAppVersion}</div>
        <p className="tv-login-brand-desc">{t('login.brandDesc')}</p>
        <div className="tv-login-figures">
          <div>
            <strong>99.9</strong>
            <span>%</span>
            <small>{t('login.uptime')}</small>
          </div>
          <div>
            <strong>&lt;1</strong>
            <span>ms</span>
            <small>{t('login.latency')}</small>
          </div>
          <SampleMark />
        </div>
        <div className="tv-login-brand-buttons">
          <button type="button" title={t('login.langKo')} aria-pressed={lang === 'ko'} onClick={() => setLang('ko')}>
            🇰🇷
          </button>
          <button type="button" title={t('login.langEn')} aria-pressed={lang === 'en'} onClick={() => setLang('en')}>
            🇺🇸
          </button>
          <button type="button" data-testid="login-theme" onClick={onToggleTheme}>
            {theme === 'dark' ? t('login.themeLight') : t('login.themeDark')}
          </button>
        </div>
      </section>

      <form className="tv-login-form" onSubmit={submit} autoComplete="off">
        <h2>{t('login.title')}</h2>
        <p className="tv-login-subtitle">{t('login.subtitle')}</p>

        {isDesktop && (
          <label className="tv-login-field">
            <span>{t('login.projectSelect')}</span>
            <button type="button" className="tv-login-project" data-testid="login-project" onClick={() => setProjectDialogOpen(true)}>
              {chosen?.name ?? t('login.projectPlaceholder')}
            </button>
          </label>
        )}

        <label className="tv-login-field">
          <span>{t('login.userId')}</span>
          <div className="tv-login-input">
            <input
              data-testid="login-user"
              value={user}
              placeholder={t('login.userIdPlaceholder')}
              autoComplete="off"
              onChange={(event) => setUser(event.target.value)}
              onFocus={() => setRecentOpen(true)}
              onBlur={() => setTimeout(() => setRecentOpen(false), 150)}
              onKeyDown={onKey}
              onKeyUp={onKey}
            />
            <button
              type="button"
              className="tv-login-icon"
              title={t('login.clear')}
              onClick={() => {
                setUser('');
                setPassword('');
                setError(null);
              }}
            >
              <X size={14} />
            </button>
          </div>
          {recentOpen && recentIds.length > 0 && (
            <ul className="tv-login-recent" data-testid="login-recent">
              {recentIds.map((id) => (
                <li key={id}>
                  <button type="button" onMouseDown={() => setUser(id)}>
                    {id}
                  </button>
                </li>
              ))}
            </ul>
          )}
        </label>

        <label className="tv-login-field">
          <span>{t('login.password')}</span>
          <div className="tv-login-input">
            <input
              data-testid="login-password"
              type={showPassword ? 'text' : 'password'}
              value={password}
              placeholder={t('login.passwordPlaceholder')}
              autoComplete="off"
              onChange={(event) => setPassword(event.target.value)}
              onKeyDown={onKey}
              onKeyUp={onKey}
            />
            <button
              type="button"
              className="tv-login-icon"
              title={showPassword ? t('login.hidePassword') : t('login.showPassword')}
              onClick={() => setShowPassword((s) => !s)}
            >
              {showPassword ? <EyeOff size={14} /> : <Eye size={14} />}
            </button>
          </div>
          {capsLock && <div className="tv-login-caps">{t('login.capsLock')}</div>}
        </label>

        <div className="tv-login-error" data-testid="login-error" role="alert">
          {error ? fillText(t(error.key), error.values) : ''}
        </div>
        <button type="submit" className="tv-login-submit" data-testid="login-submit" disabled={busy}>
          {busy ? t('login.busy') : t('login.submit')}
        </button>
        <div className={`tv-login-status${probe.up ? ' up' : ''}`} data-testid="login-status" data-up={probe.up ? 'true' : 'false'}>
          {probe.up === null ? '' : probe.up ? t('login.serverOk') : t('login.serverDown')}
        </div>
      </form>

      {renderProjectDialog?.({
        open: projectDialogOpen,
        onClose: () => setProjectDialogOpen(false),
        onChoose: (project) => {
          setPicked(project);
          setChosenId(project.id ?? null);
          setProjectDialogOpen(false);
        },
      })}
      {reconnect && <ReconnectOverlay monitoring={reconnect.monitoring} progress={reconnect.progress} />}
      {exitOpen && <ExitDialog onCancel={() => setExitOpen(false)} onConfirmed={confirmAppClose} />}
    </div>
  );
}
