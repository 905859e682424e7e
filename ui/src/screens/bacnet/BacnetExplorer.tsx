// "BACnet 네트워크 디바이스 탐색": a Who-Is scan through one adapter, its devices as they answer,
// and the registration of the chosen ones. The settings dialog and the tag manager each keep one
// copy; it stays mounted while its owner lives, so the inputs outlast a close.
import { CheckSquare, CircleStop, HelpCircle, Search, Square, Trash2, X } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';

import { bacnetApi, type BacnetDevice } from '../../api/bacnet';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { useDragOffset } from '../../kit/useDragOffset';
import { useDialogs } from '../../notifications/AlertProvider';
import { isSuccess } from '../../platform/http';
import { WindowEvent, dispatchWindowEvent, type ToastDetail } from '../../platform/windowEvents';
import { text } from '../../settings/comm/commState';
import { fill } from '../../settings/comm/messages';
import {
  adapterChoices,
  kAllNetworks,
  kAnyLocalIp,
  kDefaultHigh,
  kDefaultLow,
  kMaxInstance,
  kStatusEveryMs,
  scanAdapter,
  whoIsBody,
  type BacnetProtocol,
} from './rules/explorer';
import { networkAndMac } from '../../settings/comm/bacnet/registration';
import { onTopOverlay } from './topOverlay';
import type { BacnetExplorerProps } from '../../settings/comm/bacnet/parts';
import './bacnet.css';


function toast(type: ToastDetail['type'], message: string, detail: string): void {
  dispatchWindowEvent(WindowEvent.ShowToast, { type, message, detail } satisfies ToastDetail);
}

const deviceKey = (d: BacnetDevice) => text(d.instanceId);

