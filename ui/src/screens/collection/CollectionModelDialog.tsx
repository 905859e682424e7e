// The collection model editor ("수집 설정"): the project's list of models on the left, the form of
// the selected one on the right. The list is the project's: every change goes to
// setHistoryModels, which the project state writes to its file and to the configuration.
import { Database, Folder, X } from 'lucide-react';
import { useLayoutEffect, useRef, useState } from 'react';

import { tagsApi as platformTagsApi, type TagAnswer, type TagsApi } from '../../api/tags';
import { fillText } from '../../canvas/runtime/controlTexts';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { ReadOnlyNote } from '../../kit/ReadOnlyNote';
import { useDialogs } from '../../notifications/AlertProvider';
import { isDesktop as platformIsDesktop } from '../../platform/desktop';
import { invoke as platformInvoke } from '../../platform/invoke';
import { readOnlyReasonKey } from '../../session/readOnly';
import { TagPickerDialog } from '../../canvas/binding/tagPicker';
import { CollectionModelForm } from './CollectionModelForm';
import {
  baseFolder,
  deleteModel,
  kBrowserBaseFolder,
  loadedModel,
  migratePaths,
  modelKey,
  newModel,
  saveModel,
  selectModel,
  tagNameOf,
  withName,
  withTag,
  writeBack,
  type CollectionModel,
} from './rules/collectionModel';
import './collection.css';
import { useDragOffset } from '../../kit/useDragOffset';
import { showMessage } from '../../notifications/messages';

export type InvokeFn = (command: string, ...args: unknown[]) => Promise<unknown>;

export interface CollectionModelDialogProps {
  isEditMode: boolean;
  isOpen: boolean;
  onClose: () => void;
  projectName?: string;
  // The polled tags grouped by kind.
  tags?: TagAnswer;
  historyModels: readonly unknown[];
  setHistoryModels: (models: unknown[]) => void;
  isDesktop?: boolean;
  invoke?: InvokeFn;
  now?: () => number;
  tagsApi?: TagsApi;
}

export function CollectionModelDialog(props: CollectionModelDialogProps) {
  // Closing drops the form and the position.
  return props.isOpen ? <CollectionEditor {...props} /> : null;
}

function asModels(list: readonly unknown[]): CollectionModel[] {
  return list.filter((m): m is CollectionModel => !!m && typeof m === 'object' && !Array.isArray(m));
}

function CollectionEditor(props: CollectionModelDialogProps) {
  const desktop = props.isDesktop ?? platformIsDesktop;
  const [base, setBase] = useState<string | null>(desktop ? null : kBrowserBaseFolder);
  // The base folder of the desktop comes from the shell.
  useLayoutEffect(() => {
    if (!desktop) return;
    let current = true;
    const invoke = props.invoke ?? platformInvoke;
    invoke('get-app-data-path').then(
      (path) => current && setBase(baseFolder(typeof path === 'string' ? path : null)),
      () => current && setBase(kBrowserBaseFolder),
    );
    return () => {
      current = false;
    };
  }, [desktop]);
  return base === null ? null : <CollectionEditorIn {...props} base={base} desktop={desktop} />;
}

