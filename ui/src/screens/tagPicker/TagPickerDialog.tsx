// The tag picker: the one dialog through which a screen binds a tag. It lists the current tags by
// kind, searches them, shows one tag's details, creates a quick virtual tag, deletes a tag, and
// hands back one tag (or a list in multi-selection mode).
import { BarChart3, RefreshCw, Tag, X } from 'lucide-react';
import { useCallback, useLayoutEffect, useMemo, useRef, useState } from 'react';

import { tagsApi, type TagAnswer } from '../../api/tags';
import { fillText } from '../../canvas/runtime/controlTexts';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { VirtualRows, type VirtualRowsHandle } from '../../kit/VirtualRows';
import { useDialogs } from '../../notifications/AlertProvider';
import { isSuccess } from '../../platform/http';
import { WindowEvent, dispatchWindowEvent, type ToastDetail } from '../../platform/windowEvents';
import { TagStatisticsDialog, type PickedTag, type TagPickerDialogProps } from '../../canvas/binding/tagPicker';
import { allKeys } from '../../api/tagRecords/tagRows';
import { QuickTagForm } from './QuickTagForm';
import {
  allTags,
  emptyText,
  firstSelection,
  groupTags,
  middleScrollTop,
  searchTags,
  tagDetails,
  tagKindColour,
  tagKindLabel,
  type PickerTag,
} from './rules/pickerTags';
import { quickTagBody, quickTagKey, type QuickKind } from './rules/quickTag';
import './tagPicker.css';
import { useDragOffset } from '../../kit/useDragOffset';
import { showMessage } from '../../notifications/messages';


export function TagPickerDialog(props: TagPickerDialogProps) {
  // Every opening starts afresh, at its start position.
  return props.isOpen ? <TagPicker {...props} /> : null;
}

const kRowHeight = 32;
const kToastMs = 3000;

function toast(type: ToastDetail['type'], message: string): void {
  dispatchWindowEvent(WindowEvent.ShowToast, { type, message, duration: kToastMs } satisfies ToastDetail);
}

function picked(tag: PickerTag): PickedTag {
  return { ...tag.record, id: tag.id };
}

