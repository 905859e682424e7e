// One entry of the component list: its icon and label; a double click on the label renames it
// in place (Enter or leaving the field stores, Escape cancels).
import { useEffect, useRef, useState, type MouseEvent } from 'react';

import { entryLabel, renamedLabel } from '../../canvas/tools/componentList/listRules';
import type { ComponentRecord } from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';
import { TypeIcon } from './TypeIcon';

export interface ComponentListRowProps {
  component: ComponentRecord;
  grouped: boolean;
  selected: boolean;
  current: boolean;
  renaming: boolean;
  onClick: (e: MouseEvent) => void;
  onContextMenu: (e: MouseEvent) => void;
  onStartRename: () => void;
  onEndRename: (label: string | null) => void;
}

export function ComponentListRow(p: ComponentListRowProps) {
  const { t } = useI18n();
  const label = entryLabel(p.component);
  const [text, setText] = useState(label);
  const field = useRef<HTMLInputElement>(null);
  const ended = useRef(false);
  useEffect(() => {
    if (!p.renaming) return;
    ended.current = false;
    setText(label);
    field.current?.focus();
    field.current?.select();
  }, [p.renaming]);
  const end = (stored: boolean) => {
    if (ended.current) return;
    ended.current = true;
    p.onEndRename(stored ? renamedLabel(p.component, text) : null);
  };
  return (
    <div
      className={`tv-cl-row${p.grouped ? ' grouped' : ''}${p.selected ? ' selected' : ''}${p.current ? ' current' : ''}`}
      data-testid="component-list-entry"
      data-id={p.component.id}
      aria-selected={p.selected}
      onClick={p.onClick}
      onContextMenu={p.onContextMenu}
    >
      <TypeIcon type={p.component.type} />
      {p.renaming ? (
        <input
          ref={field}
          className="tv-cl-rename"
          data-testid="component-list-rename"
          value={text}
          onChange={(e) => setText(e.target.value)}
          onClick={(e) => e.stopPropagation()}
          onKeyDown={(e) => {
            if (e.key === 'Enter') end(true);
            else if (e.key === 'Escape') end(false);
          }}
          onBlur={() => end(true)}
        />
      ) : (
        <span
          className="tv-cl-label"
          title={t('componentList.renameHint')}
          onDoubleClick={(e) => {
            e.stopPropagation();
            p.onStartRename();
          }}
        >
          {label}
        </span>
      )}
    </div>
  );
}
