// The tag manager's view of one registered device: the points its object scan found (upper
// panel), registered as tags tied to the device, and the real tags already held (lower panel).
import { Download, RefreshCw, Trash2 } from 'lucide-react';
import { useLayoutEffect, useRef, useState } from 'react';

import type { ScannedPoint } from '../../api/bacnet';
import { useI18n } from '../../i18n/I18nProvider';
import { VirtualRows } from '../../kit/VirtualRows';
import { useDialogs } from '../../notifications/AlertProvider';
import { showMessage } from '../../notifications/messages';
import { WindowEvent, dispatchWindowEvent, type ToastDetail } from '../../platform/windowEvents';
import { text } from '../../settings/comm/commState';
import { fill } from '../../settings/comm/messages';
import type { TagRow } from '../../api/tagRecords/tagRows';
import { BacnetObjectDownload } from './BacnetObjectDownload';
import { kInitialSplit, pointTagBodies, scannedRows, splitAt } from '../../settings/comm/bacnet/points';
import { kInitialRegisteredSort, sortRegistered, toggledSort, type RegisteredColumn, type RegisteredSort } from '../../settings/comm/bacnet/registeredTags';
import type { BacnetDeviceViewProps } from '../../settings/comm/bacnet/parts';
import './bacnet.css';


const kRowHeight = 30;

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function BacnetDeviceView(props: BacnetDeviceViewProps) {
  const { t } = useI18n();
  const { showConfirm } = useDialogs();
  const { device } = props;
  const [split, setSplit] = useState(kInitialSplit);
  const [downloading, setDownloading] = useState(false);
  const [chosen, setChosen] = useState<ReadonlySet<string>>(new Set());
  const [sort, setSort] = useState<RegisteredSort>(kInitialRegisteredSort);
  const [menu, setMenu] = useState<{ key: string; x: number; y: number } | null>(null);
  const body = useRef<HTMLDivElement>(null);
  const dragging = useRef(false);
  const rows = props.scanned ?? [];

  useLayoutEffect(() => {
    if (!menu) return;
    const away = () => setMenu(null);
    window.addEventListener('pointerdown', away);
    return () => window.removeEventListener('pointerdown', away);
  }, [menu]);

  const onPoints = (points: ScannedPoint[]) => {
    const next = scannedRows(points);
    setChosen(new Set());
    props.onScanned(next);
    if (next.length === 0) showMessage(t('bacnet.device.noPoints'));
  };

  const allChosen = rows.length > 0 && rows.every((r) => chosen.has(r.key));
  const toggle = (key: string) =>
    setChosen((s) => {
      const next = new Set(s);
      if (!next.delete(key)) next.add(key);
      return next;
    });

  const register = async () => {
    const picked = rows.filter((r) => chosen.has(r.key));
    if (picked.length === 0) {
      showMessage(t('bacnet.device.selectFirst'));
      return;
    }
    try {
      const reply = await props.api.upsert(pointTagBodies(picked, device.id));
      if (reply?.status === 'success') {
        const count = typeof reply.count === 'number' ? reply.count : picked.length;
        dispatchWindowEvent(WindowEvent.ShowToast, { type: 'success', message: fill(t('bacnet.device.registered'), { n: count }) } satisfies ToastDetail);
        setChosen(new Set());
        props.onReload();
        props.onTagsAdded();
      } else showMessage(fill(t('bacnet.device.registerFailed'), { message: text(reply?.message) }));
    } catch (error) {
      showMessage(fill(t('bacnet.device.serverError'), { message: errorText(error) }));
    }
  };

  const removeTag = (key: string) =>
    showConfirm({
      title: t('bacnet.device.deleteTitle'),
      message: t('bacnet.device.deleteAsk'),
      type: 'danger',
      onConfirm: async () => {
        try {
          const reply = await props.api.remove(key);
          if (reply?.status !== 'success') throw new Error(text(reply?.message));
          props.onTagsDeleted([key]);
          props.onReload();
        } catch (error) {
          showMessage(fill(t('bacnet.device.deleteFailed'), { message: errorText(error) }));
        }
      },
    });

  const tags = sortRegistered(props.tags, sort);
  const head = (column: RegisteredColumn, label: string) => (
    <div className={`tv-tags-th tv-tags-col-${column}`} role="columnheader" onClick={() => setSort((s) => toggledSort(s, column))}>
      {label}
      {sort.column === column ? (sort.ascending ? ' ▲' : ' ▼') : ''}
    </div>
  );
  const valueOf = (row: TagRow) => (props.live && props.liveValues?.[row.key] !== undefined ? String(props.liveValues[row.key]) : row.value);

  return (
    <div
      className="tv-bacnet-device"
      ref={body}
      data-testid="bacnet-device-view"
      onPointerMove={(e) => {
        const box = body.current?.getBoundingClientRect();
        if (dragging.current && box) setSplit(splitAt(e.clientY - box.top, box.height));
      }}
      onPointerUp={() => (dragging.current = false)}
    >
      <section className="tv-bacnet-panel" style={{ flexBasis: `${split * 100}%` }} data-testid="bacnet-scanned-panel">
        <div className="tv-bacnet-panel-head">
          <b>
            {t('bacnet.device.scanned')} ({rows.length})
          </b>
          <button type="button" className="tv-btn" disabled={!props.isConnected && !downloading} onClick={() => setDownloading(!downloading)}>
            <Download size={14} /> {t(downloading ? 'bacnet.device.cancelScan' : 'bacnet.device.scan')}
          </button>
          <button type="button" className="tv-btn" disabled={rows.length === 0} onClick={() => setChosen(allChosen ? new Set() : new Set(rows.map((r) => r.key)))}>
            {t(allChosen ? 'bacnet.device.deselectAll' : 'bacnet.device.selectAll')}
          </button>
          {props.isEditMode && (
            <button type="button" className="tv-btn tv-btn-primary" onClick={() => void register()}>
              {fill(t('bacnet.device.registerCount'), { n: chosen.size })}
            </button>
          )}
        </div>
        {rows.length === 0 ? (
          <div className="tv-bacnet-empty">
            <b>{t('bacnet.device.emptyTitle')}</b>
            <div>
              {t('bacnet.device.emptyHintBefore')}
              <b>{t('bacnet.device.scan')}</b>
              {t('bacnet.device.emptyHintAfter')}
              <br />
              {t('bacnet.device.emptyHintLine2')}
            </div>
          </div>
        ) : (
          <div className="tv-bacnet-scroll">
            <table className="tv-bacnet-table">
              <thead>
                <tr>
                  <th aria-label="select" />
                  <th>{t('discover.pointName')}</th>
                  <th>{t('bacnet.device.tagId')}</th>
                  <th>{t('discover.type')}</th>
                  <th>{t('discover.address')}</th>
                  <th>{t('discover.value')}</th>
                  <th>{t('discover.status')}</th>
                </tr>
              </thead>
              <tbody>
                {rows.map((r) => (
                  <tr key={r.key} className={chosen.has(r.key) ? 'selected' : ''} data-testid="bacnet-point-row" onClick={() => toggle(r.key)}>
                    <td>
                      <input type="checkbox" checked={chosen.has(r.key)} readOnly aria-label={r.key} />
                    </td>
                    <td>{r.name}</td>
                    <td>{r.key}</td>
                    <td>{r.type}</td>
                    <td>{r.address}</td>
                    <td>{r.value}</td>
                    <td>OK</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        )}
      </section>
      <div
        className="tv-bacnet-split"
        role="separator"
        aria-orientation="horizontal"
        aria-label={t('bacnet.device.split')}
        aria-valuenow={Math.round(split * 100)}
        onPointerDown={(e) => {
          dragging.current = true;
          e.currentTarget.setPointerCapture(e.pointerId);
        }}
        onPointerMove={(e) => {
          const box = body.current?.getBoundingClientRect();
          if (dragging.current && box) setSplit(splitAt(e.clientY - box.top, box.height));
        }}
        onPointerUp={() => (dragging.current = false)}
      />
      <section className="tv-bacnet-panel grow" data-testid="bacnet-tags-panel">
        <div className="tv-bacnet-panel-head">
          <b>
            {t('bacnet.device.tags')} ({tags.length})
          </b>
          <button type="button" className="tv-btn" onClick={props.onReload}>
            <RefreshCw size={14} /> {t('bacnet.device.refresh')}
          </button>
        </div>
        {tags.length === 0 ? (
          <div className="tv-bacnet-empty">
            <b>{t('bacnet.device.tagsEmpty')}</b>
            <div>{t('bacnet.device.tagsEmptyHint')}</div>
          </div>
        ) : (
          <div className="tv-tags-table">
            <div className="tv-tags-tr tv-tags-head" role="row">
              {head('name', t('discover.pointName'))}
              {head('key', t('bacnet.device.tagId'))}
              {head('type', t('discover.type'))}
              {head('address', t('discover.address'))}
              {head('value', t('discover.value'))}
              {head('status', t('discover.status'))}
              {props.isEditMode && <div className="tv-tags-th tv-tags-col-box" />}
            </div>
            <VirtualRows
              count={tags.length}
              rowHeight={kRowHeight}
              rowKey={(i) => tags[i]!.key}
              testId="bacnet-tag-rows"
              renderRow={(i) => {
                const row = tags[i]!;
                return (
                  <div
                    className="tv-tags-tr"
                    role="row"
                    data-key={row.key}
                    onContextMenu={(e) => {
                      if (!props.isEditMode) return;
                      e.preventDefault();
                      setMenu({ key: row.key, x: e.clientX, y: e.clientY });
                    }}
                  >
                    <div className="tv-tags-td tv-tags-col-name">{row.name}</div>
                    <div className="tv-tags-td tv-tags-col-key">{row.key}</div>
                    <div className="tv-tags-td tv-tags-col-type">{row.type}</div>
                    <div className="tv-tags-td tv-tags-col-address">{row.address}</div>
                    <div className="tv-tags-td tv-tags-col-value">{valueOf(row)}</div>
                    <div className="tv-tags-td tv-tags-col-status">{row.status}</div>
                    {props.isEditMode && (
                      <div className="tv-tags-td tv-tags-col-box">
                        <button type="button" className="tv-bacnet-icon danger" aria-label={t('bacnet.device.deleteTag')} title={t('bacnet.device.deleteTag')} onClick={() => removeTag(row.key)}>
                          <Trash2 size={13} />
                        </button>
                      </div>
                    )}
                  </div>
                );
              }}
            />
          </div>
        )}
      </section>
      {menu && (
        <div className="tv-bacnet-menu" style={{ left: menu.x, top: menu.y }} role="menu" onPointerDown={(e) => e.stopPropagation()}>
          <button
            type="button"
            role="menuitem"
            onClick={() => {
              const key = menu.key;
              setMenu(null);
              removeTag(key);
            }}
          >
            {t('bacnet.device.deleteTag')}
          </button>
        </div>
      )}
      <BacnetObjectDownload
        isOpen={downloading}
        onClose={() => setDownloading(false)}
        targetDevice={{ deviceId: device.id, networkNumber: device.networkNumber, config: device.record }}
        onComplete={onPoints}
      />
    </div>
  );
}
