// The login screen's menu bar: system settings and developer tools (desktop), the update check
// and the downgrade. The shell's "scada-menu" ids for these reach the same entries.
import { useCallback, useLayoutEffect, useRef, useState } from 'react';

import { toggleDevtools } from '../../api/system';
import { checkForUpdate, fetchManifestText, getServiceAddresses } from '../../api/update';
import { useI18n } from '../../i18n/I18nProvider';
import { useOutsideClose } from '../../kit/useOutsideClose';
import { showMessage } from '../../notifications/messages';
import { isDesktop } from '../../platform/desktop';
import { on } from '../../platform/invoke';
import { kAppVersion } from '../../platform/version';
import { dispatchWindowEvent, ShellEvent, WindowEvent } from '../../platform/windowEvents';
import { fill } from '../../i18n/translate';
import { installerDeps } from '../../notifications/update/installerDeps';
import { LoginDowngradeDialog } from './LoginDowngradeDialog';
import { isNewerVersion, loginCheckForUpdates, openInstallerPage } from '../../notifications/update/updateActions';
import { useUpdateStore } from '../../notifications/update/updateStore';

type MenuName = 'system' | 'update';

export interface LoginMenuBarProps {
  onSystemSettings?: () => void;
}

export function LoginMenuBar({ onSystemSettings }: LoginMenuBarProps) {
  const { t } = useI18n();
  const [open, setOpen] = useState<MenuName | null>(null);
  const [downgradeOpen, setDowngradeOpen] = useState(false);
  const checking = useUpdateStore((s) => s.checking);
  const setChecking = useUpdateStore((s) => s.setChecking);
  const prompt = useUpdateStore((s) => s.prompt);
  const bar = useRef<HTMLDivElement>(null);

  const check = () => {
    if (useUpdateStore.getState().checking) return;
    setChecking(true);
    void loginCheckForUpdates({
      t,
      isDesktop,
      showMessage,
      check: checkForUpdate,
      showPrompt: (info) => dispatchWindowEvent(WindowEvent.ShowUpdatePrompt, { ...info, _manual: true }),
      manifestAddress: () => getServiceAddresses().then((a) => a.updateManifestUrl),
      manifestText: (address) => fetchManifestText(address, Date.now()),
      ownVersion: kAppVersion,
      isNewer: isNewerVersion,
    }).finally(() => setChecking(false));
  };

  const commands: Record<string, () => void> = {
    tools_system_settings: () => onSystemSettings?.(),
    toggle_devtools: () => toggleDevtools(),
    help_check_update: check,
    help_downgrade: () => setDowngradeOpen(true),
  };
  const latest = useRef(commands);
  latest.current = commands;

  useLayoutEffect(() => {
    if (!isDesktop) return;
    return on(ShellEvent.Menu, (first: unknown, second?: unknown) => {
      const id = second ?? first;
      if (typeof id === 'string' && id in latest.current) latest.current[id]!();
    });
  }, []);

  const closeMenu = useCallback(() => setOpen(null), []);
  useOutsideClose(bar, open !== null, closeMenu);

  const run = (id: string) => {
    setOpen(null);
    commands[id]!();
  };
  const checkLabel = checking
    ? t('loginMenu.checking')
    : prompt.kind === 'downloading'
      ? fill(t('loginMenu.downloading'), { percent: prompt.percent })
      : t('loginMenu.check');
  const menus: Array<{ name: MenuName; title: string; rows: Array<[string, string]> }> = [
    ...(isDesktop
      ? [
          {
            name: 'system' as const,
            title: t('loginMenu.system'),
            rows: [
              ['tools_system_settings', t('loginMenu.systemSettings')],
              ['toggle_devtools', t('loginMenu.devtools')],
            ] as Array<[string, string]>,
          },
        ]
      : []),
    {
      name: 'update',
      title: t('loginMenu.update'),
      rows: [
        ['help_check_update', checkLabel],
        ['help_downgrade', t('loginMenu.downgrade')],
      ],
    },
  ];

  return (
    <>
      <div ref={bar} className="tv-menubar tv-login-menubar" data-testid="login-menu-bar">
        {menus.map((menu) => (
          <div key={menu.name} className="tv-menu" data-menu={menu.name}>
            <button
              type="button"
              className={`tv-menu-title${open === menu.name ? ' open' : ''}`}
              onClick={() => setOpen(open === menu.name ? null : menu.name)}
              onMouseEnter={() => open && open !== menu.name && setOpen(menu.name)}
            >
              {menu.title}
            </button>
            {open === menu.name && (
              <div className="tv-menu-items" role="menu">
                {menu.rows.map(([id, label]) => (
                  <button key={id} type="button" role="menuitem" className="tv-menu-item" data-id={id} onClick={() => run(id)}>
                    {label}
                  </button>
                ))}
              </div>
            )}
          </div>
        ))}
      </div>
      {downgradeOpen && (
        <LoginDowngradeDialog
          ownVersion={kAppVersion}
          onCancel={() => setDowngradeOpen(false)}
          onRun={(version) => {
            setDowngradeOpen(false);
            openInstallerPage(installerDeps, version).then(
              (why) => {
                if (why === null) showMessage(fill(t('update.loginDowngradeStarted'), { version }));
                else showMessage(why === 'no-store' ? t('update.noInstallerStore') : t('update.downgradeFailed') + why);
              },
              (error: unknown) => showMessage(t('update.downgradeFailed') + (error instanceof Error ? error.message : String(error))),
            );
          }}
        />
      )}
    </>
  );
}
