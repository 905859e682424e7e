// LonWorks (IP-852) nodes.
import { Plus, Trash2 } from 'lucide-react';

import { addedRecord } from '../../settings/comm/records';
import { TextField } from './CommFields';
import { editRecord, removeRecord, type PageProps } from './pageProps';

export function LonworksPage(props: PageProps) {
  const { state, t } = props;
  const list = state.lonworksConfig;
  return (
    <div data-testid="comm-lonworks-page">
      <div className="tv-comm-section">
        <h3>{t('comm.lon.list')}</h3>
        <button type="button" className="tv-btn" onClick={() => props.setList('lonworksConfig', [...list, addedRecord('lonworks', list, [])!])}>
          <Plus size={14} /> {t('comm.lon.add')}
        </button>
      </div>
      {list.length === 0 && <div className="tv-empty">{t('comm.lon.empty')}</div>}
      {list.map((record, index) => {
        const change = (field: string, value: string) => editRecord(props, 'lonworksConfig', index, field, value);
        const common = { record, index, onChange: change, marks: props.marks, t };
        return (
          <div key={index} className="tv-comm-card" data-testid="comm-card">
            <div className="tv-comm-card-head">
              <span className="title">#{index + 1}</span>
              <button type="button" className="tv-btn" disabled={props.testLocked} onClick={() => props.onTest(index)}>
                {t('comm.test.button')}
              </button>
              <button type="button" className="tv-icon-btn" aria-label={t('comm.delete')} onClick={() => removeRecord(props, 'lonworksConfig', index)}>
                <Trash2 size={16} />
              </button>
            </div>
            <div className="tv-comm-fields">
              <TextField {...common} label={t('settings.ipAddress')} field="ip" placeholder="192.168.1.10" />
              <TextField {...common} label={t('comm.lon.port')} field="port" type="number" placeholder="1628" />
              <TextField {...common} label={t('comm.lon.nodeId')} field="nodeId" placeholder="1" />
              <TextField {...common} label={t('comm.lon.interval')} field="interval" type="number" placeholder="2000" />
            </div>
          </div>
        );
      })}
    </div>
  );
}
