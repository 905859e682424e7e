// The floating list of the active page's components, grouped by type: selection shared with the
// canvas, inline rename, and deletion from its context menu. Closed it is a tab at the right edge.
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type MouseEvent as ReactMouseEvent } from 'react';

import { useEditSelection } from '../../canvas/editor/editSelection';
import { kComponentListWidth } from '../../canvas/editor/editGeometry';
import { defaultListPosition, draggedPosition, listOrder, listRows, reopenedPosition, type Point } from '../../canvas/tools/componentList/listRules';
import type { ComponentRecord } from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../i18n/translate';
import { ComponentListRow } from './ComponentListRow';
import { ListContextMenu, type ListMenuRequest } from './ListContextMenu';
import { useListPanel } from '../../canvas/tools/componentList/listPanel';
import { componentEdits, useActiveComponents } from './useComponentEdits';
import './editToolbar.css';

export interface ComponentListProps {
  // The settings dialog's save: a unique label, with its undo step.
  onSaveComponent: (component: ComponentRecord) => void;
  setHasUnsavedChanges: (unsaved: boolean) => void;
}

export function ComponentList({ onSaveComponent, setHasUnsavedChanges }: ComponentListProps) {
  const { t } = useI18n();
  const components = useActiveComponents();
  const panel = useListPanel();
  const selection = useEditSelection();
  const [menu, setMenu] = useState<ListMenuRequest | null>(null);
  const [renaming, setRenaming] = useState<string | null>(null);
  const body = useRef<HTMLDivElement>(null);
  const drag = useRef<{ from: Point; start: Point } | null>(null);
  const order = useMemo(() => listOrder(components), [components]);
  const rows = useMemo(() => listRows(components, panel.collapsed), [components, panel.collapsed]);
  const edits = componentEdits(() => setHasUnsavedChanges(true));

  // Components gone from the page leave the selection.
  useEffect(() => {
    const ids = new Set(components.map((c) => c.id));
    useEditSelection.getState().prune((id) => ids.has(id));
  }, [components]);

  // Chosen on the canvas: its group opens and its row scrolls into view.
  useEffect(() => {
    const id = useEditSelection.getState().current;
    const chosen = components.find((c) => c.id === id);
    if (chosen && useListPanel.getState().collapsed[chosen.type]) panel.setCollapsed(chosen.type, false);
  }, [selection.revealed]);
  useLayoutEffect(() => {
    const id = selection.current;
    if (id === null || !body.current) return;
    const row = [...body.current.querySelectorAll<HTMLElement>('[data-testid="component-list-entry"]')].find((r) => r.dataset.id === id);
    row?.scrollIntoView?.({ block: 'nearest' });
  }, [selection.revealed, panel.collapsed]);

  // The title drags the panel; a drag outlives the pointer leaving the title.
  useEffect(() => {
    const onMove = (e: MouseEvent) => {
      if (drag.current) useListPanel.getState().setPosition(draggedPosition(drag.current.start, drag.current.from, { x: e.clientX, y: e.clientY }));
    };
    const onUp = () => {
      drag.current = null;
    };
    window.addEventListener('mousemove', onMove);
    window.addEventListener('mouseup', onUp);
    return () => {
      window.removeEventListener('mousemove', onMove);
      window.removeEventListener('mouseup', onUp);
    };
  }, []);

  if (components.length === 0) return null;
  if (!panel.open) {
    return (
      <button
        type="button"
        className="tv-cl-tab"
        data-testid="component-list-tab"
        onClick={() => {
          panel.setPosition(reopenedPosition(panel.position, window.innerWidth, kComponentListWidth));
          panel.setOpen(true);
        }}
      >
        {t('componentList.open')}
      </button>
    );
  }

  const at = panel.position ?? defaultListPosition(window.innerWidth);
  const selected = new Set(selection.selected);
  const onEntryClick = (e: ReactMouseEvent, id: string) => {
    selection.click(id, { toggle: e.ctrlKey || e.metaKey, range: e.shiftKey }, order);
  };
  const onEntryMenu = (e: ReactMouseEvent, component: ComponentRecord) => {
    e.preventDefault();
    const many = selection.selected.length > 1 && selected.has(component.id);
    if (!many && selection.current !== component.id) selection.click(component.id, { toggle: false, range: false }, order);
    setMenu({
      at: { x: e.clientX, y: e.clientY },
      kind: 'entry',
      renameId: many ? null : component.id,
      deleteIds: many ? [...selection.selected] : [component.id],
    });
  };
  const onGroupMenu = (e: ReactMouseEvent, type: string) => {
    e.preventDefault();
    setMenu({ at: { x: e.clientX, y: e.clientY }, kind: 'group', renameId: null, deleteIds: components.filter((c) => c.type === type).map((c) => c.id) });
  };
  const endRename = (component: ComponentRecord, label: string | null) => {
    setRenaming(null);
    if (label !== null) onSaveComponent({ ...component, label });
  };

  return (
    <div className="tv-component-list" data-testid="component-list" style={{ left: at.x, top: at.y, width: kComponentListWidth }}>
      <div
        className="tv-cl-title"
        data-testid="component-list-title"
        onMouseDown={(e) => {
          if (e.button !== 0 || (e.target as HTMLElement).closest('button')) return;
          e.preventDefault();
          drag.current = { from: { x: e.clientX, y: e.clientY }, start: at };
        }}
      >
        <span>{fill(t('componentList.title'), { count: components.length })}</span>
        <button type="button" className="tv-cl-close" data-testid="component-list-close" onClick={() => panel.setOpen(false)}>
          {t('componentList.close')}
        </button>
      </div>
      {selection.selected.length > 1 && (
        <div className="tv-cl-selection" data-testid="component-list-selection">
          <span>{fill(t('componentList.selectedCount'), { count: selection.selected.length })}</span>
          <button type="button" className="tv-cl-clear" onClick={selection.clear}>
            {t('componentList.clearSelection')}
          </button>
        </div>
      )}
      <div className="tv-cl-body" ref={body}>
        {rows.map((row) =>
          row.kind === 'group' ? (
            <div
              key={`group:${row.type}`}
              className={`tv-cl-group${row.collapsed ? ' collapsed' : ''}`}
              data-testid="component-list-group"
              data-type={row.type}
              onClick={() => panel.setCollapsed(row.type, !row.collapsed)}
              onContextMenu={(e) => onGroupMenu(e, row.type)}
            >
              <span className="tv-cl-caret">{t('componentList.collapse')}</span>
              <span className="tv-cl-group-type">{row.type}</span>
              <span className="tv-cl-count">{row.count}</span>
            </div>
          ) : (
            <ComponentListRow
              key={row.component.id}
              component={row.component}
              grouped={row.grouped}
              selected={selected.has(row.component.id)}
              current={selection.current === row.component.id}
              renaming={renaming === row.component.id}
              onClick={(e) => onEntryClick(e, row.component.id)}
              onContextMenu={(e) => onEntryMenu(e, row.component)}
              onStartRename={() => setRenaming(row.component.id)}
              onEndRename={(label) => endRename(row.component, label)}
            />
          ),
        )}
      </div>
      {menu && <ListContextMenu menu={menu} onRename={setRenaming} onDelete={edits.remove} onClose={() => setMenu(null)} />}
    </div>
  );
}
