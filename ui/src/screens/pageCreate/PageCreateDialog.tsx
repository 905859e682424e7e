// Making new pages: an empty or template page, several at once, a group folder, or ".sgx" files.
// The page list's create and import operations do the rest.
import { FolderPlus, LayoutTemplate, Sparkles, X } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';

import { getTemplates } from '../../api/templates';
import { useI18n } from '../../i18n/I18nProvider';
import { translate } from '../../i18n/translate';
import { Modal } from '../../kit/Modal';
import { useDragOffset } from '../../kit/useDragOffset';
import { useDialogs } from '../../notifications/AlertProvider';
import { showMessage } from '../../notifications/messages';
import { askText } from './askText';
import { onTop } from './onTop';
import { PageIconPicker } from './PageIconPicker';
import { PrefixBindingBox } from './PrefixBindingBox';
import { SgxImportArea, type SgxImportAreaProps } from './SgxImportArea';
import { TemplateSection } from './TemplateSection';
import {
  choiceFromCard,
  isPluginCard,
  kNoPrefixes,
  planFolder,
  planMultiple,
  planSingle,
  withUrl,
  type PrefixState,
  type Refusal,
} from './rules/createPlan';
import { kDefaultPageIcon, kFolderIcon } from './rules/pageIcons';
import { kDefaultPluginUrl, pluginUrlAccepted } from './rules/pluginUrl';
import { applySelection, singleFrom, type SelectAction } from './rules/selection';
import { dynamicEntries, kBuiltInEntries, kCategoryMain, kEmptyEntryId } from './rules/templateEntries';
import type { CreatePages, ExistingPage, ImportTemplate, PageDescription, PageTemplateEntry, TemplateCard } from './rules/types';
import './pageCreate.css';

export interface PageCreateDialogProps {
  pages: readonly ExistingPage[];
  onCreate: CreatePages;
  onImport: ImportTemplate;
  onClose: () => void;
  onOpenWizard: () => void;
  loadTemplates?: () => Promise<unknown[]>;
  openFiles?: SgxImportAreaProps['openFiles'];
}

const kTestId = 'page-create-dialog';

const kRefusalKeys: Record<Refusal, string> = {
  blankFolder: 'pageCreate.folderBlank',
  blankName: 'page.pageNamePlaceholder',
  nameTaken: 'pageCreate.nameTaken',
};

