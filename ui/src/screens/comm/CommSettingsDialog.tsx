// "통신 설정": the protocol tree, one page per protocol, the enable switch, confirm with its
// checks, and closing that restores what was there on opening.
import { ChevronDown, ChevronRight, X } from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';

import type { BacnetDevice } from '../../api/bacnet';
import type { PluginConfig } from '../../api/comm';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { useDialogs } from '../../notifications/AlertProvider';
import { readSession, writeSession } from '../../platform/storage';
import { WindowEvent, dispatchWindowEvent } from '../../platform/windowEvents';
import { kTestLockMs, loadPlugins, saveCommSettings, testCommEndpoints, type CommDeps } from '../../settings/comm/commActions';
import { kListOfPage, type CommRecord, type ListKey } from '../../settings/comm/commState';
import { confirmCheck, missingAdapterFields, type FieldMarks } from '../../settings/comm/confirmChecks';
import { fill } from '../../settings/comm/messages';
import { enableNameKey, hasEnableSwitch, headerKey, isPage, shownByCatalogue, toggledCommType } from '../../settings/comm/pages';
import { rememberRecent } from '../../settings/comm/recent';
import { appendRegisteredDevices, seedRecord, stripAdapterFields } from '../../settings/comm/records';
import { changedSince, takeSnapshot, type CommSnapshot } from '../../settings/comm/snapshot';
import { commStateOf, useCommStore } from '../../settings/comm/useCommStore';
import { BacnetExplorer } from '../../settings/comm/bacnet/parts';
import { settingsRegistration } from '../../settings/comm/bacnet/registration';
import { BacnetIpPage } from './BacnetIpPage';
import { Switch } from './CommFields';
import { LonworksPage } from './LonworksPage';
import { MainPage } from './MainPage';
import type { PageProps } from './pageProps';
import { PluginPage } from './PluginPage';
import { RestPage } from './RestPage';
import { RtuPage } from './RtuPage';
import { TcpPage } from './TcpPage';
import { useCommDeps } from './useCommDeps';
import './comm.css';

export const kHighlightShownKey = 'scada_comm_highlight_shown';

export interface CommSettingsDialogProps {
  open: boolean;
  onClose: () => void;
  isEditMode: boolean;
  // The rules' outside parts; the window's own by default.
  deps?: CommDeps;
}

export function CommSettingsDialog(props: CommSettingsDialogProps) {
  if (!props.open) return null;
  return <OpenDialog {...props} />;
}

