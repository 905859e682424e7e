// The schedule screen: the tree of schedule targets beside the overview and the individual editor.
// It edits only on the edit route; the back end's schedule engine writes the tags.
import { HelpCircle } from 'lucide-react';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useSearchParams } from 'react-router-dom';

import { schedulesApi, type SchedulesApi, type StoredSchedule } from '../../api/schedules';
import { kScheduleKeys } from '../../canvas/runtime/clickActions';
import { fillText } from '../../canvas/runtime/controlTexts';
import { useI18n } from '../../i18n/I18nProvider';
import { ReadOnlyNote } from '../../kit/ReadOnlyNote';
import { useToast } from '../../notifications/ToastProvider';
import { isSuccess } from '../../platform/http';
import { isDesktop } from '../../platform/desktop';
import { readLocal, readSession, removeSession, writeLocal, writeSession } from '../../platform/storage';
import { readOnlyReasonKey } from '../../session/readOnly';
import { TagPickerDialog } from '../../canvas/binding/tagPicker';
import { HelpDialog } from './HelpDialog';
import { IndividualTab } from './IndividualTab';
import { NameDialog } from './NameDialog';
import { OverviewTab } from './OverviewTab';
import { ScheduleTree, type TreeCommand } from './ScheduleTree';
import { clampTreeWidth, kTreeWidth } from './rules/panels';
import { isEnabled } from './rules/scheduleData';
import { addNode, findNode, folderNode, kTreeKey, moveNode, parseTree, scheduleIds, scheduleNode, updateNode, withServerSchedules, type TreeNode } from './rules/tree';
import { changeScheduleTag, duplicateSchedule, saveSchedule, toggleSchedule } from './scheduleActions';
import { useScheduleDelete } from './useScheduleDelete';
import { useScheduleEditor } from './useScheduleEditor';
import { useScheduleTags } from './useScheduleTags';
import './schedule.css';

export const kScheduleTagTypes = ['BO', 'AO', 'VD', 'VA'] as const;
const kClockMs = 10_000;

type Picker = { purpose: 'add'; parentId?: string } | { purpose: 'duplicate'; sourceId: string } | { purpose: 'change' };
type NameRequest = { mode: 'add'; parentId?: string } | { mode: 'rename'; nodeId: string; initial: string };
interface Selection {
  id: string;
  name: string;
}

// A schedule button of a page asks for its tag in the individual tab.
function initialSelection(): { selection: Selection | null; fromButton: boolean } {
  const fromButton = readSession(kScheduleKeys.cameFromButton) === 'true';
  const id = readSession(kScheduleKeys.nodeId);
  const name = readSession(kScheduleKeys.nodeName);
  return { selection: id ? { id, name: name ?? id } : null, fromButton: fromButton && !!id };
}