function CollectionEditorIn(props: CollectionModelDialogProps & { base: string; desktop: boolean }) {
  const { t } = useI18n();
  const { showConfirm } = useDialogs();
  const { base, desktop } = props;
  // The models are a project file: only the desktop window writes it.
  const readOnly = readOnlyReasonKey({ isEditMode: props.isEditMode, isDesktop: desktop, writesProjectFiles: true, hasFolder: true });
  const edit = readOnly === null;
  const invoke = props.invoke ?? platformInvoke;
  const now = props.now ?? Date.now;
  const list = asModels(props.historyModels);
  const latest = useRef(list);
  latest.current = list;

  const store = (next: CollectionModel[]) => {
    latest.current = next;
    props.setHistoryModels(next);
  };

  const [selection, setSelection] = useState(() => selectModel(migratePaths(list).list, null, base));
  // Models saved under the old log folders move to the history folder, stored at once.
  useLayoutEffect(() => {
    const migrated = migratePaths(latest.current);
    if (migrated.changed) store(migrated.list);
  }, []);
  const [form, setForm] = useState<CollectionModel>(selection.model);
  const [pickerOpen, setPickerOpen] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const { transform, handlers: dragHandlers } = useDragOffset();
  // The model's tags are shown by name: from the list the frame hands in, else from the back end's
  // list read when the dialog opens (a frame without one would show bare ids).
  const [fetched, setFetched] = useState<TagAnswer | undefined>(undefined);
  useLayoutEffect(() => {
    if (props.tags) return;
    let current = true;
    (props.tagsApi ?? platformTagsApi()).list(now()).then(
      (answer) => current && setFetched(answer ?? {}),
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [props.tags]);
  const tags = props.tags ?? fetched;

  const show = (models: CollectionModel[], key: string | null) => {
    const next = selectModel(models, key, base);
    setSelection(next);
    setForm(next.model);
  };

  const choose = (key: string) => {
    if (key === selection.key) return;
    let models = latest.current;
    if (selection.key !== null) {
      models = writeBack(models, selection.key, form);
      store(models);
    }
    show(models, key);
  };

  const add = () => {
    const models = selection.key !== null ? writeBack(latest.current, selection.key, form) : [...latest.current];
    const model = newModel(models.length, now(), base);
    const next = [...models, model];
    store(next);
    show(next, modelKey(model));
  };

  const load = async () => {
    if (!desktop) {
      showMessage(t('collection.loadDesktopOnly'));
      return;
    }
    const folder = await invoke('select-folder', t('collection.loadTitle'), base).catch(() => null);
    if (typeof folder !== 'string' || folder === '') return;
    const model = loadedModel(folder, now(), base);
    const next = [...latest.current, model];
    store(next);
    show(next, modelKey(model));
    showMessage(fillText(t('collection.loaded'), { name: model.name ?? '' }));
  };

  const browse = async () => {
    const folder = await invoke('select-folder', t('collection.browseTitle'), base).catch(() => null);
    if (typeof folder === 'string' && folder !== '') setForm((f) => ({ ...f, savePath: folder }));
  };

  const save = () => {
    const next = saveModel(latest.current, selection.key, form);
    if (next === null) return;
    store(next);
    // A model without an id is known by its name, which the form may have changed.
    setSelection({ key: modelKey(form), model: form });
    showMessage(t('collection.saved'));
  };

  const remove = () => {
    const key = selection.key;
    if (key === null) return;
    setConfirming(true);
    showConfirm({
      title: t('collection.deleteTitle'),
      message: fillText(t('collection.deleteMessage'), { name: form.name ?? '' }),
      type: 'danger',
      confirmText: t('collection.confirm'),
      cancelText: t('collection.cancel'),
      onCancel: () => setConfirming(false),
      onConfirm: () => {
        setConfirming(false);
        const next = deleteModel(latest.current, key);
        store(next);
        show(next, null);
      },
    });
  };

  const project = props.projectName || t('collection.defaultProject');
  const close = props.onClose;
  return (
    <>
      <Modal
        width={920}
        testId="collection-dialog"
        onEscape={pickerOpen || confirming ? undefined : close}
        panelStyle={{ height: 640, display: 'flex', flexDirection: 'column', transform }}
      >
        <div
          className="tv-dialog-header"
          {...dragHandlers}
        >
          <Database size={18} />
          <span className="tv-dialog-title">{t('collection.titleBar')}</span>
          {readOnly !== null && <ReadOnlyNote label={t('road.readOnly')} reason={t(readOnly)} />}
          <button type="button" className="tv-icon-btn" aria-label={t('collection.close')} title={t('collection.close')} onClick={close}>
            <X size={16} />
          </button>
        </div>
        <div className="tv-coll-tabs" role="tablist">
          <button type="button" role="tab" aria-selected="true" className="tv-tab active">
            {t('collection.tab')}
          </button>
        </div>
        <div className="tv-coll-window-title">{fillText(t('collection.windowTitle'), { project })}</div>
        <div className="tv-coll-body">
          <div className="tv-coll-list" data-testid="collection-list">
            <div className="tv-coll-list-title">{t('collection.models')}</div>
            <div className="tv-coll-folder">
              <Folder size={14} /> {project}
            </div>
            {list.map((model) => {
              const key = modelKey(model);
              return (
                <div key={key} className={`tv-coll-entry${key === selection.key ? ' selected' : ''}`} data-model={key} onClick={() => choose(key)}>
                  {model.name}
                </div>
              );
            })}
            {list.length === 0 && edit && (
              <button type="button" className="tv-btn" onClick={add}>
                {t('collection.addFirst')}
              </button>
            )}
            {edit && (
              <div className="tv-coll-list-buttons">
                <button type="button" className="tv-btn" onClick={add}>
                  {t('collection.add')}
                </button>
                <button type="button" className="tv-btn" onClick={() => void load()}>
                  {t('collection.load')}
                </button>
              </div>
            )}
          </div>
          <CollectionModelForm
            form={form}
            disabled={!edit}
            canBrowse={desktop}
            tagName={(id) => tagNameOf(tags, id)}
            onChange={setForm}
            onName={(name) => setForm((f) => withName(f, name, base))}
            onBrowse={() => void browse()}
            onPickTag={() => setPickerOpen(true)}
          />
        </div>
        <div className="tv-dialog-buttons">
          {edit && (
            <button type="button" className="tv-btn" disabled={selection.key === null} onClick={remove}>
              {t('collection.delete')}
            </button>
          )}
          {edit && (
            <button type="button" className="tv-btn tv-btn-primary" onClick={save}>
              {t('collection.save')}
            </button>
          )}
          <button type="button" className="tv-btn" onClick={close}>
            {t('collection.close')}
          </button>
        </div>
      </Modal>
      <TagPickerDialog
        isOpen={pickerOpen}
        onClose={() => setPickerOpen(false)}
        availableTags={tags}
        currentTagId={Array.isArray(form.tags) ? (form.tags[0] ?? null) : null}
        api={props.tagsApi}
        onSelect={(id, tag) => {
          if (id === '') setForm((f) => ({ ...f, tags: [] }));
          else setForm((f) => withTag(f, id, typeof tag?.name === 'string' ? tag.name : tagNameOf(tags, id), base));
        }}
      />
    </>
  );
}
