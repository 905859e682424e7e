// The exposure list: every tag in edit mode (exposed ones in monitoring), grouped by type in a
// movable order; pressing and dragging over rows sets their exposure; the workbook round trip;
// the batch save through the tag body builder.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';

import { tagsApi, type TagAnswer } from '../../api/tags';
import { saveExport } from '../../notifications/saveExport';
import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../i18n/translate';
import { showMessage } from '../../notifications/messages';
import { readExposureSheet, writeExposureSheet } from './exposureWorkbook';
import {
  applyImport,
  changedRows,
  exportCells,
  exposureBody,
  exposureRows,
  groupOrder,
  groupRows,
  kDefaultGroupOrder,
  kGroupTitleKeys,
  kSheetFile,
  moveGroup,
  setAllMatching,
  setExposure,
  visibleRows,
  type ExposureRow,
} from './rules/exposure';

const kLiveMs = 2000;
const api = tagsApi();

function liveOf(answer: TagAnswer | null, row: ExposureRow): { value: string; quality: string } | null {
  const record = answer?.[row.group]?.[row.key] as Record<string, unknown> | undefined;
  if (!record) return null;
  return { value: record.value === undefined || record.value === null ? '' : String(record.value), quality: String(record.quality ?? '') };
}

export function MobileTagsTab({ isEditMode }: { isEditMode: boolean }) {
  const { t } = useI18n();
  const [rows, setRows] = useState<ExposureRow[]>([]);
  const [loaded, setLoaded] = useState<ExposureRow[]>([]);
  const [order, setOrder] = useState<string[]>([...kDefaultGroupOrder]);
  const [search, setSearch] = useState('');
  const [saving, setSaving] = useState(false);
  const [live, setLive] = useState(false);
  const [liveAnswer, setLiveAnswer] = useState<TagAnswer | null>(null);
  const dragValue = useRef<boolean | null>(null);
  const file = useRef<HTMLInputElement>(null);

  const load = useCallback(async () => {
    try {
      const fresh = exposureRows(await api.list(Date.now()));
      setRows(fresh);
      setLoaded(fresh);
    } catch {
      // The list stays as it was; the next load tries again.
    }
  }, []);
  useEffect(() => void load(), [load]);

  useEffect(() => {
    if (!live) return;
    let alive = true;
    const poll = () => api.list(Date.now()).then((a) => alive && setLiveAnswer(a), () => undefined);
    poll();
    const timer = setInterval(poll, kLiveMs);
    return () => {
      alive = false;
      clearInterval(timer);
    };
  }, [live]);

  useEffect(() => {
    const end = () => (dragValue.current = null);
    window.addEventListener('pointerup', end);
    return () => window.removeEventListener('pointerup', end);
  }, []);

  const shown = useMemo(() => visibleRows(rows, search, isEditMode), [rows, search, isEditMode]);
  const groups = useMemo(() => groupRows(shown, order), [shown, order]);
  const shownOrder = useMemo(() => groupOrder(order, new Set(rows.map((r) => r.type))), [order, rows]);

  const press = (row: ExposureRow) => {
    if (!isEditMode) return;
    dragValue.current = !row.mobileExpose;
    setRows((all) => setExposure(all, row.key, !row.mobileExpose));
  };
  const enter = (row: ExposureRow) => {
    if (!isEditMode || dragValue.current === null) return;
    const value = dragValue.current;
    setRows((all) => setExposure(all, row.key, value));
  };

  const importFile = async (picked: File) => {
    try {
      const records = readExposureSheet(new Uint8Array(await picked.arrayBuffer()));
      const result = applyImport(rows, records);
      setRows(result.rows);
      showMessage(fill(t('servers.tags.imported'), { count: result.applied }));
    } catch {
      showMessage(t('servers.tags.importError'));
    }
  };

  const exportFile = () => {
    void saveExport({ name: kSheetFile, data: writeExposureSheet(exportCells(rows)), type: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' }, t).catch(() => undefined);
  };

  const save = async () => {
    const changed = changedRows(rows, loaded);
    if (changed.length === 0) {
      showMessage(t('servers.tags.nothing'));
      return;
    }
    setSaving(true);
    try {
      const results = await Promise.allSettled(changed.map((row) => api.save(row.key, exposureBody(row))));
      const failed = results.filter((r, i) => {
        const bad = r.status === 'rejected' || r.value?.status !== 'success';
        if (bad) console.error('mobile exposure save failed', changed[i]!.key, r.status === 'rejected' ? r.reason : r.value);
        return bad;
      }).length;
      showMessage(failed === 0 ? fill(t('servers.tags.saved'), { count: changed.length }) : fill(t('servers.tags.partial'), { failed }));
      await load();
    } catch (error) {
      showMessage(t('servers.tags.transport') + (error instanceof Error ? error.message : String(error)));
    } finally {
      setSaving(false);
    }
  };

  const groupTitle = (type: string) => (kGroupTitleKeys[type] ? t(kGroupTitleKeys[type]!) : fill(t('servers.group.other'), { type }));

  return (
    <div className="tv-srv-tags" data-testid="mobile-tags">
      <div className="tv-srv-row">
        <h4>{t('servers.tags.title')}</h4>
        <span className="tv-header-spacer" />
        <input className="tv-srv-search" placeholder={t('servers.tags.search')} aria-label={t('servers.tags.search')} value={search} onChange={(e) => setSearch(e.target.value)} />
        <label className="tv-srv-check">
          <input type="checkbox" checked={live} onChange={(e) => setLive(e.target.checked)} /> {t('servers.tags.live')}
        </label>
        {isEditMode && (
          <>
            <button type="button" onClick={() => file.current?.click()}>
              {t('servers.tags.import')}
            </button>
            <input
              ref={file}
              type="file"
              accept=".xlsx, .xls"
              hidden
              data-testid="mobile-import-file"
              onChange={(e) => {
                const picked = e.target.files?.[0];
                e.target.value = '';
                if (picked) void importFile(picked);
              }}
            />
            <button type="button" onClick={exportFile}>
              {t('servers.tags.export')}
            </button>
            <button type="button" className="tv-btn-primary" disabled={saving} onClick={() => void save()}>
              {saving ? t('servers.tags.saving') : t('servers.tags.save')}
            </button>
          </>
        )}
      </div>
      <div className="tv-srv-table">
        <div className="tv-srv-thead">
          <span>{t('servers.col.name')}</span>
          <span>{t('servers.col.type')}</span>
          <span>{t('servers.col.address')}</span>
          <span>{t('servers.col.alias')}</span>
          {live && <span>{t('servers.col.value')}</span>}
          <span>
            {t('servers.col.expose')}
            {isEditMode && (
              <>
                <button type="button" className="tv-srv-mini" onClick={() => setRows((all) => setAllMatching(all, search, true))}>
                  {t('servers.tags.selectAll')}
                </button>
                <button type="button" className="tv-srv-mini" onClick={() => setRows((all) => setAllMatching(all, search, false))}>
                  {t('servers.tags.clearAll')}
                </button>
              </>
            )}
          </span>
        </div>
        {groups.length === 0 && <div className="tv-empty">{t('servers.tags.empty')}</div>}
        {groups.map((group) => (
          <div key={group.type} className="tv-srv-group" data-group={group.type}>
            <div className="tv-srv-group-head">
              <b>{groupTitle(group.type)}</b> <span>({group.rows.length})</span>
              <span className="tv-header-spacer" />
              <button type="button" className="tv-srv-mini" aria-label={`${group.type} ${t('servers.group.up')}`} onClick={() => setOrder(moveGroup(shownOrder, group.type, -1))}>
                {t('servers.group.up')}
              </button>
              <button type="button" className="tv-srv-mini" aria-label={`${group.type} ${t('servers.group.down')}`} onClick={() => setOrder(moveGroup(shownOrder, group.type, 1))}>
                {t('servers.group.down')}
              </button>
            </div>
            {group.rows.map((row) => {
              const value = live ? liveOf(liveAnswer, row) : null;
              return (
                <div
                  key={row.key}
                  className={`tv-srv-tr${row.mobileExpose ? ' exposed' : ''}`}
                  data-key={row.key}
                  onPointerDown={(e) => {
                    if (e.button === 0) {
                      e.preventDefault();
                      press(row);
                    }
                  }}
                  onPointerEnter={() => enter(row)}
                >
                  <span>{row.name}</span>
                  <span>{row.type}</span>
                  <span>{row.address}</span>
                  <span>{row.alias}</span>
                  {live && (
                    <span>
                      <i className={`tv-srv-dot ${value?.quality === 'good' ? 'good' : value?.quality === 'bad' ? 'bad' : ''}`} /> {value?.value ?? ''}
                    </span>
                  )}
                  <span>
                    <input type="checkbox" readOnly checked={row.mobileExpose} aria-label={`${row.key} ${t('servers.col.expose')}`} tabIndex={-1} />
                  </span>
                </div>
              );
            })}
          </div>
        ))}
      </div>
    </div>
  );
}
