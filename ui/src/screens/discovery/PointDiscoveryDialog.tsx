// The discovery dialog: finds the points a Modbus device answers for in the chosen ranges, or
// the points a REST source lists, and registers the chosen ones as tags of that endpoint.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';

import { commApi } from '../../api/comm';
import { configsApi } from '../../api/configs';
import { discoveryApi, type DiscoveryApi } from '../../api/discovery';
import { tagsApi, type TagsApi } from '../../api/tags';
import { fillText } from '../../canvas/runtime/controlTexts';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { showMessage } from '../../notifications/messages';
import { isDesktop as platformIsDesktop } from '../../platform/desktop';
import { isSuccess } from '../../platform/http';
import { readLocal, readSession, writeLocal, writeSession } from '../../platform/storage';
import { WindowEvent, dispatchWindowEvent, type ToastDetail } from '../../platform/windowEvents';
import { DiscoveryResults } from './DiscoveryResults';
import { RangeEditor, type RangeState } from './RangeEditor';
import { matchesSearch, rowKind, sortRows, stepHit, withFloatReadings, restParam, type FoundPoint, type SearchField } from './rules/points';
import { outcomeToast } from './rules/messages';
import { buildRanges, defaultAddressTable, defaultFcTable, kPointKinds, missingRangeText, nodeSearchKinds } from './rules/ranges';
import { endpointRows, isRegistered, registeredTags, registrationPlan, type Endpoint, type RegisteredTag } from './rules/registered';
import { chosenRecord, networkEndpoint, searchNetwork, searchRest, searchSerial, type EngineRule, type SearchDeps, type SearchOutcome } from './rules/search';
import './discovery.css';

export interface DiscoveryTreeNode {
  id: string;
  role: string;
  kind?: string;
  labelKey?: string;
  name?: string;
}

export interface PointDiscoveryDialogProps {
  isOpen: boolean;
  onClose: () => void;
  selectedDevice: DiscoveryTreeNode | null;
  enabledCommType: string | null;
  isConnected: boolean;
  onTagsAdded?: () => void;
  rtuConfig?: unknown;
  isEditMode: boolean;
  // The window's rule for the native engine once a serial search is over.
  engineRule?: () => EngineRule;
  api?: { tags?: TagsApi; discovery?: DiscoveryApi; readConfigs?: (timeoutMs?: number) => Promise<Record<string, unknown>> };
  isDesktop?: boolean;
  sleep?: (ms: number) => Promise<void>;
}

export const kPortIndexKey = 'discover_port_index';
export const kCachePrefix = 'scada_discover_cache_';
const kEnterSearchDelayMs = 50;

export function cacheKey(nodeName: string | undefined, kind: string | undefined): string {
  return `${kCachePrefix}${nodeName || 'unknown'}_${kind || 'none'}`;
}

