// "전체 페이지 관리": every page in tree order, with sorting, dragging and a multi-selection
// that can be exported, renamed, moved under a parent or deleted together.
import { ArrowDown, ArrowUp, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';

import { canMove, treeRows, type PageRecord } from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { fill } from '../../i18n/translate';
import { BulkRenameDialog } from './BulkRenameDialog';
import { MovePagesDialog } from './MovePagesDialog';
import { PageIcon } from './PageIcon';
import type { PageActions } from './usePageActions';

export interface PageManagerDialogProps {
  pages: PageRecord[];
  activePageId: string;
  startupPageId: string;
  actions: PageActions;
  onRename: (page: PageRecord) => void;
  onClose: () => void;
}

type Mode = 'normal' | 'sort' | 'select';

export function PageManagerDialog(p: PageManagerDialogProps) {
  const { t } = useI18n();
  const [mode, setMode] = useState<Mode>('normal');
  const [selected, setSelected] = useState<string[]>([]);
  const [sub, setSub] = useState<'none' | 'rename' | 'move'>('none');
  // The choice a press made, applied to every row the pointer crosses while the button is held.
  const painting = useRef<boolean | null>(null);
  const dragged = useRef<string | null>(null);
  useEffect(() => {
    const stop = () => (painting.current = null);
    window.addEventListener('mouseup', stop);
    return () => window.removeEventListener('mouseup', stop);
  }, []);

  const rows = treeRows(p.pages);
  const state = { pages: p.pages, activePageId: p.activePageId, startupPageId: p.startupPageId };
  const isSelected = (id: string) => selected.includes(id);
  const setRow = (id: string, on: boolean) => setSelected((s) => (on ? (s.includes(id) ? s : [...s, id]) : s.filter((x) => x !== id)));
  const selectedPages = p.pages.filter((page) => selected.includes(page.id));
  const toggleMode = (m: Mode) => {
    setMode((current) => (current === m ? 'normal' : m));
    setSelected([]);
  };

  return (
    <Modal width={640} onEscape={sub === 'none' ? p.onClose : undefined} testId="page-manager">
      <div className="tv-page-manager-head">
        <div className="tv-dialog-title">{t('pages.managerTitle')}</div>
        <button type="button" data-testid="manager-sort" title={t('pages.sortTip')} className={mode === 'sort' ? 'active' : ''} onClick={() => toggleMode('sort')}>
          {t(mode === 'sort' ? 'pages.sortDone' : 'pages.sort')}
        </button>
        <button type="button" data-testid="manager-select" className={mode === 'select' ? 'active' : ''} onClick={() => toggleMode('select')}>
          {t(mode === 'select' ? 'pages.cancelSelect' : 'pages.multiSelect')}
        </button>
        <button type="button" className="tv-icon-btn" aria-label={t('pages.close')} title={t('pages.close')} data-testid="manager-close" onClick={p.onClose}>
          <X size={16} />
        </button>
      </div>
      <div className="tv-page-manager-list" data-testid="manager-list">
        {rows.map(({ page, depth }) => {
          const isStart = page.id === p.startupPageId;
          return (
            <div
              key={page.id}
              className={`tv-page-manager-row${page.id === p.activePageId ? ' active' : ''}${isSelected(page.id) ? ' selected' : ''}`}
              data-testid="manager-row"
              data-page-id={page.id}
              style={{ paddingLeft: 8 + depth * 20 }}
              draggable={mode === 'normal'}
              onDragStart={() => (dragged.current = page.id)}
              onDragOver={(event) => event.preventDefault()}
              onDrop={(event) => {
                event.preventDefault();
                const id = dragged.current;
                dragged.current = null;
                if (id && id !== page.id) p.actions.dropPage(id, page.id);
              }}
              onMouseDown={(event) => {
                if (mode !== 'select' || event.button !== 0) return;
                event.preventDefault();
                const on = !isSelected(page.id);
                painting.current = on;
                setRow(page.id, on);
              }}
              onMouseEnter={(event) => {
                if (mode === 'select' && painting.current !== null && event.buttons & 1) setRow(page.id, painting.current);
              }}
              onClick={() => {
                if (mode !== 'normal' || page.isFolder) return;
                p.actions.selectPage(page.id);
                p.onClose();
              }}
            >
              {mode === 'select' && <input type="checkbox" readOnly checked={isSelected(page.id)} tabIndex={-1} />}
              <PageIcon icon={page.icon} isFolder={!!page.isFolder} isStart={isStart} />
              <span className="tv-page-manager-name">{String(page.name ?? '')}</span>
              <span className="tv-page-manager-actions" onClick={(event) => event.stopPropagation()}>
                {mode === 'sort' && (
                  <>
                    <button type="button" title={t('pages.moveUp')} aria-label={t('pages.moveUp')} disabled={!canMove(state, page.id, 'up')} onClick={() => p.actions.movePage(page.id, 'up')}>
                      <ArrowUp size={14} />
                    </button>
                    <button type="button" title={t('pages.moveDown')} aria-label={t('pages.moveDown')} disabled={!canMove(state, page.id, 'down')} onClick={() => p.actions.movePage(page.id, 'down')}>
                      <ArrowDown size={14} />
                    </button>
                  </>
                )}
                {mode === 'normal' && (
                  <>
                    {!page.isFolder && (
                      <button type="button" onClick={() => void p.actions.exportTemplate(page)}>
                        {t('pages.rowSaveTemplate')}
                      </button>
                    )}
                    <button type="button" onClick={() => p.onRename(page)}>
                      {t('pages.rowRename')}
                    </button>
                    {!page.isFolder && (
                      <button type="button" disabled={isStart} onClick={() => p.actions.setStartPage(page.id)}>
                        {t(isStart ? 'pages.rowIsStart' : 'pages.rowSetStart')}
                      </button>
                    )}
                    <button type="button" className="danger" onClick={() => p.actions.deletePage(page.id)}>
                      {t('pages.rowDelete')}
                    </button>
                  </>
                )}
              </span>
            </div>
          );
        })}
      </div>
      <div className="tv-page-manager-foot">
        {mode === 'select' ? (
          <>
            <span data-testid="manager-selected-count">{fill(t('pages.selectedCount'), { count: selected.length })}</span>
            <button type="button" disabled={selected.length === 0} onClick={() => void p.actions.exportTemplates(selectedPages.filter((page) => !page.isFolder))}>
              {t('pages.saveSelected')}
            </button>
            <button type="button" disabled={selected.length === 0} onClick={() => setSub('rename')}>
              {t('pages.bulkRename')}
            </button>
            <button type="button" data-testid="manager-move" disabled={selected.length === 0} onClick={() => setSub('move')}>
              {t('pages.moveUnder')}
            </button>
            <button type="button" className="danger" data-testid="manager-delete-selected" disabled={selected.length === 0} onClick={() => p.actions.deleteSelected(selected, () => setSelected([]))}>
              {t('pages.deleteSelected')}
            </button>
          </>
        ) : (
          <>
            <span className="tv-page-manager-hint">{t('pages.dragHint')}</span>
            <button type="button" className="danger" data-testid="manager-delete-all" onClick={p.actions.deleteAll}>
              {t('pages.deleteAll')}
            </button>
          </>
        )}
      </div>
      {sub === 'rename' && (
        <BulkRenameDialog
          pages={selectedPages}
          onCancel={() => setSub('none')}
          onApply={(names) => {
            p.actions.renamePages(names);
            setSub('none');
          }}
        />
      )}
      {sub === 'move' && (
        <MovePagesDialog
          pages={p.pages}
          selected={selected}
          onCancel={() => setSub('none')}
          onApply={(parentId) => {
            if (p.actions.movePagesUnder(selected, parentId)) setSub('none');
          }}
        />
      )}
    </Modal>
  );
}
