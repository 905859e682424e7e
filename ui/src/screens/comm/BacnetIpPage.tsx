// BACnet/IP adapters (registered devices live in the same list and are not shown here) and the
// way into the Who-Is explorer.
import { Plus, Trash2, X } from 'lucide-react';
import { useEffect, useState } from 'react';

import { missingAdapterFields } from '../../settings/comm/confirmChecks';
import { fill } from '../../settings/comm/messages';
import { kRecentKeys, readList, rememberBacnetIp } from '../../settings/comm/recent';
import { adapterIndexes, addedRecord } from '../../settings/comm/records';
import { Suggestions, TextField } from './CommFields';
import { editRecord, removeRecord, type PageProps } from './pageProps';

export function BacnetIpPage(props: PageProps & { onOpenExplorer?: () => void }) {
  const { state, t, deps } = props;
  const list = state.bacnetIpConfig;
  const adapters = adapterIndexes(list);
  const [recent, setRecent] = useState(() => readList(deps.storage, kRecentKeys.bacnetIps));
  const [localIps, setLocalIps] = useState<string[]>([]);
  useEffect(() => {
    let live = true;
    if (deps.isDesktop) deps.comm.localIps().then((ips) => live && setLocalIps(ips)).catch(() => undefined);
    return () => {
      live = false;
    };
  }, [deps]);
  const storeRecent = (next: string[]) => {
    deps.storage.write(kRecentKeys.bacnetIps, JSON.stringify(next));
    setRecent(next);
  };
  const remember = (ips: string[]) => storeRecent(ips.reduce((acc, ip) => rememberBacnetIp(acc, ip), readList(deps.storage, kRecentKeys.bacnetIps)));
  const openExplorer = () => {
    const marks = missingAdapterFields(state);
    if (Object.keys(marks).length > 0) {
      props.setMarks({ ...props.marks, ...marks });
      deps.showMessage(t('comm.bacnet.fillAll'));
      return;
    }
    remember(adapters.map((i) => String(list[i]!.ip ?? '')));
    props.onOpenExplorer?.();
  };
  return (
    <div data-testid="comm-bacnet-page">
      <Suggestions id="tv-comm-recent-bacnet" values={recent} />
      <Suggestions id="tv-comm-local-ips" values={['0.0.0.0', ...localIps]} />
      <div className="tv-comm-section">
        <h3>{t('comm.bacnet.list')}</h3>
        <button type="button" className="tv-btn" onClick={() => props.setList('bacnetIpConfig', [...list, addedRecord('bacnet_ip', list, recent)!])}>
          <Plus size={14} /> {t('comm.bacnet.add')}
        </button>
      </div>
      {recent.length > 0 && (
        <div className="tv-comm-chips">
          {recent.map((ip) => (
            <span key={ip} className="tv-comm-chip">
              {ip}
              <button type="button" title={t('comm.bacnet.forget')} aria-label={t('comm.bacnet.forget')} onClick={() => storeRecent(recent.filter((x) => x !== ip))}>
                <X size={10} />
              </button>
            </span>
          ))}
        </div>
      )}
      {adapters.map((index, n) => {
        const record = list[index]!;
        const change = (field: string, value: string) => editRecord(props, 'bacnetIpConfig', index, field, value);
        const common = { record, index, onChange: change, marks: props.marks, t };
        return (
          <div key={index} className="tv-comm-card" data-testid="comm-card">
            <div className="tv-comm-card-head">
              <span className="title">{fill(t('comm.bacnet.card'), { n: n + 1 })}</span>
              <button type="button" className="tv-btn" disabled={props.testLocked} title={props.testLocked ? t('comm.test.locked') : undefined} onClick={() => props.onTest(index)}>
                {t('comm.bacnet.test')}
              </button>
              {adapters.length > 1 && (
                <button type="button" className="tv-btn" onClick={() => removeRecord(props, 'bacnetIpConfig', index)}>
                  <Trash2 size={14} /> {t('comm.bacnet.remove')}
                </button>
              )}
            </div>
            <div className="tv-comm-fields">
              <TextField {...common} label={t('settings.ipAddress')} field="ip" list="tv-comm-recent-bacnet" onBlur={(ip) => remember([ip])} />
              <TextField {...common} label={t('settings.port')} field="port" type="number" placeholder="47808" />
              <TextField {...common} label={t('comm.bacnet.localIp')} field="localIp" list="tv-comm-local-ips" hint={t('comm.bacnet.autoBind')} />
            </div>
          </div>
        );
      })}
      <div className="tv-comm-section">
        <h3>{t('comm.bacnet.whois')}</h3>
        <button type="button" className="tv-btn tv-btn-primary" onClick={openExplorer}>
          {t('comm.bacnet.openExplorer')}
        </button>
      </div>
    </div>
  );
}
