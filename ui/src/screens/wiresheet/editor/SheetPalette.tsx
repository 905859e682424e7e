// The editor's left panel: the block catalogue by category with its search, and the library of
// ready-made logic templates. Types the engine does not run carry the display-only mark.
import { useMemo, useState } from 'react';

import { useI18n } from '../../../i18n/I18nProvider';
import { fill } from '../../../i18n/translate';
import { blockName, blockType, paletteGroups } from '../catalogue/catalogue';
import { kLogicTemplates, templateCounts, type LogicTemplate } from '../catalogue/logicTemplates';
import { kBlockDragType } from './SheetCanvas';

export interface SheetPaletteProps {
  onAdd: (type: string) => void;
  onTemplate: (template: LogicTemplate) => void;
}

const usesDisplayOnly = (t: LogicTemplate) => t.nodes.some((n) => n.type !== 'Comment' && blockType(n.type)?.engine === false);

export function SheetPalette({ onAdd, onTemplate }: SheetPaletteProps) {
  const { t } = useI18n();
  const [tab, setTab] = useState<'blocks' | 'library'>('blocks');
  const [query, setQuery] = useState('');
  const groups = useMemo(() => paletteGroups(query, t), [query, t]);
  const categories = useMemo(() => [...new Set(kLogicTemplates.map((x) => x.category))], []);
  return (
    <aside className="tv-ws-palette" data-testid="ws-palette">
      <div className="tv-ws-palette-title">{t('ws.palette')}</div>
      <div className="tv-ws-tabs">
        <button type="button" className={tab === 'blocks' ? 'active' : ''} onClick={() => setTab('blocks')} data-testid="ws-tab-blocks">
          {t('ws.tabBlocks')}
        </button>
        <button type="button" className={tab === 'library' ? 'active' : ''} onClick={() => setTab('library')} data-testid="ws-tab-library">
          {t('ws.tabLibrary')}
        </button>
      </div>
      {tab === 'blocks' ? (
        <>
          <input className="tv-ws-search" placeholder={t('ws.search')} value={query} onChange={(e) => setQuery(e.target.value)} data-testid="ws-search" />
          <div className="tv-ws-groups">
            {groups.map((g) => (
              <div key={g.category} className="tv-ws-group">
                <div className="tv-ws-group-title">{t(`ws.cat.${g.category}`)}</div>
                {g.blocks.map((b) => (
                  <div
                    key={b.type}
                    className="tv-ws-item"
                    data-testid={`ws-item-${b.type}`}
                    draggable
                    onDragStart={(e) => {
                      e.dataTransfer.setData(kBlockDragType, b.type);
                      e.dataTransfer.effectAllowed = 'copy';
                    }}
                    onClick={() => onAdd(b.type)}
                  >
                    <span className="tv-ws-swatch" style={{ background: b.color }} />
                    <span className="tv-ws-item-name">{blockName(b.type, t)}</span>
                    {!b.engine && b.type !== 'Comment' && (
                      <span className="tv-ws-display-only" title={t('ws.displayOnlyTitle')}>
                        {t('ws.displayOnly')}
                      </span>
                    )}
                  </div>
                ))}
              </div>
            ))}
          </div>
        </>
      ) : (
        <div className="tv-ws-library">
          <div className="tv-ws-library-intro">{t('ws.libraryIntro')}</div>
          {categories.map((category) => (
            <div key={category} className="tv-ws-group">
              <div className="tv-ws-group-title">{category}</div>
              {kLogicTemplates
                .filter((x) => x.category === category)
                .map((template) => {
                  const counts = templateCounts(template);
                  return (
                    <button type="button" key={template.id} className="tv-ws-card" data-testid={`ws-template-${template.id}`} onClick={() => onTemplate(template)}>
                      <span className="tv-ws-card-icon">{template.icon}</span>
                      <span className="tv-ws-card-body">
                        <span className="tv-ws-card-name">{template.name}</span>
                        <span className="tv-ws-card-desc">{template.description}</span>
                        <span className="tv-ws-card-counts">{fill(t('ws.templateCounts'), counts)}</span>
                        {usesDisplayOnly(template) && (
                          <span className="tv-ws-display-only" title={t('ws.displayOnlyTitle')}>
                            {t('ws.templateDisplayOnly')}
                          </span>
                        )}
                      </span>
                    </button>
                  );
                })}
            </div>
          ))}
        </div>
      )}
    </aside>
  );
}