export function ScheduleScreen({ isEditMode, api: given }: { isEditMode: boolean; api?: SchedulesApi }) {
  const { t } = useI18n();
  const toast = useToast();
  const api = useMemo(() => given ?? schedulesApi(), [given]);
  const tagOf = useScheduleTags();
  const [params, setParams] = useSearchParams();
  const [start] = useState(initialSelection);
  const [selected, setSelected] = useState<Selection | null>(start.selection);
  const [schedules, setSchedules] = useState<StoredSchedule[]>([]);
  const [tree, setTreeState] = useState<TreeNode[]>(() => parseTree(readLocal(kTreeKey)));
  const [now, setNow] = useState(() => new Date());
  const [treeWidth, setTreeWidth] = useState(kTreeWidth);
  const [picker, setPicker] = useState<Picker | null>(null);
  const [nameRequest, setNameRequest] = useState<NameRequest | null>(null);
  const [helpOpen, setHelpOpen] = useState(false);
  const editor = useScheduleEditor(api, selected?.id ?? null);
  const dayNames = t('schedule.dayNames').split(',');
  const tab = params.get('tab') === 'individual' ? 'individual' : 'overview';

  const setTab = useCallback(
    (next: 'overview' | 'individual') =>
      setParams(
        (p) => {
          const q = new URLSearchParams(p);
          q.set('tab', next);
          return q;
        },
        { replace: true },
      ),
    [setParams],
  );
  const setTree = useCallback((change: (nodes: TreeNode[]) => TreeNode[]) => {
    setTreeState((nodes) => {
      const next = change(nodes);
      writeLocal(kTreeKey, JSON.stringify(next));
      return next;
    });
  }, []);

  // A failure reads as an empty list.
  const refresh = useCallback(async () => {
    const list = await api
      .list()
      .then((reply) => (isSuccess(reply) && Array.isArray(reply.schedules) ? reply.schedules : []))
      .catch(() => [] as StoredSchedule[]);
    setSchedules(list);
    setTree((nodes) => withServerSchedules(nodes, list.map((s) => s.id)));
  }, [api, setTree]);

  // Once: setTab changes with every change of the address, and taking the button's hand-over again
  // would send every later tab change (or the way out) back to the individual tab.
  const handedOver = useRef(false);
  useEffect(() => {
    if (start.fromButton && !handedOver.current) {
      handedOver.current = true;
      removeSession(kScheduleKeys.cameFromButton);
      removeSession(kScheduleKeys.viewMode);
      const id = start.selection!.id;
      setTree((nodes) => (findNode(nodes, id) ? nodes : addNode(nodes, undefined, scheduleNode(id))));
      setTab('individual');
    }
  }, [start, setTab, setTree]);

  // At start whatever the tab (a save needs the stored enabled flag), then on entering the overview.
  const started = useRef(false);
  useEffect(() => {
    if (tab === 'overview' || !started.current) void refresh();
    started.current = true;
  }, [tab, refresh]);

  useEffect(() => {
    if (tab !== 'overview') return;
    const timer = setInterval(() => setNow(new Date()), kClockMs);
    return () => clearInterval(timer);
  }, [tab]);

  const select = (id: string, name: string) => {
    setSelected({ id, name });
    writeSession(kScheduleKeys.nodeId, id);
    writeSession(kScheduleKeys.nodeName, name);
    setTab('individual');
  };
  const clearSelection = () => {
    setSelected(null);
    removeSession(kScheduleKeys.nodeId);
    removeSession(kScheduleKeys.nodeName);
    setTab('overview');
  };

  const tagName = (id: string) => tagOf(id)?.name ?? id;
  const stored = (id: string) => schedules.find((s) => s.id === id);
  const currentEnabled = (id: string) => {
    const s = stored(id);
    return s ? isEnabled(s) : false;
  };
  const remove = useScheduleDelete({ api, tree, setTree, selectedId: selected?.id ?? null, clearSelection, refresh });

  const save = async () => {
    // Until its data is in, the editor holds no schedule of the selected tag to store.
    if (!selected || !editor.loaded) return;
    const outcome = await saveSchedule(api, selected.id, editor.data, currentEnabled(selected.id));
    if (outcome.kind === 'ok') {
      toast.success(t('schedule.saved'));
      setTab('overview');
    } else if (outcome.kind === 'refused') toast.error(t('schedule.saveFailed'));
    else toast.error(t('schedule.saveError') + (outcome.message || t('schedule.unknownError')));
    await refresh();
  };

  const toggle = async (id: string) => {
    const enabled = currentEnabled(id);
    const outcome = await toggleSchedule(api, id, stored(id)?.data, editor.data, enabled);
    if (outcome.kind === 'ok') toast.success(fillText(t('schedule.toggleDone'), { state: t(enabled ? 'schedule.toggleOff' : 'schedule.toggleOn') }));
    else toast.error(t(outcome.kind === 'refused' ? 'schedule.toggleFailed' : 'schedule.toggleError'));
    await refresh();
  };

  const command = (c: TreeCommand, node?: TreeNode) => {
    const folderId = node?.type === 'folder' ? node.id : undefined;
    if (c === 'addFolder') setNameRequest({ mode: 'add', parentId: folderId });
    else if (c === 'rename' && node) setNameRequest({ mode: 'rename', nodeId: node.id, initial: node.name });
    else if (c === 'addSchedule') setPicker({ purpose: 'add', parentId: folderId });
    else if (c === 'duplicate' && node?.type === 'file') setPicker({ purpose: 'duplicate', sourceId: node.tagId });
    else if (c === 'delete' && node) remove(node);
  };

  const picked = async (id: string) => {
    const request = picker;
    if (!request || id === '') return;
    if (request.purpose === 'add') {
      setTree((nodes) => (findNode(nodes, id) ? nodes : addNode(nodes, request.parentId, scheduleNode(id))));
      select(id, id);
    } else if (request.purpose === 'duplicate') {
      setTree((nodes) => (findNode(nodes, id) ? nodes : addNode(nodes, undefined, scheduleNode(id))));
      const outcome = await duplicateSchedule(api, id, stored(request.sourceId)?.data);
      if (outcome.kind === 'ok') toast.success(t('schedule.duplicated'));
      else toast.error(t('schedule.duplicateError'));
      await refresh();
    } else if (selected && id !== selected.id && editor.loaded) {
      const oldId = selected.id;
      if (await changeScheduleTag(api, oldId, id, editor.data)) {
        setTree((nodes) => updateNode(nodes, oldId, () => scheduleNode(id)));
        select(id, id);
        toast.success(t('schedule.tagChanged'));
      } else toast.error(t('schedule.tagChangeError'));
      await refresh();
    }
  };

  const named = (name: string) => {
    const request = nameRequest;
    setNameRequest(null);
    if (!request) return;
    if (request.mode === 'add') setTree((nodes) => addNode(nodes, request.parentId, folderNode(name, Date.now())));
    else setTree((nodes) => updateNode(nodes, request.nodeId, (n) => ({ ...n, name })));
  };

  const dragTree = (e: React.MouseEvent) => {
    const startX = e.clientX;
    const startW = treeWidth;
    const move = (ev: MouseEvent) => setTreeWidth(clampTreeWidth(startW + ev.clientX - startX, window.innerWidth));
    const up = () => {
      window.removeEventListener('mousemove', move);
      window.removeEventListener('mouseup', up);
    };
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', up);
  };

  // Schedules are the back end's: a browser in edit mode changes them too.
  const readOnly = readOnlyReasonKey({ isEditMode, isDesktop, writesProjectFiles: false, hasFolder: true });
  const nothingAtAll = schedules.length === 0 && scheduleIds(tree).length === 0;
  const selectedNode = selected ? findNode(tree, selected.id) : undefined;
  return (
    <div className="tv-sched-screen" data-testid="schedule-screen" data-editable={isEditMode ? 'true' : 'false'}>
      <ScheduleTree
        nodes={tree}
        editable={isEditMode}
        selectedId={selected?.id ?? null}
        width={treeWidth}
        labelOf={(n) => (n.type === 'folder' ? n.name : `${tagName(n.tagId)}(${n.tagId})`)}
        onSelect={(n) => n.type === 'file' && select(n.tagId, n.name)}
        onToggleFolder={(n) => setTree((nodes) => updateNode(nodes, n.id, (f) => (f.type === 'folder' ? { ...f, isOpen: !f.isOpen } : f)))}
        onCommand={command}
        onMove={(nodeId, folderId) => setTree((nodes) => moveNode(nodes, nodeId, folderId) ?? nodes)}
        onWidthDrag={dragTree}
      />
      <div className="tv-sched-main">
        <div className="tv-sched-tabs">
          <button type="button" className={`tv-sched-tab${tab === 'overview' ? ' active' : ''}`} data-testid="tab-overview" onClick={() => setTab('overview')}>
            {t('schedule.tabOverview')}
          </button>
          <button type="button" className={`tv-sched-tab${tab === 'individual' ? ' active' : ''}`} data-testid="tab-individual" onClick={() => setTab('individual')}>
            {t('schedule.tabIndividual')}
          </button>
          {readOnly !== null && <ReadOnlyNote label={t('road.readOnly')} reason={t(readOnly)} />}
          <button type="button" className="tv-icon-btn tv-sched-help" title={t('schedule.helpTitle')} aria-label={t('schedule.help')} onClick={() => setHelpOpen(true)}>
            <HelpCircle size={16} />
          </button>
        </div>
        {tab === 'overview' ? (
          <OverviewTab schedules={schedules} now={now} dayNames={dayNames} editable={isEditMode} nameOf={tagName} onOpen={(id) => select(id, id)} onToggle={(id) => void toggle(id)} />
        ) : nothingAtAll && !selected ? (
          <div className="tv-sched-empty" data-testid="schedule-none">
            <div>{t('schedule.noSchedules')}</div>
            <div className="tv-sched-muted">{t('schedule.noSchedulesHint')}</div>
          </div>
        ) : !selected ? (
          <div className="tv-sched-empty" data-testid="schedule-unselected">
            <div>{t('schedule.noSelection')}</div>
            <div className="tv-sched-muted">{t('schedule.noSelectionHint')}</div>
          </div>
        ) : (
          <IndividualTab
            editor={editor}
            editable={isEditMode}
            tagId={selected.id}
            tagName={tagName(selected.id)}
            tagType={tagOf(selected.id)?.type}
            enabled={currentEnabled(selected.id)}
            dayNames={dayNames}
            now={now}
            onToggle={() => void toggle(selected.id)}
            onChangeTag={() => setPicker({ purpose: 'change' })}
            onSave={() => void save()}
            onDelete={() => remove(selectedNode ?? scheduleNode(selected.id))}
            onClose={() => setTab('overview')}
            onError={(message) => toast.error(message)}
          />
        )}
      </div>
      <TagPickerDialog
        isOpen={picker !== null}
        onClose={() => setPicker(null)}
        filterTypes={kScheduleTagTypes}
        title={picker?.purpose === 'change' ? t('schedule.changeTagTitle') : undefined}
        currentTagId={picker?.purpose === 'change' ? selected?.id : undefined}
        onSelect={(id) => void picked(id)}
      />
      {nameRequest && (
        <NameDialog mode={nameRequest.mode} initial={nameRequest.mode === 'rename' ? nameRequest.initial : ''} onDone={named} onCancel={() => setNameRequest(null)} />
      )}
      {helpOpen && <HelpDialog onClose={() => setHelpOpen(false)} />}
    </div>
  );
}
