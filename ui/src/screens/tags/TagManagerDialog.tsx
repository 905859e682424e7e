// The tag manager: the tag table of the open project by node, its edits, forms, entry grids,
// duplicate, delete, reset, live view and spreadsheets. Every write goes through the tag routes.
import { BarChart3 } from 'lucide-react';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';

import type { BacnetDevice } from '../../api/bacnet';
import { offThreadTagsApi, type TagAnswer, type TagsApi } from '../../api/tags';
import { fillText } from '../../canvas/runtime/controlTexts';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { useDialogs } from '../../notifications/AlertProvider';
import { showMessage } from '../../notifications/messages';
import { isDesktop as platformIsDesktop } from '../../platform/desktop';
import { invoke as platformInvoke } from '../../platform/invoke';
import { readSession, writeSession } from '../../platform/storage';
import { WindowEvent, dispatchWindowEvent, type ToastDetail } from '../../platform/windowEvents';
import { liveValues } from '../../polling/liveValues';
import { useSettingsStore } from '../../settings/useSettingsStore';
import { PointDiscoveryDialog } from './parts';
import { BatchRenameDialog } from './BatchRenameDialog';
import { ResetTagsDialog } from './ResetTagsDialog';
import { TagEditForm } from './TagEditForm';
import { TagEntryGrid } from './TagEntryGrid';
import { TagStatisticsDialog } from './TagStatisticsDialog';
import { TagTable } from './TagTable';
import { TagTree } from './TagTree';
import { BacnetDeviceFolder, BacnetDeviceView, BacnetExplorer } from '../../settings/comm/bacnet/parts';
import { deviceNodes, kDeviceNodePrefix, registeredDevices } from '../../settings/comm/bacnet/devices';
import type { ScannedRow } from '../../settings/comm/bacnet/points';
import { kRegisteredKinds } from '../../settings/comm/bacnet/registeredTags';
import { tagManagerRegistration } from '../../settings/comm/bacnet/registration';
import { buildTree, findNode, initialNode, isBacnetProtocol, isVirtualNode, lastNodeKey, nodeKinds, showsScaleColumn, type TreeNode } from '../../api/tagRecords/tagKinds';
import { editedBody, tagBody, type TagFields } from '../../api/tagRecords/tagBody';
import { nextTagKeys } from './rules/tagKey';
import { allKeys, buildRows, filterRows, kInitialSort, nextSort, rowsOfKinds, sortRows, type SortState, type TagRow } from '../../api/tagRecords/tagRows';
import { kNoSelection, selectionReducer, deselectedKeys, type SelectionAction, type SelectionState } from './rules/selection';
import { hasPending, kNoEdits, pendingKeys, planTagEdits, runTagSaves, type EditableTag, type PendingEdits } from './rules/tagEdits';
import { entryTags, newEntryRow, type EntryRow } from './rules/tagEntry';
import { kSampleForms, type SheetCodec } from './rules/tagSheet';
import { browserDownload, exportSheet, importSheet, saveSample, type SheetDeps } from './tagSheetActions';
import './tags.css';

export type InvokeFn = (command: string, ...args: unknown[]) => Promise<unknown>;

export interface TagManagerDialogProps {
  isOpen: boolean;
  isEditMode: boolean;
  onClose: () => void;
  enabledCommType: string | null;
  isConnected: boolean;
  onTagsAdded?: () => void;
  onTagsDeleted?: (keys: string[]) => void;
  rtuConfig?: unknown;
  bacnetIpConfig?: unknown;
  bacnetMstpConfig?: unknown;
  // Device nodes under "디바이스" (BACnet protocols), from the communication settings.
  bacnetDevices?: TreeNode[];
  // `deleteBacnetDevice` of the communication settings: a device's id or an adapter's address.
  onDeleteBacnetDevice?: (id: string, isMstp: boolean) => unknown;
  // The main window reads the communication settings again (new devices, changed settings).
  onReloadDevices?: () => void;
  onControl?: (action: string, key: string, value: number, options: { resolvedType: string }) => void;
  // Given, the caller opens the discovery; otherwise the manager opens its own.
  onOpenDiscovery?: (node: TreeNode) => void;
  // The window's rule for the native engine after a serial discovery.
  nativeEngineRule?: () => 'start' | 'stop' | 'none';
  alarmRules?: () => Promise<readonly unknown[]> | readonly unknown[];
  collectionModels?: () => Promise<readonly unknown[]> | readonly unknown[];
  companyName?: string;
  sheetCodec?: SheetCodec;
  api?: TagsApi;
  invoke?: InvokeFn;
  isDesktop?: boolean;
}