function TagPicker(props: TagPickerDialogProps) {
  const { t } = useI18n();
  const { showConfirm } = useDialogs();
  const api = useMemo(() => props.api ?? tagsApi(), [props.api]);
  const clock = useRef(props.now ?? Date.now);
  clock.current = props.now ?? Date.now;
  const now = () => clock.current();
  const random = props.random ?? (() => Math.random());
  const multi = props.multiSelect ?? false;

  const [loaded, setLoaded] = useState<TagAnswer | null>(null);
  const [settled, setSettled] = useState(false);
  const [kind, setKind] = useState<string | null>(null);
  const [search, setSearch] = useState('');
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [chosen, setChosen] = useState<string[]>([]);
  const [quickOpen, setQuickOpen] = useState(false);
  const [busy, setBusy] = useState(false);
  const [menu, setMenu] = useState<{ x: number; y: number; tag: PickerTag } | null>(null);
  const [statsOpen, setStatsOpen] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const { transform, handlers: dragHandlers } = useDragOffset();
  const rows = useRef<VirtualRowsHandle>(null);
  const searchBox = useRef<HTMLInputElement>(null);
  const firstDone = useRef(false);
  const scrollTo = useRef<string | null>(null);

  const load = useCallback(async () => {
    try {
      setLoaded((await api.list(clock.current())) ?? {});
    } catch {
      setLoaded(null);
    } finally {
      setSettled(true);
    }
  }, [api]);

  // At opening, and on every "refresh-tags" while open.
  useLayoutEffect(() => {
    searchBox.current?.focus();
    void load();
    const onRefresh = () => void load();
    window.addEventListener(WindowEvent.RefreshTags, onRefresh);
    return () => window.removeEventListener(WindowEvent.RefreshTags, onRefresh);
  }, [load]);

  useLayoutEffect(() => {
    if (!menu) return;
    const close = () => setMenu(null);
    window.addEventListener('click', close);
    return () => window.removeEventListener('click', close);
  }, [menu]);

  const source = loaded ?? props.availableTags ?? {};
  const groups = useMemo(() => groupTags(source, props.filterTypes), [source, props.filterTypes]);
  const every = useMemo(() => allTags(groups), [groups]);
  const byId = useMemo(() => new Map(every.map((tag) => [tag.id, tag])), [every]);
  const current = useMemo(() => {
    const id = props.currentTagId;
    if (!id) return undefined;
    return every.find((tag) => tag.id === id) ?? every.find((tag) => tag.name === id);
  }, [every, props.currentTagId]);
  const empty = emptyText(source, props.filterTypes, search, t);
  const shown = useMemo(() => {
    const inKind = kind === null ? every : (groups.find((g) => g.kind === kind)?.tags ?? []);
    return searchTags(inKind, search);
  }, [every, groups, kind, search]);

  // The first selection, once per opening, when the fresh list is in and holds tags, unless the
  // user has already chosen from the list the dialog was handed.
  useLayoutEffect(() => {
    if (firstDone.current || !settled || every.length === 0) return;
    firstDone.current = true;
    const first = firstSelection(groups, props.currentTagId, props.defaultGroupIds);
    if (first.kind !== undefined) setKind(first.kind);
    if (first.tagId !== undefined) {
      setSelectedId(first.tagId);
      scrollTo.current = first.tagId;
    }
  }, [settled, every, groups, props.currentTagId, props.defaultGroupIds]);

  // The current row into the middle, once.
  useLayoutEffect(() => {
    const id = scrollTo.current;
    const element = rows.current?.element();
    if (!id || !element) return;
    const index = shown.findIndex((tag) => tag.id === id);
    if (index < 0) return;
    scrollTo.current = null;
    element.scrollTop = middleScrollTop(index, kRowHeight, element.clientHeight);
  }, [shown]);

  const selected = selectedId !== null ? byId.get(selectedId) : undefined;
  const close = props.onClose;

  // What the user chose before the fresh list came in is kept: the first selection is not made.
  const userChose = () => {
    firstDone.current = true;
  };
  const chooseKind = (next: string | null) => {
    userChose();
    setKind(next);
  };
  const clickRow = (tag: PickerTag) => {
    userChose();
    setSelectedId(tag.id);
    if (multi) setChosen((list) => (list.includes(tag.id) ? list.filter((id) => id !== tag.id) : [...list, tag.id]));
  };
  const returnTag = (tag: PickerTag) => {
    props.onSelect?.(tag.id, picked(tag));
    close();
  };
  const finishMulti = () => {
    props.onMultiSelect?.(chosen.map((id) => byId.get(id)).filter((tag): tag is PickerTag => !!tag).map(picked));
    close();
  };

  const saveQuick = async (quickKind: QuickKind, name: string, initial: string) => {
    const trimmed = name.trim();
    if (trimmed === '') {
      toast('error', t('picker.quick.nameRequired'));
      return;
    }
    setBusy(true);
    try {
      // The key is drawn against the list as it is now, not as it was at opening.
      const fresh = await api.list(now()).catch(() => source);
      const key = quickTagKey(quickKind, new Set([...allKeys(fresh), ...allKeys(source)]), random);
      if (key === null) {
        toast('error', t('picker.quick.noKey'));
        return;
      }
      const reply = await api.upsert([quickTagBody(quickKind, key, trimmed, initial)]);
      if (isSuccess(reply)) {
        toast('success', fillText(t('picker.quick.added'), { name: trimmed }));
        setQuickOpen(false);
        dispatchWindowEvent(WindowEvent.RefreshTags);
      } else toast('error', fillText(t('picker.quick.failed'), { message: reply?.message ?? '' }));
    } catch {
      toast('error', t('picker.serverError'));
    } finally {
      setBusy(false);
    }
  };

  const deleteTag = (tag: PickerTag) => {
    setMenu(null);
    setConfirming(true);
    showConfirm({
      message: t('picker.deleteConfirm'),
      type: 'danger',
      onCancel: () => setConfirming(false),
      onConfirm: () => {
        setConfirming(false);
        void (async () => {
          try {
            const reply = await api.remove(tag.id);
            if (!isSuccess(reply)) throw new Error(reply?.message ?? 'refused');
            showMessage(t('picker.deleted'));
            if (selectedId === tag.id) setSelectedId(null);
            setChosen((list) => list.filter((id) => id !== tag.id));
            await load();
            dispatchWindowEvent(WindowEvent.RefreshTags);
          } catch {
            showMessage(t('picker.deleteFailed'));
          }
        })();
      },
    });
  };

  const title = props.title ? fillText(t('picker.titleWith'), { title: props.title }) : t('picker.title');
  const status = multi
    ? chosen.length > 0
      ? fillText(t('picker.status.count'), { count: chosen.length })
      : t('picker.status.none')
    : selected
      ? fillText(t('picker.status.selected'), { name: selected.name || selected.id })
      : t('picker.status.hint');

  const renderRow = (index: number) => {
    const tag = shown[index]!;
    const isCurrent = current?.id === tag.id;
    const isChosen = chosen.includes(tag.id);
    return (
      <div
        className={`tv-picker-tr${selectedId === tag.id ? ' selected' : ''}`}
        data-tag-id={tag.id}
        onClick={() => clickRow(tag)}
        onDoubleClick={() => !multi && returnTag(tag)}
        onContextMenu={(event) => {
          event.preventDefault();
          setMenu({ x: event.clientX, y: event.clientY, tag });
        }}
      >
        {multi && (
          <span className="tv-picker-col-box">
            <input type="checkbox" checked={isChosen} readOnly aria-label={tag.id} />
          </span>
        )}
        <span className="tv-picker-td">
          <Tag size={13} color={tagKindColour(tag.kind)} /> {tag.name}
          {isCurrent && <span className="tv-picker-check"> ✓</span>}
        </span>
        <span className="tv-picker-td tv-picker-col-kind">{tagKindLabel(tag.kind, t)}</span>
        <span className="tv-picker-td tv-picker-col-id">
          {tag.id}
          {isCurrent && <span className="tv-picker-current">{t('picker.current')}</span>}
        </span>
      </div>
    );
  };

  return (
    <>
      <Modal
        width={980}
        testId="tag-picker"
        onEscape={confirming || statsOpen ? undefined : close}
        panelStyle={{ height: 620, display: 'flex', flexDirection: 'column', transform }}
      >
        <div
          className="tv-dialog-header"
          {...dragHandlers}
        >
          <Tag size={18} />
          <span className="tv-dialog-title">{title}</span>
          <button type="button" className="tv-btn" onClick={() => setQuickOpen((open) => !open)}>
            {t('picker.quick.toggle')}
          </button>
          <button type="button" className="tv-icon-btn" title={t('picker.reload')} aria-label={t('picker.reload')} onClick={() => void load()}>
            <RefreshCw size={16} />
          </button>
          <button type="button" className="tv-icon-btn" title={t('picker.statistics')} aria-label={t('picker.statistics')} onClick={() => setStatsOpen(true)}>
            <BarChart3 size={16} />
          </button>
          <button type="button" className="tv-icon-btn" title={t('picker.close')} aria-label={t('picker.close')} onClick={close}>
            <X size={16} />
          </button>
        </div>
        {quickOpen && <QuickTagForm filterTypes={props.filterTypes} busy={busy} onSave={(k, n, v) => void saveQuick(k, n, v)} />}
        <input
          ref={searchBox}
          className="tv-picker-search"
          value={search}
          placeholder={t('picker.search')}
          onChange={(e) => {
            userChose();
            setSearch(e.target.value);
          }}
        />
        <div className="tv-picker-body">
          <div className="tv-picker-kinds" data-testid="picker-kinds">
            <div className="tv-picker-kinds-title">{t('picker.registered')}</div>
            <div className={`tv-picker-kind${kind === null ? ' selected' : ''}`} data-kind="" onClick={() => chooseKind(null)}>
              <span>{t('picker.all')}</span>
              <span>{every.length}</span>
            </div>
            {groups.map((g) => (
              <div key={g.kind} className={`tv-picker-kind${kind === g.kind ? ' selected' : ''}`} data-kind={g.kind} onClick={() => chooseKind(g.kind)}>
                <span style={{ color: tagKindColour(g.kind) }}>{tagKindLabel(g.kind, t)}</span>
                <span>{g.tags.length}</span>
              </div>
            ))}
          </div>
          <div className="tv-picker-table">
            <div className="tv-picker-tr tv-picker-head">
              {multi && <span className="tv-picker-col-box" />}
              <span className="tv-picker-td">{t('picker.col.name')}</span>
              <span className="tv-picker-td tv-picker-col-kind">{t('picker.col.kind')}</span>
              <span className="tv-picker-td tv-picker-col-id">{t('picker.col.id')}</span>
            </div>
            {shown.length === 0 ? (
              <div className="tv-picker-empty" data-testid="picker-empty">
                {fillText(t(empty.key), empty.values)}
              </div>
            ) : (
              <VirtualRows ref={rows} count={shown.length} rowHeight={kRowHeight} renderRow={renderRow} testId="picker-rows" />
            )}
          </div>
          <div className="tv-picker-detail" data-testid="picker-detail">
            <div className="tv-picker-detail-title">{t('picker.detail')}</div>
            {selected ? (
              tagDetails(selected, t).map((line) => (
                <div key={line.label} className={`tv-picker-detail-line${line.label === 'VALUE' ? ' value' : ''}`}>
                  <span className="tv-picker-detail-label">{line.label}</span>
                  <span>{line.value}</span>
                </div>
              ))
            ) : (
              <div className="tv-picker-empty">{t('picker.detailEmpty')}</div>
            )}
          </div>
        </div>
        <div className="tv-picker-footer">
          <span className="tv-picker-status" data-testid="picker-status">
            {status}
          </span>
          {!multi && !!props.currentTagId && (
            <button
              type="button"
              className="tv-btn"
              onClick={() => {
                props.onSelect?.('', undefined);
                close();
              }}
            >
              {t('picker.unbind')}
            </button>
          )}
          <button type="button" className="tv-btn" onClick={close}>
            {t('picker.cancel')}
          </button>
          {multi ? (
            <button type="button" className="tv-btn tv-btn-primary" disabled={chosen.length === 0} onClick={finishMulti}>
              {t('picker.chooseAll')}
            </button>
          ) : (
            <button type="button" className="tv-btn tv-btn-primary" disabled={!selected} onClick={() => selected && returnTag(selected)}>
              {t('picker.choose')}
            </button>
          )}
        </div>
      </Modal>
      {menu && (
        <div className="tv-picker-menu" style={{ left: menu.x, top: menu.y }} data-testid="picker-menu">
          <button type="button" onClick={() => deleteTag(menu.tag)}>
            {t('picker.delete')}
          </button>
        </div>
      )}
      {statsOpen && (
        <TagStatisticsDialog
          isOpen
          onClose={() => setStatsOpen(false)}
          alarmRules={props.alarmRules}
          collectionModels={props.collectionModels}
          companyName={props.companyName}
          api={api}
        />
      )}
    </>
  );
}
