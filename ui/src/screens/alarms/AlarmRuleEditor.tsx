// The alarm rule editor "경보 설정": the rule list on the left, the selected rule's form on the
// right, CSV export and import. Every reported list is written by the caller; the editor waits
// for the write before it says "saved" or closes.
import { Plus, Trash2, X } from 'lucide-react';
import { useLayoutEffect, useMemo, useRef, useState } from 'react';

import type { TagAnswer } from '../../api/tags';
import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../i18n/translate';
import { Modal } from '../../kit/Modal';
import { ReadOnlyNote } from '../../kit/ReadOnlyNote';
import { useDragOffset } from '../../kit/useDragOffset';
import { useDialogs } from '../../notifications/AlertProvider';
import { isDesktop } from '../../platform/desktop';
import { WindowEvent, dispatchWindowEvent, type ToastDetail } from '../../platform/windowEvents';
import { TagPickerDialog, type PickedTag } from '../../canvas/binding/tagPicker';
import { AlarmRuleForm, type CustomSound } from './AlarmRuleForm';
import { exportCsv, fileStem, readSoundFile, readText } from './alarmFiles';
import { playAlarmSound } from './alarmSounds';
import { importCsv, rulesToCsv } from './rules/alarmCsv';
import { severityColour, type AlarmRule } from './rules/alarmRule';
import {
  addRule,
  bulkRules,
  chooseTag,
  openList,
  takeList,
  refuseApply,
  renameRule,
  replaceRule,
  saveAll,
  savedCounts,
  soundToAll,
  tagDisplayName,
  type EditorTag,
  type Refusal,
} from './rules/ruleEditor';
import './alarms.css';

export interface AlarmRuleEditorProps {
  isOpen: boolean;
  onClose: () => void;
  tags: TagAnswer;
  alarms: readonly AlarmRule[];
  // Stores and writes the whole list; false when it could not be written.
  onAlarmsChange: (rules: AlarmRule[]) => Promise<boolean>;
  // Why the rules cannot be changed here; null when they can.
  readOnlyReason: string | null;
}

export const kAlarmTagTypes = ['AI', 'BI', 'VA', 'VD', 'BD', 'AD'] as const;
const kToastMs = 3000;
// The rule selected when the editor last closed, for its next opening in this window.
let lastSelectedId: string | null = null;

function toast(type: ToastDetail['type'], message: string, duration = kToastMs): void {
  dispatchWindowEvent(WindowEvent.ShowToast, { type, message, duration } satisfies ToastDetail);
}

export function editorTags(tags: TagAnswer): EditorTag[] {
  const out: EditorTag[] = [];
  for (const group of Object.values(tags ?? {}))
    for (const [id, tag] of Object.entries(group ?? {}))
      out.push({ id, ...(typeof tag.name === 'string' ? { name: tag.name } : {}), ...(typeof tag.key === 'string' ? { key: tag.key } : {}) });
  return out;
}

export function AlarmRuleEditor(props: AlarmRuleEditorProps) {
  return props.isOpen ? <Editor {...props} /> : null;
}

