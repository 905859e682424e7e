import { useCallback, useRef, useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { useOutsideClose } from '../../kit/useOutsideClose';
import { fill } from '../../i18n/translate';
import { isDesktop } from '../../platform/desktop';
import { startWindowDrag } from '../../platform/invoke';
import { recentProjectLabel, type MenuId, type MenuName, type RecentProject, type ShownMenu } from './menuTable';

export interface MenuBarProps {
  menus: ShownMenu[];
  modeButton: string | null;
  // Read when a menu opens: another window or a project load may have changed the list since.
  recent: () => RecentProject[];
  onCommand: (id: MenuId, project?: RecentProject) => void;
  // An entry this road cannot do was chosen: the reason is said.
  onRefused: (reason: string) => void;
  // The versions of the update menu's text line.
  updateVersions?: { current: string; latest: string };
}

// The in-page menu bar: a press outside closes an open menu, hovering another title while one
// is open switches to it, and a press on its empty part moves the desktop window.
export function MenuBar({ menus, modeButton, recent: readRecent, onCommand, onRefused, updateVersions }: MenuBarProps) {
  const { t } = useI18n();
  const [open, setOpen] = useState<MenuName | null>(null);
  const bar = useRef<HTMLDivElement>(null);

  const recent = open === null ? [] : readRecent();
  const closeMenu = useCallback(() => setOpen(null), []);
  useOutsideClose(bar, open !== null, closeMenu);

  const run = (id: MenuId, project?: RecentProject) => {
    setOpen(null);
    onCommand(id, project);
  };

  return (
    <div
      ref={bar}
      className="tv-menubar"
      data-testid="menu-bar"
      onMouseDown={(event) => {
        if (event.button === 0 && event.target === event.currentTarget && isDesktop) startWindowDrag();
      }}
    >
      {menus.map((shown) => (
        <div key={shown.menu} className="tv-menu" data-menu={shown.menu}>
          <button
            type="button"
            className={`tv-menu-title${open === shown.menu ? ' open' : ''}`}
            onClick={() => setOpen(open === shown.menu ? null : shown.menu)}
            onMouseEnter={() => open && open !== shown.menu && setOpen(shown.menu)}
          >
            {t(shown.title)}
          </button>
          {open === shown.menu && (
            <div className="tv-menu-items" role="menu">
              {shown.rows.map((row) =>
                row.refused ? (
                  <button
                    key={`${row.id}`}
                    type="button"
                    role="menuitem"
                    aria-disabled="true"
                    className="tv-menu-item disabled"
                    data-id={row.id}
                    title={t(row.refused)}
                    onClick={() => {
                      setOpen(null);
                      onRefused(t(row.refused!));
                    }}
                  >
                    {t(row.label)}
                    {row.id === 'recent' ? ' ▸' : ''}
                  </button>
                ) : row.id === 'recent' ? (
                  <div key="recent" className="tv-menu-sub">
                    <div className="tv-menu-item tv-menu-sub-title">{t(row.label)} ▸</div>
                    <div className="tv-menu-sub-items" role="menu">
                      {recent.length === 0 && <div className="tv-menu-item disabled">{t('menu.file.recentEmpty')}</div>}
                      {recent.map((project, i) => (
                        <div key={`${project.id ?? ''}-${i}`} className="tv-menu-item-row">
                          <button type="button" role="menuitem" className="tv-menu-item" onClick={() => run('file_recent_project', project)}>
                            {`${i + 1}. ${recentProjectLabel(project)}`}
                          </button>
                          <button type="button" className="tv-menu-item-side" onClick={() => run('file_open_new_window', project)}>
                            ⧉
                          </button>
                        </div>
                      ))}
                      <button type="button" role="menuitem" className="tv-menu-item" onClick={() => run('file_clear_recent_projects')}>
                        {t('menu.file.clearRecent')}
                      </button>
                    </div>
                  </div>
                ) : row.id === 'update_info' ? (
                  <div key="update_info" className="tv-menu-item disabled" data-id="update_info">
                    {fill(t(row.label), updateVersions ?? { current: '', latest: '' })}
                  </div>
                ) : (
                  <button key={`${row.id}`} type="button" role="menuitem" className="tv-menu-item" data-id={row.id} onClick={() => run(row.id as MenuId)}>
                    {t(row.label)}
                    {row.shortcut && <span className="tv-menu-shortcut">{row.shortcut}</span>}
                  </button>
                ),
              )}
            </div>
          )}
        </div>
      ))}
      <span className="tv-menubar-fill" onMouseDown={(e) => e.button === 0 && isDesktop && startWindowDrag()} />
      {modeButton && (
        <button type="button" className="tv-mode-button" data-testid="mode-button" onClick={() => run('toggle_edit_mode')}>
          {t(modeButton)}
        </button>
      )}
    </div>
  );
}
