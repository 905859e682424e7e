// "백넷 오브젝트 다운로드": one device's object scan with its progress and a timed event log. The
// points reach the owner only when the scan is done and the window is closed.
import { X } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';

import { bacnetApi, type BacnetApi, type ScannedPoint } from '../../api/bacnet';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { HttpError, isSuccess } from '../../platform/http';
import { text, type CommRecord } from '../../settings/comm/commState';
import { kAnyLocalIp, kLocalPort } from './rules/explorer';
import { downloadLines, logLine } from '../../settings/comm/bacnet/points';
import { onTopOverlay } from './topOverlay';
import './bacnet.css';

export interface DownloadTarget {
  deviceId: string;
  networkNumber: string;
  config: CommRecord;
}

export interface BacnetObjectDownloadProps {
  isOpen: boolean;
  onClose: () => void;
  targetDevice: DownloadTarget | null;
  onComplete: (points: ScannedPoint[]) => void;
  api?: BacnetApi;
  now?: () => Date;
}

export type DownloadState = 'idle' | 'scanning' | 'done' | 'error';

// A new window for every opening: nothing of the last scan is left.
export function BacnetObjectDownload(props: BacnetObjectDownloadProps) {
  if (!props.isOpen || !props.targetDevice) return null;
  return <DownloadWindow {...props} targetDevice={props.targetDevice} />;
}

function failureText(error: unknown): string {
  if (error instanceof HttpError) {
    const body = error.body as { message?: unknown } | null;
    return body && typeof body === 'object' && typeof body.message === 'string' && body.message !== '' ? body.message : `Server error (${error.httpStatus})`;
  }
  return error instanceof Error ? error.message : String(error);
}

function integer(value: unknown): number {
  const n = Number.parseInt(text(value), 10);
  return Number.isFinite(n) ? n : 0;
}

function DownloadWindow(props: BacnetObjectDownloadProps & { targetDevice: DownloadTarget }) {
  const { t } = useI18n();
  const api = useMemo(() => props.api ?? bacnetApi(), [props.api]);
  const now = props.now ?? (() => new Date());
  const [state, setState] = useState<DownloadState>('idle');
  const [progress, setProgress] = useState(0);
  const [log, setLog] = useState<string[]>([]);
  const [failure, setFailure] = useState('');
  const [points, setPoints] = useState<ScannedPoint[]>([]);
  const run = useRef(0);
  const controller = useRef<AbortController | null>(null);
  const panel = useRef<HTMLDivElement>(null);
  const add = (...lines: string[]) => setLog((l) => [...l, ...lines.map((line) => logLine(now(), line))]);

  const start = async () => {
    const mine = ++run.current;
    const abort = new AbortController();
    controller.current = abort;
    const { deviceId, networkNumber, config } = props.targetDevice;
    const address = text(config.ip);
    setState('scanning');
    setFailure('');
    setPoints([]);
    setProgress(0);
    setLog([]);
    add('Connecting to device...');
    setProgress(10);
    add(`Scanning device ${deviceId} at ${address}...`);
    try {
      const body = {
        deviceId: integer(deviceId),
        ip: address,
        networkNumber: integer(networkNumber),
        macAddress: text(config.macAddress),
        config,
        localIp: kAnyLocalIp,
        localPort: kLocalPort,
      };
      const reply = await api.scanDevice(body, abort.signal);
      if (run.current !== mine) return;
      setProgress(30);
      add('Reading object list from device...');
      if (!isSuccess(reply)) throw new Error(text(reply?.message) || 'Device scan failed');
      const found = Array.isArray(reply.points) ? reply.points : [];
      add(...downloadLines(found), `Download completed. Total: ${found.length} points.`);
      setPoints(found);
      setProgress(100);
      setState('done');
    } catch (error) {
      // A cancelled scan has said so already.
      if (run.current !== mine) return;
      const message = failureText(error);
      setFailure(message);
      add(`[Error] ${message}`);
      setState('error');
    }
  };

  const abortRunning = () => {
    run.current++;
    controller.current?.abort();
    controller.current = null;
  };

  const cancel = () => {
    abortRunning();
    add('Scan canceled.');
    setState('idle');
  };

  const close = () => {
    if (state === 'scanning') abortRunning();
    if (state === 'done') props.onComplete(points);
    props.onClose();
  };

  // Opening starts a scan; leaving the window ends the one that runs.
  const started = useRef(false);
  useEffect(() => {
    if (!started.current) {
      started.current = true;
      void start();
    }
    return () => controller.current?.abort();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const escape = () => {
    if (onTopOverlay(panel.current)) close();
  };

  return (
    <Modal width={640} onEscape={escape} testId="bacnet-download">
      <div className="tv-bacnet-download" ref={panel} data-state={state}>
        <div className="tv-bacnet-head">
          <span className="tv-dialog-title">{t('bacnet.download.title')}</span>
          <button type="button" className="tv-bacnet-icon" aria-label={t('bacnet.download.close')} onClick={close}>
            <X size={16} />
          </button>
        </div>
        <div className="tv-bacnet-progress" role="progressbar" aria-valuenow={progress} aria-valuemin={0} aria-valuemax={100}>
          <div className="bar" style={{ width: `${progress}%` }} />
          {progress > 5 && <span>{progress}%</span>}
        </div>
        {failure !== '' && (
          <div className="tv-bacnet-failure" role="alert">
            {failure}
          </div>
        )}
        <div className="tv-bacnet-log-title">{t('bacnet.download.log')}</div>
        <pre className="tv-bacnet-log" data-testid="bacnet-download-log">
          {log.join('\n')}
        </pre>
        <div className="tv-dialog-buttons">
          {(state === 'idle' || state === 'error') && (
            <button type="button" className="tv-btn tv-btn-primary" onClick={() => void start()}>
              {t('bacnet.download.start')}
            </button>
          )}
          {state === 'scanning' && (
            <button type="button" className="tv-btn" onClick={cancel}>
              {t('bacnet.download.cancel')}
            </button>
          )}
          {state === 'done' && (
            <button type="button" className="tv-btn tv-btn-primary" onClick={close}>
              {t('bacnet.download.done')}
            </button>
          )}
        </div>
      </div>
    </Modal>
  );
}