function Editor(props: AlarmRuleEditorProps) {
  const { t } = useI18n();
  const { showConfirm } = useDialogs();
  const first = useMemo(() => openList(props.alarms.slice(), lastSelectedId), []);
  const [rules, setRules] = useState<AlarmRule[]>(first.rules);
  const [working, setWorking] = useState<AlarmRule | null>(first.rules.find((r) => r.id === first.selectedId) ?? null);
  const [typed, setTyped] = useState(false);
  const [picker, setPicker] = useState<'single' | 'bulk' | null>(null);
  const [sounds, setSounds] = useState<CustomSound[]>([]);
  const [busy, setBusy] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const csvInput = useRef<HTMLInputElement>(null);
  const { transform, handlers } = useDragOffset();
  const tags = useMemo(() => editorTags(props.tags), [props.tags]);
  lastSelectedId = working?.id ?? null;
  // A question on top takes the keys: Escape answers it, not the editor.
  const ask = (request: Parameters<typeof showConfirm>[0]) => {
    setConfirming(true);
    showConfirm({
      ...request,
      onConfirm: () => {
        setConfirming(false);
        request.onConfirm?.();
      },
      onCancel: () => {
        setConfirming(false);
        request.onCancel?.();
      },
    });
  };
  const ro = props.readOnlyReason !== null;

  // A list changed elsewhere (a reset, another load) is taken, keeping the rules added here.
  const arrived = useRef(props.alarms);
  useLayoutEffect(() => {
    const next = takeList(arrived.current, props.alarms, rules, working);
    arrived.current = props.alarms;
    setRules(next.rules);
    if (next.working !== working) setWorking(next.working);
  }, [props.alarms]);

  const refuse = (r: Refusal) => toast('error', fill(t(r.key), r.values ?? {}));
  const report = async (next: AlarmRule[]): Promise<boolean> => {
    setBusy(true);
    try {
      return await props.onAlarmsChange(next);
    } finally {
      setBusy(false);
    }
  };

  const select = (id: string) => {
    const list = working ? replaceRule(rules, working) : rules;
    setRules(list);
    setWorking(list.find((r) => r.id === id) ?? null);
    setTyped(false);
  };

  const apply = async () => {
    if (!working || ro) return;
    const refusal = refuseApply(working, rules);
    if (refusal) return refuse(refusal);
    const next = replaceRule(rules, working);
    setRules(next);
    await report(next);
  };

  const remove = (id: string) => {
    if (ro) return;
    ask({
      message: t('alarms.confirmDelete'),
      type: 'danger',
      onConfirm: () => {
        const next = rules.filter((r) => r.id !== id);
        setRules(next);
        setWorking(next[0] ?? null);
        void report(next);
      },
    });
  };

  const add = () => {
    const list = working ? replaceRule(rules, working) : rules;
    const next = addRule(list, Date.now());
    setRules(next);
    setWorking(next[next.length - 1]!);
    setTyped(false);
  };

  const soundAll = () =>
    working &&
    ask({
      message: t('alarms.confirmSoundAll'),
      type: 'info',
      onConfirm: () => {
        const next = soundToAll(replaceRule(rules, working), working);
        setRules(next);
        setWorking(next.find((r) => r.id === working.id) ?? working);
        toast('success', t('alarms.soundAllDone'));
      },
    });

  const saveClose = async () => {
    if (ro) return props.onClose();
    const outcome = saveAll(rules, working, tags.length > 0 ? tags : null);
    if ('refusal' in outcome) return refuse(outcome.refusal);
    setRules(outcome.rules);
    if (!(await report(outcome.rules))) return;
    const c = savedCounts(outcome.rules);
    toast('success', fill(t('alarms.saved'), { count: c.count, enabled: c.enabled }));
    props.onClose();
  };

  const upload = async (file: File) => {
    if (!working) return;
    const read = await readSoundFile(file);
    if ('refused' in read) return toast('error', t(read.refused === 'tooLong' ? 'alarms.soundTooLong' : 'alarms.soundUnreadable'));
    const sound = { id: `custom_${Date.now()}`, name: `🎵 ${fileStem(file.name)}`, data: read.data };
    setSounds((s) => [...s, sound]);
    setWorking((w) => (w ? { ...w, sound: sound.id, customSoundName: sound.name, customSoundData: sound.data } : w));
  };

  const exportList = async () => {
    const list = working ? replaceRule(rules, working) : rules;
    if (list.length === 0) return toast('info', t('alarms.csv.nothing'));
    const done = await exportCsv(rulesToCsv(list), t('alarms.csv.dialogTitle'), Date.now(), isDesktop).catch(() => 'cancelled' as const);
    if (done === 'saved') toast('success', t('alarms.csv.exported'));
  };

  const importList = async (file: File) => {
    let text: string;
    try {
      text = await readText(file);
    } catch {
      return toast('error', t('alarms.csv.readError'));
    }
    const result = importCsv(text, rules, Date.now());
    if (!result) return;
    setRules(result.rules);
    setWorking(result.rules[0] ?? null);
    if (await report(result.rules)) toast('success', fill(t('alarms.csv.imported'), { overwritten: result.overwritten, added: result.added }));
  };

  const tagDisplay = (() => {
    if (!working?.tagName) return null;
    const tag = tags.find((x) => x.id === working.tagName);
    return tag ? tagDisplayName(tag) : working.tagName;
  })();

  const soundName = (r: AlarmRule) => (r.sound.startsWith('custom_') ? r.customSoundName : '');

  return (
    <>
      <Modal width={900} testId="alarm-rule-editor" onEscape={picker || confirming ? undefined : props.onClose} panelStyle={{ height: 680, display: 'flex', flexDirection: 'column', transform }}>
        <div className="tv-dialog-header" {...handlers}>
          <span className="tv-dialog-title">{t('alarms.editor.title')}</span>
          {props.readOnlyReason !== null && <ReadOnlyNote label={t('alarms.editor.readOnly')} reason={props.readOnlyReason} />}
          <button type="button" className="tv-dialog-close" onClick={props.onClose} aria-label={t('alarms.editor.close')}>
            <X size={16} />
          </button>
        </div>
        <div className="tv-alarm-body">
          <div className="tv-alarm-list" data-testid="alarm-list">
            <div className="tv-alarm-list-title">{t('alarms.editor.list')}</div>
            <div className="tv-alarm-entries">
            {rules.length === 0 && <div className="tv-empty">{t('alarms.editor.empty')}</div>}
            {rules.map((r) => (
              <div
                key={r.id}
                className={`tv-alarm-entry${working?.id === r.id ? ' selected' : ''}`}
                data-testid="alarm-entry"
                data-id={r.id}
                onClick={() => select(r.id)}
              >
                <span className="tv-alarm-dot" style={{ background: severityColour(r.severity) }} />
                <span className="tv-alarm-entry-name">{(working?.id === r.id ? working.name : r.name) || t('alarms.editor.unnamed')}</span>
                {soundName(r) && <span className="tv-alarm-entry-sound">{soundName(r)}</span>}
                {!ro && (
                  <button
                    type="button"
                    className="tv-icon-btn tv-alarm-entry-delete"
                    title={t('alarms.editor.deleteTitle')}
                    onClick={(e) => {
                      e.stopPropagation();
                      remove(r.id);
                    }}
                  >
                    <Trash2 size={13} />
                  </button>
                )}
              </div>
            ))}
            </div>
            <div className="tv-alarm-list-buttons">
              <button type="button" className="tv-btn" data-testid="alarm-add" disabled={ro} onClick={add}>
                <Plus size={13} />
                {t('alarms.editor.add')}
              </button>
              <button type="button" className="tv-btn" data-testid="alarm-bulk-add" disabled={ro} onClick={() => setPicker('bulk')}>
                <Plus size={13} />
                {t('alarms.editor.bulkAdd')}
              </button>
            </div>
            <div className="tv-alarm-list-buttons">
              <button type="button" className="tv-btn" data-testid="alarm-export" onClick={() => void exportList()}>
                {t('alarms.editor.exportCsv')}
              </button>
              <button type="button" className="tv-btn" data-testid="alarm-import-button" disabled={ro} onClick={() => csvInput.current?.click()}>
                {t('alarms.editor.importCsv')}
              </button>
              <input
                ref={csvInput}
                type="file"
                accept=".csv"
                hidden
                data-testid="alarm-import"
                onChange={(e) => {
                  const file = e.target.files?.[0];
                  e.target.value = '';
                  if (file && !ro) void importList(file);
                }}
              />
            </div>
          </div>
          <div className="tv-alarm-main">
            {working ? (
              <AlarmRuleForm
                rule={working}
                readOnly={ro}
                tagDisplay={tagDisplay}
                customSounds={sounds}
                typedThreshold={typed}
                onTypedThreshold={setTyped}
                onChange={setWorking}
                onRename={(name) => setWorking((w) => (w ? renameRule(w, name) : w))}
                onChooseTag={() => setPicker('single')}
                onUpload={(file) => void upload(file)}
                onPreview={() => playAlarmSound(working.sound, working.customSoundData, working.soundDuration ?? 3)}
                onSoundToAll={soundAll}
              />
            ) : (
              <div className="tv-empty">{t('alarms.editor.noSelection')}</div>
            )}
          </div>
        </div>
        <div className="tv-dialog-buttons">
          {working && !ro && (
            <>
              <button type="button" className="tv-btn" data-testid="alarm-delete" onClick={() => remove(working.id)}>
                {t('alarms.editor.delete')}
              </button>
              <button type="button" className="tv-btn" data-testid="alarm-apply" disabled={busy} onClick={() => void apply()}>
                {t('alarms.editor.apply')}
              </button>
            </>
          )}
          <button type="button" className="tv-btn tv-btn-primary" data-testid="alarm-save-close" disabled={busy} onClick={() => void saveClose()}>
            {ro ? t('alarms.editor.close') : t('alarms.editor.saveClose')}
          </button>
        </div>
      </Modal>
      <TagPickerDialog
        isOpen={picker !== null}
        onClose={() => setPicker(null)}
        availableTags={props.tags}
        filterTypes={kAlarmTagTypes}
        multiSelect={picker === 'bulk'}
        currentTagId={picker === 'single' ? (working?.tagName ?? null) : null}
        title={t('alarms.editor.pickerTitle')}
        onSelect={(id, tag?: PickedTag) => {
          setPicker(null);
          if (!id) return;
          setWorking((w) => (w ? chooseTag(w, { id, name: tag?.name }) : w));
        }}
        onMultiSelect={(chosen) => {
          setPicker(null);
          if (chosen.length === 0) return;
          const list = working ? replaceRule(rules, working) : rules;
          const next = [...list, ...bulkRules(chosen, Date.now())];
          setRules(next);
          if (!working) setWorking(next[0] ?? null);
        }}
      />
    </>
  );
}