function OpenDialog({ onClose, isEditMode, deps: given }: CommSettingsDialogProps) {
  const { t } = useI18n();
  const { showConfirm } = useDialogs();
  const windowDeps = useCommDeps();
  const deps = given ?? windowDeps;
  const store = useCommStore();
  const state = commStateOf(store);
  const snapshot = useRef<CommSnapshot | null>(null);
  const [marks, setMarks] = useState<FieldMarks>({});
  const [testLocked, setTestLocked] = useState(false);
  const [plugins, setPlugins] = useState<PluginConfig[]>([]);
  const [modbusOpen, setModbusOpen] = useState(true);
  const [pulse] = useState(() => state.commType === null && readSession(kHighlightShownKey) !== 'true');
  const [explorerOpen, setExplorerOpen] = useState(false);
  const lockTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  // The copy is taken before any edit can reach the store.
  if (snapshot.current === null) snapshot.current = takeSnapshot(state);

  useEffect(() => {
    if (pulse) writeSession(kHighlightShownKey, 'true');
  }, [pulse]);

  useEffect(() => {
    let live = true;
    void loadPlugins(deps).then((list) => live && setPlugins(list));
    return () => {
      live = false;
      clearTimeout(lockTimer.current);
    };
  }, [deps]);

  // An adapter never carries a device's fields, whoever changed the list.
  useEffect(() => {
    const stripped = stripAdapterFields(store.bacnetIpConfig);
    if (stripped !== store.bacnetIpConfig) store.setKey('bacnetIpConfig', stripped);
  }, [store]);

  const setList = useCallback(
    (key: ListKey, list: CommRecord[]) => store.setKey(key, key === 'bacnetIpConfig' ? stripAdapterFields(list) : list),
    [store],
  );

  const page = state.ui_commType;
  const selectPage = (id: string) => store.setKey('ui_commType', id);

  const requestClose = () => {
    const snap = snapshot.current!;
    if (!changedSince(snap, commStateOf(useCommStore.getState()))) {
      // Only looked around: the page shown last stays the saved one.
      useCommStore.getState().setKey('ui_commType', snap.ui_commType);
      onClose();
      return;
    }
    showConfirm({
      title: t('comm.discard.title'),
      message: `${t('comm.discard.lost')}\n${t('comm.discard.ask')}`,
      cancelText: t('comm.discard.back'),
      confirmText: t('comm.discard.close'),
      type: 'warning',
      onConfirm: () => {
        useCommStore.getState().replace(structuredClone(snap));
        onClose();
      },
    });
  };

  const escape = () => {
    // Another overlay above this one (the explorer among them) takes its own Escape.
    if (document.querySelectorAll('.tv-modal-backdrop').length > 1) return;
    requestClose();
  };

  // Registered devices are saved at once, so the copy that closing restores holds them too.
  const registerDevices = (devices: BacnetDevice[]) => {
    const list = useCommStore.getState().bacnetIpConfig;
    const { records, skipped } = settingsRegistration(devices, list);
    if (records.length === 0) {
      deps.showMessage(t('bacnet.reg.already'));
      return;
    }
    setList('bacnetIpConfig', [...list, ...records]);
    const snap = snapshot.current!;
    snap.bacnetIpConfig = appendRegisteredDevices(snap.bacnetIpConfig, structuredClone(records));
    dispatchWindowEvent(WindowEvent.BacnetDevicesRegistered, { newConfigs: records });
    deps.showMessage(fill(t(skipped > 0 ? 'bacnet.reg.someSkipped' : 'bacnet.reg.done'), { n: records.length }));
    setExplorerOpen(false);
  };

  const confirm = async () => {
    const current = commStateOf(useCommStore.getState());
    const check = confirmCheck(current);
    if (!check.ok) {
      if (check.marks) setMarks({ ...marks, ...check.marks });
      if (check.alert) deps.showMessage(t(check.alert));
      return;
    }
    rememberRecent(deps.storage, current);
    setMarks({});
    await saveCommSettings(deps);
    onClose();
  };

  const test = (index: number) => {
    const current = commStateOf(useCommStore.getState());
    if (current.ui_commType === 'bacnet_ip') {
      const missing = missingAdapterFields(current, index >= 0 ? index : current.bacnetIpConfig.findIndex((r) => r.isEndpoint !== true));
      if (Object.keys(missing).length > 0) {
        setMarks({ ...marks, ...missing });
        deps.showMessage(t('comm.bacnet.fillTested'));
        return;
      }
    }
    rememberRecent(deps.storage, current);
    setTestLocked(true);
    clearTimeout(lockTimer.current);
    lockTimer.current = setTimeout(() => setTestLocked(false), kTestLockMs);
    void testCommEndpoints(deps, index);
  };

  const toggleEnable = (forceOn: boolean) => {
    const next = forceOn ? page : toggledCommType(state.commType, page);
    store.setKey('commType', next);
    const key = kListOfPage[page];
    if (next === page && key && state[key].length === 0) {
      const seed = seedRecord(page);
      if (seed) store.setKey(key, [seed]);
    }
  };

  const pageProps: PageProps = { state, setList, t, marks, setMarks, testLocked, onTest: test, deps };
  const visible = (id: string) => plugins.length === 0 || shownByCatalogue(plugins, id);
  const enabled = state.commType === page;

  const item = (id: string, labelKey: string, nested = false) => (
    <button type="button" key={id} className={`${nested ? 'item' : ''}${page === id ? ' selected' : ''}`} data-page={id} onClick={() => selectPage(id)}>
      {t(labelKey)}
    </button>
  );
  const folder = (labelKey: string, open: boolean, onClick?: () => void) => (
    <button type="button" className="folder" onClick={onClick}>
      {open ? <ChevronDown size={12} /> : <ChevronRight size={12} />} {t(labelKey)}
    </button>
  );

  return (
    <Modal width={1040} onEscape={escape} testId="comm-settings-dialog" panelStyle={{ padding: 0 }}>
      <div className="tv-comm">
        <div className="tv-comm-head">
          <h2>{t(headerKey(isPage(page) ? page : 'main'))}</h2>
          <button type="button" className="tv-dialog-close" aria-label="close" onClick={requestClose}>
            <X size={16} />
          </button>
        </div>
        <div className="tv-comm-body">
          <nav className="tv-comm-tree">
            <div className="tv-comm-tree-label">{t('comm.tree.protocols')}</div>
            {item('main', 'comm.tree.main')}
            {visible('modbus') && (
              <>
                {folder('comm.tree.modbus', modbusOpen, () => setModbusOpen(!modbusOpen))}
                {modbusOpen && [item('rtu', 'comm.tree.rtu', true), item('tcp', 'comm.tree.tcp', true)]}
              </>
            )}
            {folder('comm.tree.bacnet', true)}
            {item('bacnet_ip', 'comm.tree.bacnetIp', true)}
            {visible('restapi') && (
              <>
                {folder('comm.tree.rest', true)}
                {item('restapi', 'comm.tree.httpGet', true)}
              </>
            )}
            {visible('lonworks') && (
              <>
                {folder('comm.tree.lonworks', true)}
                {item('lonworks', 'comm.tree.lonworksItem', true)}
              </>
            )}
            {item('development', 'comm.tree.development')}
            {item('plugin_manager', 'comm.tree.plugins')}
          </nav>
          <div className="tv-comm-page">
            {hasEnableSwitch(page) && (
              <>
                <div className="tv-comm-enable" data-testid="comm-enable">
                  <Switch on={enabled} onClick={() => toggleEnable(false)} className={pulse ? 'animate-toggle-highlight' : undefined} />
                  <span className="state">{enabled ? t('comm.switch.on') : t('comm.switch.off')}</span>
                  <span>{t(enabled ? 'settings.enabled' : 'settings.disabled')}</span>
                  <span className="hint">{t(enabled ? 'settings.protocolActive' : 'settings.protocolEnableHint')}</span>
                </div>
                {!enabled && (
                  <button type="button" className="tv-comm-enable-bar" onClick={() => toggleEnable(true)}>
                    {fill(t('comm.enableBar'), { name: t(enableNameKey(page)) })}
                  </button>
                )}
              </>
            )}
            {page === 'tcp' && <TcpPage {...pageProps} />}
            {page === 'rtu' && <RtuPage {...pageProps} />}
            {page === 'bacnet_ip' && <BacnetIpPage {...pageProps} onOpenExplorer={() => setExplorerOpen(true)} />}
            {page === 'restapi' && <RestPage {...pageProps} />}
            {page === 'lonworks' && <LonworksPage {...pageProps} />}
            {page === 'development' && (
              <div data-testid="comm-development-page">
                <h3>{t('comm.dev.title')}</h3>
                <p className="tv-comm-hint">{t('comm.dev.text')}</p>
              </div>
            )}
            {page === 'plugin_manager' && <PluginPage plugins={plugins} setPlugins={setPlugins} deps={deps} t={t} />}
            {!isPage(page) && <MainPage deps={deps} t={t} commType={state.commType} visible={visible} onOpen={selectPage} />}
          </div>
        </div>
        <div className="tv-comm-foot">
          <button type="button" className="tv-btn" onClick={requestClose}>
            {t('settings.cancel')}
          </button>
          {isEditMode && (
            <button type="button" className="tv-btn tv-btn-primary" onClick={() => void confirm()}>
              {t('comm.confirm')}
            </button>
          )}
        </div>
      </div>
      <BacnetExplorer
        open={explorerOpen}
        variant="settings"
        commType="bacnet_ip"
        bacnetIpConfig={state.bacnetIpConfig}
        bacnetMstpConfig={state.bacnetMstpConfig}
        onClose={() => setExplorerOpen(false)}
        onRegister={registerDevices}
      />
    </Modal>
  );
}
