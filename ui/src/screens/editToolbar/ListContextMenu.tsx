// The list's context menu: rename and delete for one component, delete only for a group or a
// multi-selection. It stays inside the window.
import { useRef } from 'react';

import { kEntryMenu, kGroupMenu, menuPosition, type Point } from '../../canvas/tools/componentList/listRules';
import { useI18n } from '../../i18n/I18nProvider';
import { useOutsideClose } from '../../kit/useOutsideClose';

export interface ListMenuRequest {
  at: Point;
  kind: 'entry' | 'group';
  // Rename is offered for one component only.
  renameId: string | null;
  deleteIds: string[];
}

export interface ListContextMenuProps {
  menu: ListMenuRequest;
  onRename: (id: string) => void;
  onDelete: (ids: string[]) => void;
  onClose: () => void;
}

export function ListContextMenu({ menu, onRename, onDelete, onClose }: ListContextMenuProps) {
  const { t } = useI18n();
  const box = useRef<HTMLDivElement>(null);
  useOutsideClose(box, true, onClose);
  const at = menuPosition(menu.at, menu.kind === 'group' ? kGroupMenu : kEntryMenu, { width: window.innerWidth, height: window.innerHeight });
  return (
    <div ref={box} className="tv-context-menu tv-cl-menu" data-testid="component-list-menu" role="menu" style={{ position: 'fixed', left: at.x, top: at.y, minWidth: 160 }}>
      {menu.renameId !== null && (
        <button
          type="button"
          role="menuitem"
          className="tv-menu-item"
          onClick={() => {
            onRename(menu.renameId!);
            onClose();
          }}
        >
          {t('componentList.rename')}
        </button>
      )}
      <button
        type="button"
        role="menuitem"
        className="tv-menu-item"
        onClick={() => {
          onDelete(menu.deleteIds);
          onClose();
        }}
      >
        {t('componentList.delete')}
      </button>
    </div>
  );
}
