// The right-hand list of placed blocks by category: a click selects (Ctrl or Cmd toggles), the
// button deletes a block with its wires; it folds away.
import { useState } from 'react';

import { useI18n } from '../../../i18n/I18nProvider';
import { fill } from '../../../i18n/translate';
import { blockType, kBlockCategories } from '../catalogue/catalogue';
import type { SheetNode } from './sheetRules';

export interface BlockListProps {
  nodes: readonly SheetNode[];
  selection: ReadonlySet<string>;
  isEditMode: boolean;
  onSelect: (id: string, toggle: boolean) => void;
  onDelete: (id: string) => void;
}

export function BlockList({ nodes, selection, isEditMode, onSelect, onDelete }: BlockListProps) {
  const { t } = useI18n();
  const [open, setOpen] = useState(true);
  if (!open) {
    return (
      <button type="button" className="tv-ws-list-fold" onClick={() => setOpen(true)} data-testid="ws-list-open">
        ◀
      </button>
    );
  }
  return (
    <aside className="tv-ws-list" data-testid="ws-block-list">
      <div className="tv-ws-list-head">
        <span>{fill(t('ws.placed'), { count: nodes.length })}</span>
        <button type="button" onClick={() => setOpen(false)}>
          ▶
        </button>
      </div>
      {kBlockCategories.map((category) => {
        const inCategory = nodes.filter((n) => blockType(n.type)?.category === category);
        if (inCategory.length === 0) return null;
        return (
          <div key={category} className="tv-ws-group">
            <div className="tv-ws-group-title">{t(`ws.cat.${category}`)}</div>
            {inCategory.map((n) => (
              <div
                key={n.id}
                className={`tv-ws-list-row${selection.has(n.id) ? ' selected' : ''}`}
                onClick={(e) => onSelect(n.id, e.ctrlKey || e.metaKey)}
                data-testid={`ws-list-${n.id}`}
              >
                <span className="tv-ws-swatch" style={{ background: blockType(n.type)?.color }} />
                <span className="tv-ws-item-name">{n.label || n.type}</span>
                {isEditMode && (
                  <button
                    type="button"
                    title={t('ws.deleteBlock')}
                    onClick={(e) => {
                      e.stopPropagation();
                      onDelete(n.id);
                    }}
                  >
                    ×
                  </button>
                )}
              </div>
            ))}
          </div>
        );
      })}
    </aside>
  );
}
