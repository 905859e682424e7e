// The built-in help: categories that fold, a search over the topics' text, and the chosen topic.
import { Bell, ChevronDown, ChevronRight, Database, Monitor, MousePointer2, Smartphone, Tag, X, Zap } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';

import { fill } from '../../i18n/translate';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { useDragOffset } from '../../kit/useDragOffset';
import { HelpBlocks } from './HelpBlocks';
import { kHelpCategories, type HelpCategory } from './helpContent';
import { kHelpCategoriesEn } from './helpContentEn';
import { resultCount, searchHelp } from './helpSearch';
import './help.css';

const kIcons: Record<HelpCategory['icon'], typeof Zap> = { Zap, Monitor, Tag, Database, Bell, MousePointer2, Smartphone };

type Choice = { category: string; title: string };

export function HelpDialog({ isOpen, onClose }: { isOpen: boolean; onClose: () => void }) {
  const { t, lang } = useI18n();
  const { transform, handlers } = useDragOffset();
  const categories = lang === 'en' ? kHelpCategoriesEn : kHelpCategories;
  const first = categories[0];
  const firstChoice = first && first.topics[0] ? { category: first.category, title: first.topics[0].title } : null;
  const [choice, setChoice] = useState<Choice | null>(firstChoice);
  // Another language names other topics: its first one is shown.
  useEffect(() => setChoice(firstChoice), [lang]); // eslint-disable-line react-hooks/exhaustive-deps
  const [query, setQuery] = useState('');
  const [folded, setFolded] = useState<ReadonlySet<string>>(new Set());
  const shown = useMemo(() => searchHelp(categories, query), [categories, query]);
  if (!isOpen) return null;
  const searching = query.trim() !== '';
  const topic = choice ? categories.find((c) => c.category === choice.category)?.topics.find((x) => x.title === choice.title) : undefined;
  const toggle = (category: string) => {
    const next = new Set(folded);
    if (next.has(category)) next.delete(category);
    else next.add(category);
    setFolded(next);
  };
  return (
    <Modal width={900} testId="help-dialog" onEscape={onClose} onBackdrop={onClose} panelStyle={{ transform }}>
      <div className="tv-dialog-header" {...handlers}>
        <span className="tv-dialog-title">{t('helpDlg.title')}</span>
        <button type="button" className="tv-icon-btn" aria-label={t('dialog.close')} onClick={onClose}>
          <X size={16} />
        </button>
      </div>
      <div className="tv-help-body">
        <nav className="tv-help-nav">
          <input autoFocus placeholder={t('helpDlg.search')} value={query} onChange={(e) => setQuery(e.target.value)} data-testid="help-search" />
          {searching && (
            <div className="tv-help-results" data-testid="help-results">
              {fill(t('helpDlg.results'), { count: resultCount(shown) })}
            </div>
          )}
          {shown.map((c) => {
            const Icon = kIcons[c.icon];
            const open = searching || !folded.has(c.category);
            return (
              <div key={c.category} data-testid="help-category" data-category={c.category}>
                <button type="button" className="tv-help-cat" aria-expanded={open} onClick={() => toggle(c.category)}>
                  {open ? <ChevronDown size={14} /> : <ChevronRight size={14} />}
                  <Icon size={14} /> {c.category}
                  <span className="tv-help-cat-count">{c.topics.length}</span>
                </button>
                {open &&
                  c.topics.map((x) => (
                    <button
                      key={x.title}
                      type="button"
                      data-testid="help-topic"
                      className={`tv-help-topic${choice?.category === c.category && choice.title === x.title ? ' active' : ''}`}
                      onClick={() => setChoice({ category: c.category, title: x.title })}
                    >
                      {x.title}
                    </button>
                  ))}
              </div>
            );
          })}
        </nav>
        <article className="tv-help-page" data-testid="help-page">
          {topic && choice ? (
            <>
              <div className="tv-help-crumb">
                {t('helpDlg.navigation')}
                {choice.category} &gt; {choice.title}
              </div>
              <h3>{topic.title}</h3>
              <HelpBlocks blocks={topic.blocks} />
            </>
          ) : (
            <div className="tv-acc-hint">{t('helpDlg.selectTopic')}</div>
          )}
        </article>
      </div>
    </Modal>
  );
}
