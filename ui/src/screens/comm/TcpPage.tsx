// Modbus TCP endpoints: one card per record.
import { Plus, Trash2 } from 'lucide-react';

import { fill } from '../../settings/comm/messages';
import { kRecentKeys, readList } from '../../settings/comm/recent';
import { addedRecord } from '../../settings/comm/records';
import { Suggestions, Switch, TextField } from './CommFields';
import { editRecord, removeRecord, toggleDisabled, type PageProps } from './pageProps';

export function TcpPage(props: PageProps) {
  const { state, t, deps } = props;
  const list = state.tcpConfig;
  const recentIps = readList(deps.storage, kRecentKeys.ips);
  const recentPorts = readList(deps.storage, kRecentKeys.ports);
  return (
    <div data-testid="comm-tcp-page">
      <Suggestions id="tv-comm-recent-ips" values={recentIps} />
      <Suggestions id="tv-comm-recent-ports" values={recentPorts} />
      <div className="tv-comm-section">
        <h3>{t('comm.tcp.list')}</h3>
        <button type="button" className="tv-btn" onClick={() => props.setList('tcpConfig', [...list, addedRecord('tcp', list, [])!])}>
          <Plus size={14} /> {t('comm.tcp.add')}
        </button>
      </div>
      {list.map((record, index) => {
        const disabled = record.disabled === true;
        const change = (field: string, value: string) => editRecord(props, 'tcpConfig', index, field, value);
        const common = { record, index, onChange: change, marks: props.marks, t };
        return (
          <div key={index} className={`tv-comm-card${disabled ? ' disabled' : ''}`} data-testid="comm-card">
            <div className="tv-comm-card-head">
              <span className="title">{fill(t('comm.tcp.card'), { n: index + 1 })}</span>
              {disabled && <span className="tv-comm-badge">{t('comm.inactive')}</span>}
              <Switch on={!disabled} onClick={() => toggleDisabled(props, 'tcpConfig', index)} />
              <span className="tv-comm-hint">{t(disabled ? 'comm.tcp.deviceOff' : 'comm.tcp.deviceOn')}</span>
              <button
                type="button"
                className="tv-btn"
                title={props.testLocked ? t('comm.test.locked') : t('comm.test.buttonTitle')}
                disabled={props.testLocked}
                onClick={() => props.onTest(index)}
              >
                {t('comm.test.button')}
              </button>
              {list.length > 1 && (
                <button type="button" className="tv-icon-btn" aria-label={t('comm.delete')} onClick={() => removeRecord(props, 'tcpConfig', index)}>
                  <Trash2 size={16} />
                </button>
              )}
            </div>
            <div className="tv-comm-fields">
              <TextField {...common} label={t('settings.ipAddress')} field="ip" placeholder="192.168.1.200" list="tv-comm-recent-ips" />
              <TextField {...common} label={t('settings.port')} field="port" type="number" placeholder="502" list="tv-comm-recent-ports" />
              <TextField {...common} label={t('settings.slaveId')} field="slaveId" type="number" placeholder="1" />
              <TextField {...common} label={t('settings.interval')} field="interval" type="number" placeholder="2000" min={2000} />
            </div>
          </div>
        );
      })}
    </div>
  );
}
