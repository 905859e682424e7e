// The template cards: search, collapsible categories with counts, the mechanical sub-groups, and
// the press-and-drag selection of multiple mode.
import { ChevronDown, ChevronRight, Search } from 'lucide-react';
import { useLayoutEffect, useRef, type MouseEvent } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { PageIcon } from './PageIcon';
import { actionFor, type SelectAction } from './rules/selection';
import { cardMatches, categoryOf, categoryTitle, groupMechanical, kCategoryMechanical, kCategoryOrder, orderedCategories } from './rules/templateEntries';
import type { TemplateCard } from './rules/types';

export interface TemplateSectionProps {
  cards: readonly TemplateCard[];
  loading: boolean;
  selection: readonly string[];
  multiple: boolean;
  query: string;
  collapsed: ReadonlySet<string>;
  onQuery: (query: string) => void;
  onToggleCategory: (category: string) => void;
  onPick: (id: string) => void;
  onApply: (id: string, action: SelectAction) => void;
}

function Card({ card, selected, onPress, onEnter }: { card: TemplateCard; selected: boolean; onPress: () => void; onEnter: (event: MouseEvent) => void }) {
  const { t } = useI18n();
  const count = card.components.length;
  return (
    <div
      role="option"
      aria-selected={selected}
      tabIndex={0}
      data-entry-id={card.id}
      className={`tv-pc-card${selected ? ' selected' : ''}`}
      onMouseDown={(event) => {
        if (event.button !== 0) return;
        event.preventDefault();
        onPress();
      }}
      onMouseEnter={onEnter}
      onKeyDown={(event) => {
        if (event.key === ' ') {
          event.preventDefault();
          onPress();
        }
      }}
    >
      <PageIcon icon={card.icon} size={22} />
      <div className="tv-pc-card-label">{card.label}</div>
      <div className="tv-pc-card-count">{count > 0 ? count + t('pageCreate.components') : t('pageCreate.emptyCanvas')}</div>
    </div>
  );
}

export function TemplateSection(props: TemplateSectionProps) {
  const { t } = useI18n();
  const { cards, selection, multiple, query } = props;
  // The action of the press that started a drag, applied to each card entered while held.
  const dragging = useRef<SelectAction | null>(null);
  useLayoutEffect(() => {
    const stop = () => {
      dragging.current = null;
    };
    window.addEventListener('mouseup', stop);
    return () => window.removeEventListener('mouseup', stop);
  }, []);

  const searching = query.trim() !== '';
  const matching = cards.filter((card) => cardMatches(card, query, t));
  const press = (id: string) => {
    if (!multiple) {
      props.onPick(id);
      return;
    }
    const action = actionFor(selection, id);
    dragging.current = action;
    props.onApply(id, action);
  };
  const enter = (id: string) => (event: MouseEvent) => {
    if (!multiple || dragging.current === null || (event.buttons & 1) === 0) return;
    props.onApply(id, dragging.current);
  };
  const renderCards = (list: readonly TemplateCard[]) => (
    <div className="tv-pc-cards" role="listbox" aria-multiselectable={multiple}>
      {list.map((card) => (
        <Card key={card.id} card={card} selected={selection.includes(card.id)} onPress={() => press(card.id)} onEnter={enter(card.id)} />
      ))}
    </div>
  );

  const categories = orderedCategories(cards);
  return (
    <div className="tv-pc-templates">
      <div className="tv-pc-section-head">
        <span className="tv-pc-label">{t('page.template')}</span>
        <label className="tv-pc-search">
          <Search size={14} aria-hidden="true" />
          <input value={query} placeholder={t('pageCreate.search')} onChange={(event) => props.onQuery(event.target.value)} />
        </label>
      </div>
      {searching && matching.length === 0 ? (
        <div className="tv-pc-nomatch" data-testid="no-match">
          <div>{t('pageCreate.noMatch')}</div>
          <div className="tv-pc-note">{t('pageCreate.noMatchHint')}</div>
        </div>
      ) : (
        categories.map((category) => {
          const inCategory = matching.filter((card) => categoryOf(card) === category);
          if (inCategory.length === 0 && (searching || !kCategoryOrder.includes(category))) return null;
          const open = searching || !props.collapsed.has(category);
          return (
            <section key={category} className="tv-pc-category" data-category={category}>
              <button type="button" className="tv-pc-category-head" aria-expanded={open} onClick={() => props.onToggleCategory(category)}>
                {open ? <ChevronDown size={14} /> : <ChevronRight size={14} />}
                <span>{categoryTitle(category, t)}</span>
                <span className="tv-pc-count">{inCategory.length}</span>
              </button>
              {open &&
                (inCategory.length === 0 ? (
                  <div className="tv-pc-note tv-pc-empty">{props.loading ? t('pageCreate.loading') : t('pageCreate.noTemplates')}</div>
                ) : category === kCategoryMechanical ? (
                  groupMechanical(inCategory).map(({ group, cards: groupCards }) => (
                    <div key={group.titleKey} className="tv-pc-group">
                      <div className="tv-pc-group-title">{t(group.titleKey)}</div>
                      {renderCards(groupCards)}
                    </div>
                  ))
                ) : (
                  renderCards(inCategory)
                ))}
            </section>
          );
        })
      )}
    </div>
  );
}
