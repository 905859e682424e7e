// The strip of page tabs: one per top-level page, drop-downs for children, inline rename, the
// context menu and the buttons for a new page and the page manager.
import { ChevronLeft, ChevronRight, Plus, Settings2 } from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';

import type { PageRecord } from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';
import { PageContextMenu, type PageMenuHandlers } from './PageContextMenu';
import { PageIcon } from './PageIcon';
import { dropdownPages, kDropdownCloseMs, kTabScrollPx, renameFieldWidth, tabEntries } from './tabRules';
import type { PageActions } from './usePageActions';

export interface PageTabsProps {
  pages: PageRecord[];
  activePageId: string;
  startupPageId: string;
  isEditMode: boolean;
  actions: PageActions;
  menu: PageMenuHandlers;
  // A page chosen by its tab; the frame leaves another screen for the graphic one.
  onChoose: (page: PageRecord) => void;
  onAddPage: () => void;
  onOpenManager: () => void;
}

interface Dropdown {
  pageId: string;
  left: number;
  top: number;
  // Opened by a click stays until clicked again or elsewhere; by hover until the pointer leaves.
  pinned: boolean;
}

export function PageTabs(p: PageTabsProps) {
  const { t } = useI18n();
  const strip = useRef<HTMLDivElement>(null);
  const [dropdown, setDropdown] = useState<Dropdown | null>(null);
  const [renaming, setRenaming] = useState<{ id: string; text: string } | null>(null);
  const [menu, setMenu] = useState<{ page: PageRecord; x: number; y: number } | null>(null);
  const closeTimer = useRef<number | null>(null);
  const dragged = useRef<string | null>(null);
  const entries = tabEntries(p.pages, p.activePageId, p.startupPageId);

  const cancelClose = () => {
    if (closeTimer.current !== null) window.clearTimeout(closeTimer.current);
    closeTimer.current = null;
  };
  const closeSoon = () => {
    cancelClose();
    closeTimer.current = window.setTimeout(() => setDropdown((d) => (d && !d.pinned ? null : d)), kDropdownCloseMs);
  };
  useEffect(() => cancelClose, []);

  // A press outside the tabs and their drop-down closes an open drop-down.
  useEffect(() => {
    if (!dropdown) return;
    const close = (event: MouseEvent) => {
      const target = event.target as Element | null;
      if (!target?.closest?.('.tv-page-tab, .tv-page-dropdown')) setDropdown(null);
    };
    window.addEventListener('mousedown', close);
    return () => window.removeEventListener('mousedown', close);
  }, [dropdown]);

  const openAt = (page: PageRecord, element: HTMLElement, pinned: boolean) => {
    const box = element.getBoundingClientRect();
    setDropdown({ pageId: page.id, left: box.left, top: box.bottom, pinned });
  };

  const choose = (page: PageRecord) => {
    setDropdown(null);
    p.onChoose(page);
  };

  const renamingNow = useRef(renaming);
  renamingNow.current = renaming;
  // Enter and the blur that follows it commit once.
  const commitRename = useCallback(() => {
    const r = renamingNow.current;
    renamingNow.current = null;
    setRenaming(null);
    if (r && r.text.trim() !== '') p.actions.renamePage(r.id, r.text);
  }, [p.actions]);

  const dropOn = (target: PageRecord) => {
    const id = dragged.current;
    dragged.current = null;
    if (!id || id === target.id) return;
    if (p.isEditMode && target.isFolder && p.actions.dropIntoFolder(id, target.id)) return;
    p.actions.dropPage(id, target.id);
  };

  const shownDropdown = dropdown ? p.pages.find((page) => page.id === dropdown.pageId) : undefined;

  return (
    <div className="tv-page-tabs" data-testid="page-tabs">
      <button type="button" className="tv-icon-btn" title={t('pages.scrollLeft')} onClick={() => strip.current?.scrollBy({ left: -kTabScrollPx })}>
        <ChevronLeft size={16} />
      </button>
      <div className="tv-page-tab-strip" ref={strip}>
        {entries.map(({ page, hasChildren, active, isStart }) => (
          <div
            key={page.id}
            className={`tv-page-tab${active ? ' active' : ''}`}
            data-testid="page-tab"
            data-page-id={page.id}
            draggable={renaming?.id !== page.id}
            onDragStart={() => (dragged.current = page.id)}
            onDragOver={(event) => event.preventDefault()}
            onDrop={(event) => {
              event.preventDefault();
              dropOn(page);
            }}
            onMouseEnter={(event) => {
              cancelClose();
              if (hasChildren && (!dropdown || !dropdown.pinned)) openAt(page, event.currentTarget, false);
            }}
            onMouseLeave={closeSoon}
            onClick={(event) => {
              if (page.isFolder) {
                if (dropdown?.pageId === page.id && dropdown.pinned) setDropdown(null);
                else openAt(page, event.currentTarget, true);
              } else choose(page);
            }}
            onDoubleClick={() => p.isEditMode && setRenaming({ id: page.id, text: String(page.name ?? '') })}
            onContextMenu={(event) => {
              if (!p.isEditMode) return;
              event.preventDefault();
              setMenu({ page, x: event.clientX, y: event.clientY });
            }}
          >
            <PageIcon icon={page.icon} isFolder={!!page.isFolder} isStart={isStart} />
            {renaming?.id === page.id ? (
              <input
                className="tv-page-tab-input"
                data-testid="page-tab-rename"
                autoFocus
                value={renaming.text}
                style={{ width: renameFieldWidth(renaming.text) }}
                onChange={(event) => setRenaming({ id: page.id, text: event.target.value })}
                onClick={(event) => event.stopPropagation()}
                onKeyDown={(event) => {
                  if (event.key === 'Enter') commitRename();
                  else if (event.key === 'Escape') setRenaming(null);
                }}
                onBlur={commitRename}
              />
            ) : (
              <span className="tv-page-tab-name">{String(page.name ?? '')}</span>
            )}
            {hasChildren && <span className="tv-page-tab-mark" aria-hidden="true">▾</span>}
          </div>
        ))}
      </div>
      <button type="button" className="tv-icon-btn" title={t('pages.scrollRight')} onClick={() => strip.current?.scrollBy({ left: kTabScrollPx })}>
        <ChevronRight size={16} />
      </button>
      {p.isEditMode && (
        <>
          <button type="button" className="tv-page-add" data-testid="page-add" onClick={p.onAddPage}>
            <Plus size={14} /> {t('pages.addPage')}
          </button>
          <button type="button" className="tv-page-manager-btn" data-testid="page-manager-button" title={t('pages.managerTip')} onClick={p.onOpenManager}>
            <Settings2 size={14} /> {t('pages.manager')}
          </button>
        </>
      )}
      {dropdown && shownDropdown && (
        <div
          className="tv-page-dropdown"
          data-testid="page-dropdown"
          style={{ left: dropdown.left, top: dropdown.top }}
          onMouseEnter={cancelClose}
          onMouseLeave={closeSoon}
        >
          {dropdownPages(p.pages, shownDropdown).map((page) => (
            <button
              key={page.id}
              type="button"
              className={`tv-page-dropdown-item${page.id === p.activePageId ? ' active' : ''}`}
              data-page-id={page.id}
              draggable
              onDragStart={() => (dragged.current = page.id)}
              onDragOver={(event) => event.preventDefault()}
              onDrop={(event) => {
                event.preventDefault();
                dropOn(page);
              }}
              onClick={() => (page.isFolder ? undefined : choose(page))}
              onContextMenu={(event) => {
                if (!p.isEditMode) return;
                event.preventDefault();
                setMenu({ page, x: event.clientX, y: event.clientY });
              }}
            >
              <PageIcon icon={page.icon} isFolder={!!page.isFolder} isStart={page.id === p.startupPageId} /> {String(page.name ?? '')}
            </button>
          ))}
        </div>
      )}
      {menu && <PageContextMenu page={menu.page} x={menu.x} y={menu.y} handlers={p.menu} onClose={() => setMenu(null)} />}
    </div>
  );
}