function toast(type: ToastDetail['type'], message: string, detail?: string): void {
  dispatchWindowEvent(WindowEvent.ShowToast, { type, message, detail } satisfies ToastDetail);
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function readCache(key: string): FoundPoint[] {
  try {
    const list = JSON.parse(readSession(key) ?? '[]') as unknown;
    return Array.isArray(list) ? (list as FoundPoint[]) : [];
  } catch {
    return [];
  }
}

function storedPortIndex(): number {
  const n = Number.parseInt(readLocal(kPortIndexKey) ?? '0', 10);
  return Number.isFinite(n) && n >= 0 ? n : 0;
}

function text(value: unknown): string {
  return value === undefined || value === null ? '' : String(value);
}

export function PointDiscoveryDialog(props: PointDiscoveryDialogProps) {
  return props.isOpen ? <Discovery {...props} /> : null;
}

function Discovery(props: PointDiscoveryDialogProps) {
  const { t } = useI18n();
  const commType = props.enabledCommType;
  const serial = commType === 'rtu';
  const rest = commType === 'restapi';
  const node = props.selectedDevice;
  const nodeName = node ? (node.labelKey ? t(node.labelKey) : node.name) : undefined;
  const kinds = useMemo(() => nodeSearchKinds(node, serial), [node, serial]);
  const desktop = props.isDesktop ?? platformIsDesktop;
  const tags = useMemo(() => props.api?.tags ?? tagsApi(), [props.api]);
  const discovery = useMemo(() => props.api?.discovery ?? discoveryApi(), [props.api]);
  const readConfigs = useMemo(
    () =>
      props.api?.readConfigs ??
      (async (timeoutMs?: number) => ((await configsApi().read(timeoutMs ? { timeoutMs } : {}))?.data ?? {}) as Record<string, unknown>),
    [props.api],
  );
  const cache = cacheKey(nodeName, node?.kind);

  const [ranges, setRanges] = useState<RangeState>(() => ({
    fcMode: false,
    sixDigit: false,
    address: defaultAddressTable(),
    fc: defaultFcTable(),
    enabled: new Set(kinds),
  }));
  const rangesRef = useRef(ranges);
  rangesRef.current = ranges;
  const [rows, setRows] = useState<FoundPoint[]>(() => readCache(cache));
  const [searched, setSearched] = useState(false);
  const [running, setRunning] = useState(false);
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set());
  const [registered, setRegistered] = useState<RegisteredTag[]>([]);
  const [configs, setConfigs] = useState<Record<string, unknown> | null>(null);
  const [portIndex, setPortIndex] = useState(storedPortIndex);
  const [shownKinds, setShownKinds] = useState<ReadonlySet<string>>(new Set(kPointKinds));
  const [descending, setDescending] = useState(false);
  const [hints, setHints] = useState(false);
  const [field, setField] = useState<SearchField>('all');
  const [query, setQuery] = useState('');
  const [hit, setHit] = useState(-1);
  const searchBox = useRef<HTMLInputElement>(null);

  const loadRegistered = useCallback(async () => {
    try {
      const list = registeredTags(await tags.list(Date.now()));
      setRegistered(list);
      return list;
    } catch {
      return null;
    }
  }, [tags]);

  useEffect(() => {
    void loadRegistered();
    readConfigs()
      .then((c) => setConfigs(c))
      .catch(() => setConfigs({}));
  }, [loadRegistered, readConfigs]);

  // Ctrl/Cmd+F belongs to the result search while the dialog is open.
  useLayoutEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.key.toLowerCase() !== 'f') return;
      event.preventDefault();
      event.stopPropagation();
      searchBox.current?.focus();
      searchBox.current?.select();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);

  const records = serial ? props.rtuConfig : configs?.tcpConfig;
  const recordList = Array.isArray(records) ? (records as Array<Record<string, unknown>>) : [];
  const record = chosenRecord(records, portIndex);
  const endpoint: Endpoint | null = rest
    ? null
    : serial
      ? { id: text(record?.port), keyPort: text(record?.port), commPort: text(record?.port) }
      : networkEndpoint(record);
  const restRecord = chosenRecord(configs?.restapiConfig, 0);

  const registeredKeys = useMemo(
    () => new Set(rows.filter((r) => isRegistered(r, registered, endpoint, rest)).map((r) => r.key)),
    // The endpoint is rebuilt on every render; its texts are what counts.
    [rows, registered, endpoint?.id, endpoint?.keyPort, endpoint?.commPort, rest],
  );
  const visible = useMemo(
    () => sortRows(withFloatReadings(rows, rest), descending).filter((r) => shownKinds.has(rowKind(r)) || !(kPointKinds as readonly string[]).includes(rowKind(r))),
    [rows, rest, descending, shownKinds],
  );
  const hitKeys = useMemo(() => visible.filter((r) => matchesSearch(r, field, query)).map((r) => r.key), [visible, field, query]);
  const currentHit = hit >= 0 && hit < hitKeys.length ? hitKeys[hit]! : null;

  const virtualNode = node?.role === 'virtual';
  const disabled = running || (!virtualNode && (!props.isConnected || !commType));

  const searchDeps: SearchDeps = {
    isDesktop: desktop,
    discover: (body, timeoutMs) => discovery.discover(body, { timeoutMs }),
    discoverSerial: (params) => discovery.discoverSerial(params),
    readConfigs: (timeoutMs) => readConfigs(timeoutMs),
    stopEngine: () => commApi().stopNative(),
    startEngine: () => commApi().startNative(),
    engineRule: props.engineRule ?? (() => (props.isEditMode ? 'stop' : 'none')),
    sleep: props.sleep ?? ((ms) => new Promise((resolve) => window.setTimeout(resolve, ms))),
  };

  const report = (outcome: SearchOutcome, requested: ReturnType<typeof buildRanges>): FoundPoint[] => {
    const message = outcomeToast(outcome, requested, rest ? 'rest' : serial ? 'serial' : 'network', t);
    if (message) toast(message.type, message.title, message.detail);
    if (outcome.kind !== 'done') return [];
    return rest ? outcome.rows : endpointRows(outcome.rows, registered, outcome.endpoint);
  };

  const runningRef = useRef(false);
  const search = async () => {
    if (runningRef.current || disabled) return;
    const setup = { ...rangesRef.current, kinds, serial };
    if (!rest && missingRangeText(setup)) {
      showMessage(t('pointDiscovery.needRange'));
      return;
    }
    runningRef.current = true;
    setRunning(true);
    setRows([]);
    setSelected(new Set());
    setHit(-1);
    setSearched(true);
    try {
      const requested = rest ? [] : buildRanges(setup);
      const outcome = rest
        ? await searchRest(node?.kind, searchDeps)
        : serial
          ? await searchSerial(requested, props.rtuConfig, portIndex, searchDeps)
          : await searchNetwork(requested, commType ?? 'tcp', portIndex, searchDeps);
      const found = report(outcome, requested);
      setRows(found);
      writeSession(cache, JSON.stringify(found));
    } finally {
      runningRef.current = false;
      setRunning(false);
    }
  };
  const searchSoon = () => window.setTimeout(() => void search(), kEnterSearchDelayMs);
  const searchRef = useRef(searchSoon);
  searchRef.current = searchSoon;

  const press = (row: FoundPoint): boolean => {
    if (!props.isEditMode) {
      toast('warning', t('pointDiscovery.monitoring.title'), t('pointDiscovery.monitoring.text'));
      return false;
    }
    if (registeredKeys.has(row.key)) {
      toast('warning', t('pointDiscovery.taken.title'), t('pointDiscovery.taken.text'));
      return false;
    }
    return true;
  };
  const setSelection = (keys: readonly string[], on: boolean) =>
    setSelected((s) => {
      const next = new Set(s);
      for (const k of keys) if (on) next.add(k);
      else next.delete(k);
      return next;
    });
  const selectable = visible.filter((r) => !registeredKeys.has(r.key));
  const allSelected = selectable.length > 0 && selectable.every((r) => selected.has(r.key));

  const register = async () => {
    const chosen = rows.filter((r) => selected.has(r.key) && !registeredKeys.has(r.key));
    if (chosen.length === 0) {
      toast('warning', t('pointDiscovery.noSelection.title'), t('pointDiscovery.noSelection.text'));
      return;
    }
    try {
      const list = (await loadRegistered()) ?? registered;
      const commPort = rest ? '' : (endpoint?.commPort ?? '');
      const plan = registrationPlan(chosen, list, commPort);
      if (plan.tags.length === 0) {
        showMessage(t('pointDiscovery.allTaken'));
        return;
      }
      const reply = await tags.upsert(plan.tags);
      if (!isSuccess(reply)) {
        toast('error', t('pointDiscovery.saveFailed'), text(reply?.message));
        return;
      }
      props.onTagsAdded?.();
      if (plan.skipped.length > 0)
        showMessage(fillText(t('pointDiscovery.partialAdd'), { skipped: plan.skipped.length, added: plan.tags.length }));
      else toast('success', t('pointDiscovery.added.title'), fillText(t('pointDiscovery.added.text'), { count: plan.tags.length }));
      props.onClose();
    } catch (error) {
      toast('error', t('pointDiscovery.saveError.title'), fillText(t('pointDiscovery.saveError.text'), { message: errorText(error) }));
    }
  };

  const onSearchKey = (event: React.KeyboardEvent) => {
    if (event.key === 'Enter' || event.key === 'ArrowDown') {
      event.preventDefault();
      setHit((h) => stepHit(h, hitKeys.length, 1));
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      setHit((h) => stepHit(h, hitKeys.length, -1));
    }
  };

  const title = t('pointDiscovery.title') + (node && node.role !== 'real' && nodeName ? ` - ${nodeName}` : '');
  const portLabel = (r: Record<string, unknown>) =>
    serial ? `${text(r.port)} (${text(r.baudRate) || '9600'}bps, ID:${text(r.slaveId) || '1'})` : `TCP: ${text(r.ip)} (Port:${text(r.port)} | ID:${text(r.slaveId) || '1'})`;
  const filterKinds = ['AI', 'AO', 'BI', 'BO', 'AD', 'BD'];
  const filterLabel = (k: string) => t(rest && (k === 'AD' || k === 'BD') ? `pointDiscovery.filter.rest${k}` : `pointDiscovery.filter.${k}`);
  const empty = disabled && !running ? (
    t('pointDiscovery.empty.disabled')
  ) : running ? (
    t('pointDiscovery.empty.running')
  ) : (
    <>
      <div>{t('pointDiscovery.empty.idle')}</div>
      {searched && (
        <div className="tv-disc-nothing-hint">
          <b>{t('pointDiscovery.empty.hintTitle')}</b>
          <div>{t('pointDiscovery.empty.hintText')}</div>
        </div>
      )}
    </>
  );

  return (
    <Modal width={1080} testId="point-discovery" onEscape={props.onClose} panelStyle={{ height: '84vh', display: 'flex', flexDirection: 'column' }}>
      <div className="tv-dialog-title tv-disc-title">{title}</div>
      <div className="tv-disc-body">
        <div className="tv-disc-side">
          {rest ? (
            <div className="tv-disc-rest" data-testid="discovery-rest">
              <label>{t('pointDiscovery.serverUrl')}</label>
              <input readOnly value={configs === null ? t('pointDiscovery.loading') : text(restRecord?.endpointUrl) || t('pointDiscovery.noSetting')} />
              <label>{t('pointDiscovery.getParam')}</label>
              <input
                readOnly
                value={configs === null ? t('pointDiscovery.loading') : restRecord ? restParam(text(restRecord.param) || undefined, node?.kind) : t('pointDiscovery.noSetting')}
              />
            </div>
          ) : (
            <RangeEditor kinds={kinds} state={ranges} onChange={setRanges} onEnter={() => searchRef.current()} />
          )}
          {!rest && recordList.length > 1 && (
            <label className="tv-disc-port">
              {t('pointDiscovery.portChoice')}
              <select
                value={Math.min(portIndex, recordList.length - 1)}
                onChange={(e) => {
                  const index = Number(e.target.value);
                  setPortIndex(index);
                  writeLocal(kPortIndexKey, String(index));
                }}
              >
                {recordList.map((r, i) => (
                  <option key={i} value={i}>
                    {portLabel(r)}
                  </option>
                ))}
              </select>
            </label>
          )}
          <button type="button" className="primary tv-disc-search" disabled={disabled} onClick={() => void search()}>
            {running ? t('pointDiscovery.searching') : t('pointDiscovery.search')}
          </button>
        </div>
        <div className="tv-disc-main">
          <div className="tv-disc-toolbar">
            {filterKinds.map((k) => (
              <label key={k}>
                <input
                  type="checkbox"
                  checked={shownKinds.has(k)}
                  onChange={() =>
                    setShownKinds((s) => {
                      const next = new Set(s);
                      if (next.has(k)) next.delete(k);
                      else next.add(k);
                      return next;
                    })
                  }
                />
                {filterLabel(k)}
              </label>
            ))}
            <select aria-label="order" value={descending ? 'desc' : 'asc'} onChange={(e) => setDescending(e.target.value === 'desc')}>
              <option value="asc">{t('pointDiscovery.ascending')}</option>
              <option value="desc">{t('pointDiscovery.descending')}</option>
            </select>
            <button type="button" className={hints ? 'active' : ''} aria-pressed={hints} onClick={() => setHints((h) => !h)}>
              {t('pointDiscovery.aiHints')}
            </button>
          </div>
          <div className="tv-disc-find">
            <select aria-label="field" value={field} onChange={(e) => (setField(e.target.value as SearchField), setHit(-1))}>
              {(['all', 'name', 'address', 'value'] as const).map((f) => (
                <option key={f} value={f}>
                  {t(`pointDiscovery.field.${f}`)}
                </option>
              ))}
            </select>
            <input
              ref={searchBox}
              data-testid="discovery-search"
              placeholder={t('pointDiscovery.searchPlaceholder')}
              value={query}
              onChange={(e) => (setQuery(e.target.value), setHit(-1))}
              onKeyDown={onSearchKey}
            />
            {query.trim() !== '' && (
              <span data-testid="discovery-hit">
                {currentHit ? hit + 1 : 0} / {hitKeys.length}
              </span>
            )}
          </div>
          <DiscoveryResults
            rows={visible}
            kindOf={rowKind}
            registered={registeredKeys}
            selected={selected}
            hits={new Set(hitKeys)}
            currentHit={currentHit}
            showHints={hints}
            onPress={press}
            onSet={setSelection}
            onHeader={() => setSelection(selectable.map((r) => r.key), !allSelected)}
            allSelected={allSelected}
            canSelect={props.isEditMode}
            empty={empty}
          />
        </div>
      </div>
      <div className="tv-dialog-buttons tv-disc-footer">
        <span className="tv-disc-count" data-testid="discovery-count">
          {props.isEditMode ? fillText(t('pointDiscovery.footer.selected'), { count: selected.size }) : t('pointDiscovery.footer.monitoring')}
        </span>
        <button type="button" onClick={props.onClose}>
          {t('pointDiscovery.footer.close')}
        </button>
        {props.isEditMode && (
          <button type="button" className="primary" onClick={() => void register()}>
            {t('pointDiscovery.footer.add')}
          </button>
        )}
      </div>
    </Modal>
  );
}