export function PageCreateDialog({ pages, onCreate, onImport, onClose, onOpenWizard, loadTemplates = getTemplates, openFiles }: PageCreateDialogProps) {
  const { t } = useI18n();
  const { showPrompt } = useDialogs();
  const { transform, handlers } = useDragOffset();
  const [templates, setTemplates] = useState<PageTemplateEntry[] | null>(null);
  const [folderMode, setFolderMode] = useState(false);
  const [name, setName] = useState(() => t('page.emptyPage'));
  const [selection, setSelection] = useState<string[]>([kEmptyEntryId]);
  const [icon, setIcon] = useState<string>(kDefaultPageIcon);
  const [multiple, setMultiple] = useState(false);
  const [parentId, setParentId] = useState<string | null>(null);
  const [prefixes, setPrefixes] = useState<PrefixState>(kNoPrefixes);
  const [query, setQuery] = useState('');
  const [collapsed, setCollapsed] = useState<ReadonlySet<string>>(() => new Set([kCategoryMain]));
  // While a plug-in address is asked, the dialog keeps its keys to itself.
  const [asking, setAsking] = useState(false);

  const builtIns = useMemo<TemplateCard[]>(() => kBuiltInEntries.map((entry) => ({ ...entry, label: t(entry.labelKey) })), [t]);
  useEffect(() => {
    let live = true;
    loadTemplates()
      // Named like a built-in card in either language: the Korean labels are the files' own names.
      .then((list) => live && setTemplates(dynamicEntries(list, [...builtIns.map((card) => card.label), ...kBuiltInEntries.map((e) => translate('ko', e.labelKey))])))
      .catch(() => live && setTemplates([]));
    return () => {
      live = false;
    };
    // Loaded once per opening.
  }, []);
  const cards = useMemo<TemplateCard[]>(
    () => [...builtIns, ...(templates ?? []).map((entry) => ({ ...entry, label: entry.labelKey }))],
    [builtIns, templates],
  );
  const cardById = useMemo(() => new Map(cards.map((card) => [card.id, card])), [cards]);
  const chosen = selection.map((id) => cardById.get(id)).filter((card): card is TemplateCard => card !== undefined);
  const several = multiple && chosen.length > 1;
  const folders = pages.filter((page) => page.isFolder);

  const pick = (id: string) => {
    setSelection([id]);
    const card = cardById.get(id);
    if (!card || id === kEmptyEntryId) {
      setPrefixes(kNoPrefixes);
      return;
    }
    const choice = choiceFromCard(card);
    setName(choice.name);
    setIcon(choice.icon);
    setPrefixes(choice.prefixes);
  };
  const apply = (id: string, action: SelectAction) => setSelection((current) => applySelection(current, id, action));
  const setMode = (next: boolean) => {
    if (!next) setSelection((current) => singleFrom(current));
    setMultiple(next);
  };
  const setKind = (folder: boolean) => {
    setFolderMode(folder);
    setName(folder ? t('pageCreate.newFolder') : t('page.emptyPage'));
    setIcon(folder ? kFolderIcon : kDefaultPageIcon);
  };
  const toggleCategory = (category: string) =>
    setCollapsed((current) => {
      const next = new Set(current);
      if (next.has(category)) next.delete(category);
      else next.add(category);
      return next;
    });

  const finish = () => {
    setName(t('page.emptyPage'));
    setSelection([kEmptyEntryId]);
    onClose();
  };
  const refuse = (refusal: Refusal) => showMessage(t(kRefusalKeys[refusal]));
  // The address of a plug-in page; null when cancelled or refused (the refusal is told).
  const askUrl = async (title: string): Promise<string | null> => {
    const typed = await askText(showPrompt, title, kDefaultPluginUrl);
    if (typed === null) return null;
    const url = pluginUrlAccepted(typed);
    if (url === null) showMessage(t('pageCreate.pluginUrlRefused').replace('{url}', typed.trim()));
    return url;
  };

  const create = async () => {
    if (asking) return;
    if (folderMode) {
      const plan = planFolder(pages, name);
      if (!plan.ok) return refuse(plan.refusal);
      onCreate(plan.value.name, plan.value.options);
      return finish();
    }
    setAsking(true);
    try {
      if (several) {
        const batch: PageDescription[] = [];
        for (const { card, page } of planMultiple(pages, chosen, parentId)) {
          if (isPluginCard(card)) {
            const url = await askUrl(t('pageCreate.pluginPromptFor').replace('{name}', page.name));
            if (url === null) continue;
            page.components = withUrl(page.components ?? [], url);
          }
          batch.push(page);
        }
        if (batch.length > 0) onCreate(batch);
        return finish();
      }
      const card = chosen[0] ?? cardById.get(kEmptyEntryId)!;
      const plan = planSingle(pages, name, card, icon, parentId, prefixes);
      if (!plan.ok) return refuse(plan.refusal);
      let options = plan.value.options;
      if (plan.value.needsUrl) {
        const url = await askUrl(t('pageCreate.pluginPrompt'));
        if (url === null) return;
        options = { ...options, components: withUrl(options.components ?? [], url) };
      }
      onCreate(plan.value.name, options);
      finish();
    } finally {
      setAsking(false);
    }
  };

  return (
    <Modal width={800} testId={kTestId} onEscape={asking ? undefined : () => onTop(kTestId) && onClose()} panelStyle={{ transform, display: 'flex', flexDirection: 'column', overflow: 'hidden' }}>
      <div className="tv-dialog-header" {...handlers}>
        <LayoutTemplate size={18} aria-hidden="true" />
        <span className="tv-dialog-title">{t('page.createTitle')}</span>
        <button type="button" className="tv-icon-btn" aria-label={t('page.cancel')} onClick={onClose}>
          <X size={16} />
        </button>
      </div>
      <div className="tv-pc-body">
        <div className="tv-pc-field">
          <div className="tv-pc-label">{t('pageCreate.kind')}</div>
          <div className="tv-pc-row">
            <label className="tv-pc-radio">
              <input type="radio" name="pageKind" checked={!folderMode} onChange={() => setKind(false)} />
              {t('pageCreate.kindPage')}
            </label>
            <label className="tv-pc-radio">
              <input type="radio" name="pageKind" checked={folderMode} onChange={() => setKind(true)} />
              <FolderPlus size={14} aria-hidden="true" />
              {t('pageCreate.kindFolder')}
            </label>
          </div>
        </div>
        {!folderMode && <SgxImportArea onImport={onImport} onDone={onClose} openFiles={openFiles} />}
        <div className="tv-pc-field">
          <div className="tv-pc-row tv-pc-name-head">
            <label className="tv-pc-label" htmlFor="tv-pc-name">
              {folderMode ? t('pageCreate.folderName') : t('page.pageName')}
              {!folderMode && multiple && <span className="tv-pc-multi-mark"> {t('pageCreate.multipleMode')}</span>}
            </label>
            {!folderMode && (
              <div className="tv-pc-switch" role="group">
                <button type="button" aria-pressed={!multiple} className={!multiple ? 'active' : ''} onClick={() => setMode(false)}>
                  {t('pageCreate.single')}
                </button>
                <button type="button" aria-pressed={multiple} className={multiple ? 'active' : ''} onClick={() => setMode(true)}>
                  {t('pageCreate.multiple')}
                </button>
              </div>
            )}
          </div>
          <input
            id="tv-pc-name"
            className="tv-prompt-input"
            autoComplete="off"
            value={several ? '' : name}
            disabled={several}
            placeholder={several ? t('page.multiplePagesSelected') : t('page.pageNamePlaceholder')}
            onChange={(event) => setName(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === 'Enter') {
                event.preventDefault();
                void create();
              }
            }}
          />
        </div>
        {!folderMode && <PageIconPicker value={icon} onChange={setIcon} />}
        {!folderMode && folders.length > 0 && (
          <div className="tv-pc-field">
            <label className="tv-pc-label" htmlFor="tv-pc-parent">
              {t('pageCreate.parent')}
            </label>
            <select id="tv-pc-parent" value={parentId ?? ''} onChange={(event) => setParentId(event.target.value || null)}>
              <option value="">{t('pageCreate.topLevel')}</option>
              {folders.map((folder) => (
                <option key={folder.id} value={folder.id}>
                  {folder.name}
                </option>
              ))}
            </select>
          </div>
        )}
        {!folderMode && !multiple && prefixes.offered && <PrefixBindingBox prefixes={prefixes} onChange={setPrefixes} />}
        {!folderMode && (
          <TemplateSection
            cards={cards}
            loading={templates === null}
            selection={selection}
            multiple={multiple}
            query={query}
            collapsed={collapsed}
            onQuery={setQuery}
            onToggleCategory={toggleCategory}
            onPick={pick}
            onApply={apply}
          />
        )}
      </div>
      <div className="tv-dialog-buttons tv-pc-footer">
        <button type="button" className="tv-btn tv-pc-wizard" onClick={onOpenWizard}>
          <Sparkles size={14} aria-hidden="true" />
          {t('pageCreate.wizardButton')}
        </button>
        <span className="tv-pc-spacer" />
        <button type="button" className="tv-btn" onClick={onClose}>
          {t('page.cancel')}
        </button>
        <button type="button" className="tv-btn tv-btn-primary" onClick={() => void create()}>
          {t('page.create')}
        </button>
      </div>
    </Modal>
  );
}
