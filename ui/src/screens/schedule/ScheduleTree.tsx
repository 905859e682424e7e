// The left panel "스케줄 대상 장비": folders and schedule nodes, their menu and drag and drop.
import { Calendar, ChevronDown, ChevronRight, Folder, Plus } from 'lucide-react';
import { useCallback, useRef, useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { useOutsideClose } from '../../kit/useOutsideClose';
import type { TreeNode } from './rules/tree';

export type TreeCommand = 'addFolder' | 'addSchedule' | 'rename' | 'duplicate' | 'delete';

export interface TreeMenuTarget {
  x: number;
  y: number;
  node?: TreeNode;
}

export interface ScheduleTreeProps {
  nodes: TreeNode[];
  editable: boolean;
  selectedId: string | null;
  width: number;
  labelOf: (node: TreeNode) => string;
  onSelect: (node: TreeNode) => void;
  onToggleFolder: (node: TreeNode) => void;
  onCommand: (command: TreeCommand, node?: TreeNode) => void;
  onMove: (nodeId: string, folderId: string) => void;
  onWidthDrag: (e: React.MouseEvent) => void;
}

export function menuEntries(node: TreeNode | undefined): TreeCommand[] {
  if (!node) return ['addFolder', 'addSchedule'];
  if (node.type === 'folder') return ['rename', 'addSchedule', 'delete'];
  return ['addFolder', 'addSchedule', 'duplicate', 'delete'];
}

const kMenuText: Record<TreeCommand, string> = {
  addFolder: 'schedule.menuAddFolder',
  addSchedule: 'schedule.menuAddSchedule',
  rename: 'schedule.menuRename',
  duplicate: 'schedule.menuDuplicate',
  delete: 'schedule.menuDelete',
};

export function ScheduleTree(p: ScheduleTreeProps) {
  const { t } = useI18n();
  const [menu, setMenu] = useState<TreeMenuTarget | null>(null);
  const [dragged, setDragged] = useState<string | null>(null);
  const menuRef = useRef<HTMLDivElement>(null);
  const closeMenu = useCallback(() => setMenu(null), []);
  useOutsideClose(menuRef, menu !== null, closeMenu);

  const openMenu = (e: React.MouseEvent, node?: TreeNode) => {
    e.preventDefault();
    e.stopPropagation();
    if (p.editable) setMenu({ x: e.clientX, y: e.clientY, node });
  };

  const row = (node: TreeNode, depth: number): React.ReactNode => (
    <div key={node.id}>
      <div
        className={`tv-sched-node${node.type === 'file' && node.id === p.selectedId ? ' selected' : ''}`}
        style={{ paddingLeft: 8 + depth * 16 }}
        data-node-id={node.id}
        data-node-type={node.type}
        draggable={p.editable && node.type === 'file'}
        onDragStart={() => setDragged(node.id)}
        onDragOver={(e) => {
          if (node.type === 'folder' && dragged) e.preventDefault();
        }}
        onDrop={(e) => {
          e.preventDefault();
          if (dragged && node.type === 'folder') p.onMove(dragged, node.id);
          setDragged(null);
        }}
        onClick={() => (node.type === 'folder' ? p.onToggleFolder(node) : p.onSelect(node))}
        onContextMenu={(e) => openMenu(e, node)}
      >
        {node.type === 'folder' ? (
          <>
            {node.isOpen ? <ChevronDown size={14} /> : <ChevronRight size={14} />}
            <Folder size={14} />
          </>
        ) : (
          <Calendar size={14} />
        )}
        <span className="tv-sched-node-label">{p.labelOf(node)}</span>
      </div>
      {node.type === 'folder' && node.isOpen && node.children.map((c) => row(c, depth + 1))}
    </div>
  );

  return (
    <aside className="tv-sched-tree" style={{ width: p.width }} data-testid="schedule-tree">
      <div className="tv-sched-tree-head">
        <span>{t('schedule.treeTitle')}</span>
        {p.editable && (
          <button
            type="button"
            className="tv-icon-btn"
            title={t('schedule.addTarget')}
            aria-label={t('schedule.addTarget')}
            onClick={(e) => setMenu({ x: e.clientX, y: e.clientY })}
          >
            <Plus size={16} />
          </button>
        )}
      </div>
      <div className="tv-sched-tree-body" onContextMenu={(e) => openMenu(e)}>
        {p.nodes.map((n) => row(n, 0))}
      </div>
      <div className="tv-sched-tree-edge" onMouseDown={p.onWidthDrag} />
      {menu && (
        <div ref={menuRef} className="tv-sched-menu" style={{ left: menu.x, top: menu.y }} data-testid="schedule-tree-menu">
          {menuEntries(menu.node).map((command) => (
            <button
              type="button"
              key={command}
              className="tv-sched-menu-item"
              onClick={() => {
                setMenu(null);
                p.onCommand(command, menu.node);
              }}
            >
              {t(kMenuText[command])}
            </button>
          ))}
        </div>
      )}
    </aside>
  );
}