export function TagManagerDialog(props: TagManagerDialogProps) {
  // Closing drops every state of the manager.
  return props.isOpen ? <TagManager {...props} /> : null;
}

const kSilentReloadMs = 3000;
const kLiveRefreshMs = 2000;

function pollIntervalMs(commType: string | null, props: TagManagerDialogProps): number {
  const list = commType === 'bacnet_ip' ? props.bacnetIpConfig : commType === 'bacnet_mstp' ? props.bacnetMstpConfig : props.rtuConfig;
  const first = Array.isArray(list) ? (list[0] as Record<string, unknown> | undefined) : undefined;
  const ms = Number.parseInt(String(first?.interval ?? ''), 10);
  return Number.isFinite(ms) && ms >= 100 ? ms : 2000;
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function toast(type: ToastDetail['type'], message: string, duration?: number): void {
  dispatchWindowEvent(WindowEvent.ShowToast, { type, message, duration } satisfies ToastDetail);
}

function TagManager(props: TagManagerDialogProps) {
  const { t } = useI18n();
  const { showConfirm, showPrompt } = useDialogs();
  const isAiEnabled = useSettingsStore((s) => s.isAiEnabled);
  const isBemsEnabled = useSettingsStore((s) => s.isBemsEnabled);
  const api = useMemo<TagsApi & { dispose?: () => void }>(() => props.api ?? offThreadTagsApi(), [props.api]);
  useEffect(() => () => api.dispose?.(), [api]);
  const invoke = props.invoke ?? platformInvoke;
  const desktop = props.isDesktop ?? platformIsDesktop;
  const commType = props.enabledCommType;
  const edit = props.isEditMode;
  const devices = useMemo(() => registeredDevices(commType, props.bacnetIpConfig, props.bacnetMstpConfig), [commType, props.bacnetIpConfig, props.bacnetMstpConfig]);
  const tree = useMemo(() => buildTree(commType, props.bacnetDevices ?? deviceNodes(devices)), [commType, props.bacnetDevices, devices]);
  const [node, setNode] = useState<TreeNode | undefined>(() => initialNode(tree, readSession(lastNodeKey(commType)), commType));
  const [answer, setAnswer] = useState<TagAnswer>({});
  const [loading, setLoading] = useState(false);
  const [search, setSearch] = useState('');
  const [sort, setSort] = useState<SortState | null>(kInitialSort);
  const [selection, setSelection] = useState<SelectionState>(kNoSelection);
  const selectionRef = useRef(selection);
  const [pending, setPending] = useState<PendingEdits>(kNoEdits);
  const changed = useRef(false);
  const [editing, setEditing] = useState<TagRow | null>(null);
  const [batch, setBatch] = useState(false);
  const [resetOpen, setResetOpen] = useState(false);
  const [statsOpen, setStatsOpen] = useState(false);
  const [scaleHelp, setScaleHelp] = useState(false);
  const [entry, setEntry] = useState<{ real: boolean; rows: EntryRow[] } | null>(null);
  const [showNote, setShowNote] = useState(false);
  const [live, setLive] = useState(false);
  const [explorerOpen, setExplorerOpen] = useState(false);
  // Each device's scanned points, untouched by the reloads of the list.
  const [scanned, setScanned] = useState<ReadonlyMap<string, ScannedRow[]>>(new Map());
  const [discoveryNode, setDiscoveryNode] = useState<TreeNode | null>(null);
  const [, redraw] = useState(0);
  const fileInput = useRef<HTMLInputElement>(null);

  const inFlight = useRef(false);
  // The version of the list held: a reload whose version is the same reads nothing more, so the
  // manager left open does no work until the list changes.
  const heldVersion = useRef('');
  const reload = useCallback(
    async (silent: boolean) => {
      if (inFlight.current) return;
      inFlight.current = true;
      if (!silent) setLoading(true);
      try {
        const version = api.version ? await api.version().catch(() => '') : '';
        if (version !== '' && version === heldVersion.current) return;
        // Asked after the version, so a change in between is read now and again at the next turn.
        const list = (await api.list()) ?? {};
        heldVersion.current = version;
        // An unchanged list comes back as the same object: nothing is rebuilt or drawn again.
        setAnswer(list);
      } catch {
        heldVersion.current = '';
        setAnswer({});
      } finally {
        inFlight.current = false;
        if (!silent) setLoading(false);
      }
    },
    [api],
  );

  const pollMs = pollIntervalMs(commType, props);
  useEffect(() => {
    if (!node) return;
    // The node's rows from the list already held are drawn first; the list is asked again right
    // after that frame, so reading a large answer does not hold up the drawing.
    let first = 0;
    const frame = window.requestAnimationFrame(() => (first = window.setTimeout(() => void reload(false), 0)));
    const timers = [window.setInterval(() => void reload(true), kSilentReloadMs), window.setInterval(() => void reload(true), pollMs)];
    return () => {
      window.cancelAnimationFrame(frame);
      window.clearTimeout(first);
      timers.forEach((id) => window.clearInterval(id));
    };
  }, [node, reload, pollMs]);

  // One pass over the answer: every row of every group, from which the node's rows, the keys and
  // the names of the whole list are taken.
  const allRows = useMemo(() => buildRows(answer, Object.keys(answer), commType), [answer, commType]);
  const shown = useMemo(() => {
    if (!node) return [];
    const kinds = node.role === 'devices' || node.role === 'root' ? nodeKinds({ id: 'all', role: 'all' }) : nodeKinds(node);
    return sortRows(filterRows(rowsOfKinds(allRows, kinds), search), sort);
  }, [allRows, node, search, sort]);
  const keysOfList = useMemo(() => allKeys(answer), [answer]);
  const realRows = useMemo(() => rowsOfKinds(allRows, kRegisteredKinds), [allRows]);
  const namesOfList = useMemo(() => new Map(allRows.map((r) => [r.key, r.name])), [allRows]);
  const rowsByKey = useMemo(() => new Map(allRows.map((r) => [r.key, r])), [allRows]);

  const select = useCallback((action: SelectionAction) => {
    const before = selectionRef.current;
    const after = selectionReducer(before, action);
    if (after === before) return;
    selectionRef.current = after;
    setSelection(after);
    const dropped = deselectedKeys(before.selected, after.selected);
    if (dropped.length > 0) {
      setPending((p) => {
        const names = new Map(p.names);
        const scales = new Map(p.scales);
        dropped.forEach((k) => (names.delete(k), scales.delete(k)));
        return { ...p, names, scales };
      });
    }
  }, []);

  const chooseNode = (next: TreeNode) => {
    writeSession(lastNodeKey(commType), next.id);
    setNode(next);
    selectionRef.current = kNoSelection;
    setSelection(kNoSelection);
    setPending(kNoEdits);
    setSearch('');
    setEntry(null);
  };

  const markChanged = () => {
    changed.current = true;
    props.onTagsAdded?.();
  };

  const applyEdits = async (edits: PendingEdits = pending): Promise<boolean> => {
    const tags = new Map<string, EditableTag>(rowsByKey);
    const plan = planTagEdits(tags, namesOfList, edits, t);
    if ('error' in plan) {
      showMessage(plan.error);
      return false;
    }
    const outcome = await runTagSaves(plan.saves, (key, body) => api.save(key, body), t);
    if (outcome.written.length > 0) {
      markChanged();
      void reload(true);
    }
    if (!outcome.failed) {
      setPending(kNoEdits);
      const keys = plan.keys;
      const after: SelectionState = { ...selectionRef.current, selected: new Set([...selectionRef.current.selected].filter((k) => !keys.includes(k))) };
      selectionRef.current = after;
      setSelection(after);
    }
    showMessage(outcome.message);
    return !outcome.failed;
  };

  // Ctrl/Cmd+S belongs to the manager while it is open; it applies when edits are pending.
  const keyState = useRef({ pending, open: false, apply: applyEdits });
  keyState.current = { pending, open: editing !== null || batch || explorerOpen, apply: applyEdits };
  useLayoutEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.key.toLowerCase() !== 's') return;
      event.preventDefault();
      event.stopPropagation();
      const s = keyState.current;
      if (hasPending(s.pending) && !s.open) void s.apply();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);

  // Live view: the desktop engine runs and the poller is asked every 2 s; otherwise, in edit
  // mode, the engine is stopped.
  useEffect(() => {
    if (!live) {
      if (desktop && edit) void invoke('stop_native_modbus').catch(() => undefined);
      return;
    }
    if (desktop) void invoke('start_native_modbus').catch(() => undefined);
    dispatchWindowEvent(WindowEvent.RefreshTags);
    const timer = window.setInterval(() => dispatchWindowEvent(WindowEvent.RefreshTags), kLiveRefreshMs);
    const unsubscribe = liveValues.subscribe(() => redraw((n) => n + 1));
    return () => {
      window.clearInterval(timer);
      unsubscribe();
      if (desktop && edit) void invoke('stop_native_modbus').catch(() => undefined);
    };
  }, [live, desktop, edit, invoke]);
  const shownValues = live ? (liveValues.values ?? {}) : undefined;
  const liveWrite = (row: TagRow, value: number) => {
    props.onControl?.('SettingButtonDirect', row.key, value, { resolvedType: row.type });
    if (['BO', 'VD'].includes(row.type)) toast('info', t(value === 1 ? 'tags.live.sent1' : 'tags.live.sent0'));
  };

  const selectedRows = shown.filter((r) => selection.selected.has(r.key));
  const virtualNode = node ? isVirtualNode(node) : false;
  const realNode = !!node && !virtualNode && (node.role === 'real' || node.role === 'group');

  const saveForm = async (row: TagRow, fields: TagFields) => {
    for (const [key, name] of namesOfList) {
      if (key !== row.key && name === fields.name) {
        showMessage(fillText(t('tags.form.duplicateName'), { name: fields.name }));
        return;
      }
    }
    try {
      const reply = await api.save(row.key, tagBody(fields));
      if (reply?.status === 'success') {
        showMessage(t('tags.form.saved'));
        setEditing(null);
        markChanged();
        void reload(true);
      } else showMessage(fillText(t('tags.form.saveFailed'), { message: reply?.message ?? '' }));
    } catch (error) {
      showMessage(fillText(t('tags.serverError'), { message: errorText(error) }));
    }
  };

  const register = async () => {
    if (!entry) return;
    const result = entryTags(entry.rows, keysOfList, namesOfList.values(), t, entry.real);
    if ('error' in result) {
      showMessage(result.error);
      return;
    }
    try {
      const reply = await api.upsert(result.tags);
      if (reply?.status === 'success') {
        showMessage(fillText(t(entry.real ? 'tags.entry.manualDone' : 'tags.entry.done'), { count: result.tags.length }));
        setEntry({ real: entry.real, rows: [newEntryRow(1, entryKind(entry.real), entry.real)] });
        markChanged();
        void reload(true);
      } else showMessage(fillText(t('tags.entry.failed'), { message: reply?.message ?? '' }));
    } catch (error) {
      showMessage(fillText(t('tags.serverError'), { message: errorText(error) }));
    }
  };
  const entryKind = (real: boolean) => node?.kind ?? (real ? 'AI' : 'VA');

  const duplicate = async () => {
    const keys = nextTagKeys(selectedRows.map((r) => r.type), keysOfList);
    const tags = selectedRows.map((r, i) => editedBody(r.raw, { name: r.name + t('tags.dup.suffix') }, r.group, keys[i]));
    try {
      const reply = await api.upsert(tags);
      if (reply?.status !== 'success') throw new Error(reply?.message ?? '');
      markChanged();
      void reload(true);
    } catch (error) {
      showMessage(fillText(t('tags.dup.failed'), { message: errorText(error) }));
    }
  };

  const remove = () =>
    showConfirm({
      title: t('tags.del.title'),
      message: t('tags.del.confirm'),
      type: 'danger',
      onConfirm: async () => {
        const deleted: string[] = [];
        for (const row of selectedRows) {
          try {
            const reply = await api.remove(row.key);
            if (reply?.status !== 'success') throw new Error(reply?.message ?? '');
            deleted.push(row.key);
          } catch (error) {
            showMessage(fillText(t('tags.del.failed'), { message: errorText(error) }));
            break;
          }
        }
        if (deleted.length > 0) {
          changed.current = true;
          props.onTagsDeleted?.(deleted);
          select({ type: 'setAll', keys: deleted, on: false });
        }
        void reload(true);
      },
    });

  const resetAll = async () => {
    setResetOpen(false);
    try {
      const reply = await api.removeAll();
      if (reply?.status === 'success') {
        showMessage(t('tags.reset.done'));
        changed.current = true;
        void reload(true);
      } else showMessage(fillText(t('tags.reset.failed'), { message: reply?.message ?? '' }));
    } catch (error) {
      showMessage(fillText(t('tags.reset.error'), { message: errorText(error) }));
    }
  };

  const sheetDeps: SheetDeps = {
    api,
    text: t,
    isDesktop: desktop,
    invoke,
    toast: (type, message, duration) => toast(type, message, duration),
    showMessage,
    download: browserDownload,
    setTimeout: (run, ms) => void window.setTimeout(run, ms),
    random: Math.random,
    codec: props.sheetCodec,
  };
  const onFile = async (file: File | undefined) => {
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    const deviceId = node?.role === 'group' || !node ? null : (node as TreeNode & { deviceId?: string | number }).deviceId ?? null;
    if (await importSheet({ name: file.name, bytes }, deviceId, sheetDeps)) {
      markChanged();
      void reload(true);
    }
    if (fileInput.current) fileInput.current.value = '';
  };

  // The footer refuses while an entry grid holds a named row.
  const unregistered = !!entry && entry.rows.some((r) => r.name.trim() !== '');
  const close = () => {
    const leave = () => (changed.current ? showConfirm({ message: t('tags.footer.closeChanged'), onConfirm: props.onClose }) : props.onClose());
    if (unregistered) showConfirm({ message: t('tags.footer.unregisteredClose'), onConfirm: props.onClose });
    else leave();
  };
  const applyAndClose = (ask: string, done: string, requireChange: boolean) => {
    if (unregistered) return showMessage(t('tags.footer.unregistered'));
    if (!changed.current && !hasPending(pending)) {
      if (requireChange) showMessage(t('tags.footer.nothingToApply'));
      else props.onClose();
      return;
    }
    const finish = async () => {
      if (hasPending(pending) && !(await applyEdits())) return;
      showMessage(done);
      props.onClose();
    };
    if (hasPending(pending) || !requireChange) showConfirm({ message: ask, onConfirm: () => void finish() });
    else void finish();
  };

  // The device folder and a device's own view take the place of the table.
  const deviceOfNode = node?.role === 'device' ? devices.find((d) => d.id === node.deviceId) : undefined;
  const chooseDevice = (id: string) => {
    const found = findNode(tree, kDeviceNodePrefix + id);
    if (found) chooseNode(found);
  };
  const registerDevices = (selected: BacnetDevice[]) => {
    const records = tagManagerRegistration(selected, Array.isArray(props.bacnetIpConfig) ? props.bacnetIpConfig : []);
    dispatchWindowEvent(WindowEvent.BacnetDevicesRegistered, { newConfigs: records });
    showMessage(fillText(t('bacnet.reg.done'), { n: records.length }));
  };
  const isMstp = commType === 'bacnet_mstp';
  const bacnetMain = deviceOfNode ? (
    <div className="tv-tags-main">
      <BacnetDeviceView
        key={deviceOfNode.id}
        device={deviceOfNode}
        isEditMode={edit}
        isConnected={props.isConnected}
        scanned={scanned.get(deviceOfNode.id)}
        onScanned={(rows) => setScanned((m) => new Map(m).set(deviceOfNode.id, rows))}
        tags={realRows}
        live={live}
        liveValues={shownValues}
        api={api}
        onReload={() => void reload(true)}
        onTagsAdded={markChanged}
        onTagsDeleted={(keys) => {
          changed.current = true;
          props.onTagsDeleted?.(keys);
        }}
      />
    </div>
  ) : node?.role === 'devices' || node?.role === 'device' ? (
    <div className="tv-tags-main">
      <BacnetDeviceFolder
        devices={devices}
        isEditMode={edit}
        onSelectDevice={chooseDevice}
        onDelete={(id) => void props.onDeleteBacnetDevice?.(id, isMstp)}
        onReload={() => props.onReloadDevices?.()}
        onOpenExplorer={() => setExplorerOpen(true)}
      />
    </div>
  ) : null;

  const emptyText = loading ? (
    t('tags.empty.loading')
  ) : virtualNode ? (
    t('tags.empty.virtual')
  ) : commType && props.isConnected ? (
    t('discover.emptyMsg')
  ) : (
    <div className="tv-tags-comm-error">
      <b>{t('tags.empty.commTitle')}</b>
      <div>{t('tags.empty.commText')}</div>
      <div>{t('tags.empty.commHint')}</div>
    </div>
  );
  const canScaleBatch = selectedRows.length >= 2 && selectedRows.some((r) => ['AI', 'AO', 'AD', 'VA', 'AV'].includes(r.type));
  const addLabel = node?.kind === 'VD' ? 'tags.entry.addVD' : node?.kind === 'SV' ? 'tags.entry.addSV' : node?.kind === 'VA' ? 'tags.entry.addVA' : 'tags.entry.addVirtual';

  return (
    <Modal width={1180} testId="tag-manager" onEscape={close} panelStyle={{ height: '86vh', display: 'flex', flexDirection: 'column' }}>
      <div className="tv-dialog-title tv-tags-header">
        <span>{t('discover.title')}</span>
        <label className="tv-tags-live-switch">
          <input type="checkbox" role="switch" checked={live} onChange={(e) => setLive(e.target.checked)} />
          {t('tags.liveView')}
        </label>
      </div>
      <div className="tv-tags-body">
        <TagTree tree={tree} selectedId={node?.id} onSelect={chooseNode} />
        {bacnetMain ?? (
        <div className="tv-tags-main">
          <div className="tv-tags-toolbar">
            <input className="tv-tags-search" placeholder={t('tags.search')} value={search} onChange={(e) => setSearch(e.target.value)} />
            {edit && (
              <>
                <button type="button" title={t('tags.sheet.importTitle')} onClick={() => fileInput.current?.click()}>
                  {t('tags.sheet.import')}
                </button>
                <input ref={fileInput} type="file" hidden accept=".xlsx, .xls, .csv" data-testid="tag-import-file" onChange={(e) => void onFile(e.target.files?.[0])} />
                <select
                  title={t('tags.sheet.sampleTitle')}
                  value=""
                  onChange={(e) => {
                    const form = kSampleForms.find((f) => f.id === e.target.value);
                    if (form) void saveSample(form, sheetDeps);
                  }}
                >
                  <option value="">{t('tags.sheet.sample')}</option>
                  {kSampleForms.map((f) => (
                    <option key={f.id} value={f.id}>
                      {t(f.labelKey)}
                    </option>
                  ))}
                </select>
              </>
            )}
            <button type="button" title={t('tags.sheet.exportTitle')} onClick={() => void exportSheet(sheetDeps)}>
              {t('tags.sheet.export')}
            </button>
            <button type="button" aria-label={t('tags.stats.open')} title={t('tags.stats.open')} onClick={() => setStatsOpen(true)}>
              <BarChart3 size={15} />
            </button>
            {edit && virtualNode && (
              <button type="button" className="primary" onClick={() => setEntry({ real: false, rows: [newEntryRow(1, entryKind(false))] })}>
                {t(addLabel)}
              </button>
            )}
            {edit && (
              <button type="button" className="danger" onClick={() => setResetOpen(true)}>
                {t('tags.reset.button')}
              </button>
            )}
          </div>
          {/* Always in place in edit mode, so that a first selection does not move the rows
              under the pointer (a drag would pick up the row that slides in). */}
          {edit && (
            <div className="tv-tags-selbar" data-testid="tag-selection-bar">
              {selectedRows.length > 0 && (
              <>
              <span>{fillText(t('tags.sel.count'), { count: selectedRows.length })}</span>
              {(pending.names.size > 0 || pending.scales.size > 0) && <button type="button" onClick={() => void applyEdits()}>{t('tags.sel.apply')}</button>}
              {selectedRows.length === 1 && <button type="button" onClick={() => setEditing(selectedRows[0]!)}>{t('tags.sel.edit')}</button>}
              {selectedRows.length >= 2 && <button type="button" onClick={() => setBatch(true)}>{t('tags.sel.batchRename')}</button>}
              {canScaleBatch && (
                <button
                  type="button"
                  onClick={() =>
                    showPrompt({
                      label: t('tags.sel.batchScalePrompt'),
                      onConfirm: (text) =>
                        setPending((p) => ({ ...p, scales: new Map([...p.scales, ...selectedRows.map((r) => [r.key, text.trim()] as const)]) })),
                    })
                  }
                >
                  {t('tags.sel.batchScale')}
                </button>
              )}
              {virtualNode && <button type="button" onClick={() => void duplicate()}>{t('tags.sel.duplicate')}</button>}
              <button type="button" className="danger" onClick={remove}>
                {t('tags.sel.delete')}
              </button>
              </>
              )}
            </div>
          )}
          {entry && (
            <TagEntryGrid
              rows={entry.rows}
              kind={entry.real ? (node?.kind ?? null) : (node?.role === 'group' ? node.kind ?? null : null)}
              real={entry.real}
              listedKeys={keysOfList}
              showNote={showNote}
              onShowNote={setShowNote}
              onRows={(rows) => setEntry({ ...entry, rows })}
              onRegister={() => void register()}
            />
          )}
          <TagTable
            rows={shown}
            editMode={edit}
            showScale={!!node && showsScaleColumn(node)}
            selected={selection.selected}
            dragging={selection.drag !== null}
            pendingNames={pending.names}
            pendingScales={pending.scales}
            pendingKeys={pendingKeys(pending)}
            sort={sort}
            live={live}
            liveValues={shownValues}
            onSort={(column) => setSort((s) => nextSort(s, column))}
            onSelect={select}
            onName={(key, name) => setPending((p) => ({ ...p, names: new Map(p.names).set(key, name) }))}
            onScale={(key, scale) => setPending((p) => ({ ...p, scales: new Map(p.scales).set(key, scale) }))}
            onApply={() => void applyEdits()}
            onScaleHelp={() => setScaleHelp(true)}
            onLiveWrite={liveWrite}
            empty={emptyText}
          />
        </div>
        )}
      </div>
      <div className="tv-dialog-buttons tv-tags-footer">
        {edit && realNode && commType === 'development' && (
          <button type="button" className="tv-tags-footer-left" onClick={() => setEntry({ real: true, rows: [newEntryRow(1, entryKind(true), true)] })}>
            {t('tags.entry.manual')}
          </button>
        )}
        {realNode && commType && commType !== 'development' && !isBacnetProtocol(commType) && (
          <button type="button" className="tv-tags-footer-left" onClick={() => node && (props.onOpenDiscovery ? props.onOpenDiscovery(node) : setDiscoveryNode(node))}>
            {t('tags.footer.discover')}
          </button>
        )}
        <button type="button" onClick={close}>
          {t('tags.footer.close')}
        </button>
        <button type="button" onClick={() => applyAndClose(t('tags.footer.applyAsk'), t('tags.footer.applied'), true)}>
          {t('tags.footer.apply')}
        </button>
        <button type="button" className="primary" onClick={() => applyAndClose(t('tags.footer.okAsk'), t('tags.footer.saved'), false)}>
          {t('tags.footer.ok')}
        </button>
      </div>
      {editing && (
        <TagEditForm
          row={editing}
          isAiEnabled={isAiEnabled}
          isBemsEnabled={isBemsEnabled}
          live={live}
          onLiveWrite={liveWrite}
          onSave={(fields) => void saveForm(editing, fields)}
          onCancel={() => setEditing(null)}
        />
      )}
      {batch && (
        <BatchRenameDialog
          rows={selectedRows}
          pendingNames={pending.names}
          onCancel={() => setBatch(false)}
          onApply={(names, types) => {
            setBatch(false);
            const merged: PendingEdits = { ...pending, names: new Map([...pending.names, ...names]), types: new Map([...pending.types, ...types]) };
            setPending(merged);
            void applyEdits(merged);
          }}
        />
      )}
      {resetOpen && <ResetTagsDialog onConfirm={() => void resetAll()} onMismatch={() => showMessage(t('tags.reset.mismatch'))} onCancel={() => setResetOpen(false)} />}
      {scaleHelp && (
        <Modal width={440} onEscape={() => setScaleHelp(false)} onBackdrop={() => setScaleHelp(false)}>
          <div className="tv-dialog-title">{t('tags.scale.helpTitle')}</div>
          <p>{t('tags.scale.help1')}</p>
          <p>{t('tags.scale.help2')}</p>
          <p>{t('tags.scale.help3')}</p>
          <div className="tv-dialog-buttons">
            <button type="button" className="primary" onClick={() => setScaleHelp(false)}>
              {t('tags.footer.ok')}
            </button>
          </div>
        </Modal>
      )}
      {isBacnetProtocol(commType) && (
        <BacnetExplorer
          open={explorerOpen}
          variant="tagManager"
          commType={commType}
          bacnetIpConfig={Array.isArray(props.bacnetIpConfig) ? props.bacnetIpConfig : []}
          bacnetMstpConfig={Array.isArray(props.bacnetMstpConfig) ? props.bacnetMstpConfig : []}
          onClose={() => setExplorerOpen(false)}
          onRegister={registerDevices}
          onDeleteAdapter={edit ? props.onDeleteBacnetDevice : undefined}
        />
      )}
      <PointDiscoveryDialog
        isOpen={discoveryNode !== null}
        onClose={() => setDiscoveryNode(null)}
        selectedDevice={discoveryNode}
        enabledCommType={commType}
        isConnected={props.isConnected}
        rtuConfig={props.rtuConfig}
        isEditMode={edit}
        engineRule={props.nativeEngineRule}
        onTagsAdded={() => {
          markChanged();
          void reload(true);
        }}
      />
      <TagStatisticsDialog
        isOpen={statsOpen}
        onClose={() => setStatsOpen(false)}
        alarmRules={props.alarmRules}
        collectionModels={props.collectionModels}
        companyName={props.companyName}
        api={api}
      />
    </Modal>
  );
}
