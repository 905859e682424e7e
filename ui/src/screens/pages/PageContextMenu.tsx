import { useLayoutEffect, useRef } from 'react';

import type { PageRecord } from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';

export interface PageMenuHandlers {
  saveTemplate: (page: PageRecord) => void;
  rename: (page: PageRecord) => void;
  move: (page: PageRecord) => void;
  setStart: (page: PageRecord) => void;
  binding: (page: PageRecord) => void;
  duplicate: (page: PageRecord) => void;
  remove: (page: PageRecord) => void;
}

export interface PageContextMenuProps {
  page: PageRecord;
  x: number;
  y: number;
  handlers: PageMenuHandlers;
  onClose: () => void;
}

export function PageContextMenu({ page, x, y, handlers, onClose }: PageContextMenuProps) {
  const { t } = useI18n();
  // A press anywhere else closes the menu. One listener for the menu's life: another listener of
  // the same press (the tabs' drop-down) re-renders the tabs before this one runs, and a listener
  // swapped during a dispatch never hears it.
  const latestClose = useRef(onClose);
  latestClose.current = onClose;
  useLayoutEffect(() => {
    const close = (event: MouseEvent) => {
      if (!(event.target as Element | null)?.closest?.('[data-testid="page-context-menu"]')) latestClose.current();
    };
    window.addEventListener('mousedown', close);
    return () => window.removeEventListener('mousedown', close);
  }, []);
  const isPage = !page.isFolder;
  const entries: Array<[string, string, (p: PageRecord) => void, boolean]> = [
    ['saveTemplate', 'pages.menuSaveTemplate', handlers.saveTemplate, isPage],
    ['rename', 'pages.menuRename', handlers.rename, true],
    ['move', 'pages.menuMove', handlers.move, isPage],
    ['setStart', 'pages.menuSetStart', handlers.setStart, isPage],
    ['binding', 'pages.menuBinding', handlers.binding, isPage],
    ['duplicate', 'pages.menuDuplicate', handlers.duplicate, true],
    ['remove', 'pages.menuDelete', handlers.remove, true],
  ];
  return (
    <div className="tv-page-menu" data-testid="page-context-menu" style={{ left: x, top: y }} role="menu">
      {entries
        .filter(([, , , shown]) => shown)
        .map(([id, key, run]) => (
          <button
            key={id}
            type="button"
            role="menuitem"
            className={`tv-page-menu-item${id === 'remove' ? ' danger' : ''}`}
            onClick={() => {
              onClose();
              run(page);
            }}
          >
            {t(key)}
          </button>
        ))}
    </div>
  );
}