export function BacnetExplorer(props: BacnetExplorerProps) {
  const { t } = useI18n();
  const { showConfirm } = useDialogs();
  const api = useMemo(() => props.api ?? bacnetApi(), [props.api]);
  const protocol: BacnetProtocol = props.commType === 'bacnet_mstp' ? 'bacnet_mstp' : 'bacnet_ip';
  const quiet = props.variant === 'tagManager';
  const choices = adapterChoices(protocol, props.bacnetIpConfig, props.bacnetMstpConfig);

  // Kept while the owner lives.
  const [low, setLow] = useState(kDefaultLow);
  const [high, setHigh] = useState(kDefaultHigh);
  const [network, setNetwork] = useState(kAllNetworks);
  const [adapterIndex, setAdapterIndex] = useState(0);
  // Cleared on every close.
  const [devices, setDevices] = useState<BacnetDevice[]>([]);
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set());
  const [running, setRunning] = useState(false);
  const [help, setHelp] = useState(false);
  // Replies of a scan this window no longer follows (stopped, closed, started anew) are dropped.
  const scan = useRef(0);
  const drag = useDragOffset();
  const panel = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (props.open) return;
    scan.current++;
    setRunning(false);
    setDevices([]);
    setSelected(new Set());
    setHelp(false);
    drag.setOffset({ x: 0, y: 0 });
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [props.open]);

  useEffect(() => {
    if (!running) return;
    const mine = scan.current;
    let warned = false;
    const timer = window.setInterval(async () => {
      try {
        const reply = await api.whoIsStatus();
        if (scan.current !== mine || !isSuccess(reply)) return;
        const found = Array.isArray(reply.devices) ? reply.devices : [];
        setDevices(found);
        if (reply.isRunning === false && !warned) {
          warned = true;
          scan.current++;
          setRunning(false);
          if (quiet) return;
          if (found.length > 0) toast('success', fill(t('bacnet.toast.done'), { n: found.length }), t('bacnet.toast.doneDetail'));
          else toast('error', t('bacnet.toast.none'), t('bacnet.toast.noneDetail'));
        }
      } catch {
        // the next poll asks again
      }
    }, kStatusEveryMs);
    return () => window.clearInterval(timer);
  }, [running, api, quiet, t]);

  const start = async () => {
    if (running) return;
    const adapter = scanAdapter(protocol, choices, adapterIndex, props.bacnetIpConfig);
    const localIp = quiet ? kAnyLocalIp : text(adapter?.localIp) || kAnyLocalIp;
    const mine = ++scan.current;
    if (!quiet) {
      setDevices([]);
      toast('info', t('bacnet.toast.start'), t('bacnet.toast.startDetail'));
    }
    setSelected(new Set());
    setRunning(true);
    try {
      const reply = await api.startWhoIs(whoIsBody(protocol, { low, high, network }, adapter, localIp));
      if (!isSuccess(reply) && scan.current === mine) setRunning(false);
    } catch {
      if (scan.current === mine) setRunning(false);
    }
  };

  const stop = () => {
    scan.current++;
    setRunning(false);
    if (!quiet) toast('warning', t('bacnet.toast.stopped'), t('bacnet.toast.stoppedDetail'));
    api.stopWhoIs().catch(() => undefined);
  };

  const toggle = (key: string) =>
    setSelected((s) => {
      const next = new Set(s);
      if (!next.delete(key)) next.add(key);
      return next;
    });

  const deleteAdapter = () => {
    const record = choices[adapterIndex]?.record ?? choices[0]?.record;
    if (!record || !props.onDeleteAdapter) return;
    const isMstp = protocol === 'bacnet_mstp';
    const address = isMstp ? text(record.routerIp) : text(record.ip);
    const id = text(record.deviceId) || text(record.networkId) || text(record.routerIp) || `${text(record.ip)}:${text(record.port)}`;
    showConfirm({
      message: fill(t('bacnet.explorer.deleteAdapterAsk'), { address }),
      type: 'danger',
      onConfirm: () => {
        setAdapterIndex(0);
        void props.onDeleteAdapter?.(id, isMstp);
      },
    });
  };

  if (!props.open) return null;

  const escape = () => {
    if (onTopOverlay(panel.current)) props.onClose();
  };
  const onEnter = (event: React.KeyboardEvent) => {
    if (event.key === 'Enter' && !running) {
      event.preventDefault();
      void start();
    }
  };
  const chosen = devices.filter((d) => selected.has(deviceKey(d)));

  return (
    <Modal width={920} onEscape={escape} testId="bacnet-explorer" panelStyle={{ padding: 0, transform: drag.transform }}>
      <div className="tv-bacnet-explorer" ref={panel}>
        <div className="tv-bacnet-head" {...drag.handlers}>
          <span className="tv-dialog-title">{t('bacnet.explorer.title')}</span>
          <button type="button" className="tv-bacnet-icon" title={t('bacnet.explorer.help')} aria-label={t('bacnet.explorer.help')} onClick={() => setHelp(!help)}>
            <HelpCircle size={16} />
          </button>
          <button type="button" className="tv-bacnet-icon" aria-label={t('bacnet.explorer.close')} onClick={props.onClose}>
            <X size={16} />
          </button>
        </div>
        {help && (
          <div className="tv-bacnet-help" role="note" data-testid="bacnet-help">
            <b>{t('bacnet.explorer.rangeHelpTitle')}</b>
            <p>{t('bacnet.explorer.rangeHelp1')}</p>
            <p>{t('bacnet.explorer.rangeHelp2')}</p>
          </div>
        )}
        <div className="tv-bacnet-body">
          <div className="tv-bacnet-list">
            <table className="tv-bacnet-table">
              <thead>
                <tr>
                  <th aria-label="select" />
                  <th>{t('bacnet.explorer.instanceId')}</th>
                  <th>{t('bacnet.explorer.networkNumber')}</th>
                  <th>{t('bacnet.explorer.macAddress')}</th>
                </tr>
              </thead>
              <tbody>
                {devices.map((d) => {
                  const key = deviceKey(d);
                  const on = selected.has(key);
                  const { networkNumber, macAddress } = networkAndMac(d);
                  return (
                    <tr key={key} className={on ? 'selected' : ''} title={t('bacnet.explorer.toggleRow')} data-testid="bacnet-device-row" onClick={() => toggle(key)}>
                      <td>{on ? <CheckSquare size={15} /> : <Square size={15} />}</td>
                      <td>{key}</td>
                      <td>{networkNumber}</td>
                      <td>{macAddress}</td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
            {devices.length === 0 && (
              <div className="tv-bacnet-empty">
                <b>{t('bacnet.explorer.empty')}</b>
                <div>{t(quiet ? 'bacnet.explorer.emptyHintTags' : 'bacnet.explorer.emptyHintSettings')}</div>
              </div>
            )}
          </div>
          <div className="tv-bacnet-options">
            <h4>
              {t('bacnet.explorer.options')} {t(protocol === 'bacnet_mstp' ? 'bacnet.explorer.optionsMstp' : 'bacnet.explorer.optionsIp')}
            </h4>
            {choices.length > 0 && (
              <label>
                {t('bacnet.explorer.adapter')}
                <span className="tv-bacnet-row">
                  <select value={Math.min(adapterIndex, choices.length - 1)} onChange={(e) => setAdapterIndex(Number(e.target.value))}>
                    {choices.map((c, i) => (
                      <option key={c.label} value={i}>
                        {c.label}
                      </option>
                    ))}
                  </select>
                  {quiet && props.onDeleteAdapter && (
                    <button type="button" className="tv-btn" onClick={deleteAdapter}>
                      <Trash2 size={14} /> {t('bacnet.explorer.deleteAdapter')}
                    </button>
                  )}
                </span>
              </label>
            )}
            <label>
              {t('bacnet.explorer.network')}
              <input name="network" value={network} placeholder={t('bacnet.explorer.networkPlaceholder')} onChange={(e) => setNetwork(e.target.value)} onKeyDown={onEnter} />
              <small>{t('bacnet.explorer.networkLegend')}</small>
            </label>
            <label>
              <span>
                {t('bacnet.explorer.low')} <small>{t('bacnet.explorer.lowHint')}</small>
              </span>
              <input name="low" type="number" min={0} max={kMaxInstance} value={low} placeholder={t('bacnet.explorer.rangePlaceholder')} onChange={(e) => setLow(e.target.value)} onKeyDown={onEnter} />
            </label>
            <label>
              <span>
                {t('bacnet.explorer.high')} <small>{t('bacnet.explorer.highHint')}</small>
              </span>
              <input name="high" type="number" min={0} max={kMaxInstance} value={high} placeholder={t('bacnet.explorer.rangePlaceholder')} onChange={(e) => setHigh(e.target.value)} onKeyDown={onEnter} />
            </label>
            {running ? (
              <button type="button" className="tv-btn tv-bacnet-run stop" onClick={stop}>
                <CircleStop size={14} />
                {t('bacnet.explorer.stop')}
              </button>
            ) : (
              <button type="button" className="tv-btn tv-btn-primary tv-bacnet-run" onClick={() => void start()}>
                <Search size={14} />
                {t('bacnet.explorer.run')}
              </button>
            )}
          </div>
        </div>
        <div className="tv-bacnet-foot">
          <span className="count">{fill(t('bacnet.explorer.selected'), { n: chosen.length })}</span>
          <button type="button" className="tv-btn" onClick={props.onClose}>
            {t('bacnet.explorer.close')}
          </button>
          <button type="button" className="tv-btn tv-btn-primary" disabled={chosen.length === 0} onClick={() => props.onRegister(chosen)}>
            {t('bacnet.explorer.register')}
          </button>
        </div>
      </div>
    </Modal>
  );
}
