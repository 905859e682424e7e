// REST endpoints: server address, token with its scheme, reconnect delay, paths and target.
import { Copy, Plus, Trash2 } from 'lucide-react';

import { text } from '../../settings/comm/commState';
import { kTokenSchemes, markKey, splitToken } from '../../settings/comm/confirmChecks';
import { kDefaultRestEndpoint } from '../../settings/comm/installation';
import { fill } from '../../settings/comm/messages';
import { addedRecord } from '../../settings/comm/records';
import { TextField } from './CommFields';
import { editRecord, removeRecord, type PageProps } from './pageProps';

const kDefaultParam = '/modbus/tags';
const kDefaultWriteParam = '/modbus/write';

// Tab in an empty field fills its usual value.
function fillOnTab(fallback: string, set: (v: string) => void) {
  return (event: React.KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Tab' && event.currentTarget.value === '' && fallback !== '') {
      event.preventDefault();
      set(fallback);
    }
  };
}

export function RestPage(props: PageProps) {
  const { state, t, deps } = props;
  const list = state.restapiConfig;
  return (
    <div data-testid="comm-rest-page">
      <div className="tv-comm-section">
        <h3>{t('comm.rest.list')}</h3>
        <button type="button" className="tv-btn" onClick={() => props.setList('restapiConfig', [...list, addedRecord('restapi', list, [])!])}>
          <Plus size={14} /> {t('comm.rest.add')}
        </button>
      </div>
      {list.length === 0 && <div className="tv-empty">{t('comm.rest.empty')}</div>}
      {list.map((record, index) => {
        const change = (field: string, value: string) => editRecord(props, 'restapiConfig', index, field, value);
        const common = { record, index, onChange: change, marks: props.marks, t };
        const token = splitToken(record.token);
        const tokenMark = props.marks[markKey(index, 'token')];
        const raw = text(record.interval);
        const interval = raw === '' ? 3000 : Number.parseInt(raw, 10) || 3000;
        const copy = () => {
          if (token.value === '') {
            deps.toast('warning', t('comm.rest.nothingToCopy'));
            return;
          }
          navigator.clipboard
            ?.writeText(token.value)
            .then(() => deps.toast('success', t('comm.rest.copied')))
            .catch(() => undefined);
        };
        return (
          <div key={index} className="tv-comm-card" data-testid="comm-card">
            <div className="tv-comm-card-head">
              <span className="title">{fill(t('comm.rest.card'), { n: index + 1 })}</span>
              <button type="button" className="tv-btn" disabled={props.testLocked} title={props.testLocked ? t('comm.test.locked') : undefined} onClick={() => props.onTest(index)}>
                {t('comm.test.button')}
              </button>
              <button type="button" className="tv-icon-btn" aria-label={t('comm.delete')} onClick={() => removeRecord(props, 'restapiConfig', index)}>
                <Trash2 size={16} />
              </button>
            </div>
            <div className="tv-comm-fields">
              <TextField {...common} label={t('comm.rest.url')} field="endpointUrl" onKeyDown={fillOnTab(kDefaultRestEndpoint, (v) => change('endpointUrl', v))} />
              <label className={`tv-comm-field${tokenMark ? ' marked' : ''}`}>
                <span>
                  {t('comm.rest.token')} <span className="tv-comm-mark">*</span>
                </span>
                <span className="tv-comm-token">
                  <select name="tokenScheme" value={token.scheme} onChange={(e) => change('token', e.target.value + token.value)}>
                    <option value="">{t('comm.rest.noScheme')}</option>
                    {kTokenSchemes.map((s) => (
                      <option key={s} value={s}>
                        {s.trim()}
                      </option>
                    ))}
                  </select>
                  <input type="password" name="tokenValue" value={token.value} onChange={(e) => change('token', token.scheme + e.target.value)} />
                  <button type="button" className="tv-icon-btn" aria-label={t('comm.rest.copy')} onClick={copy}>
                    <Copy size={14} />
                  </button>
                </span>
                {tokenMark && <span className="tv-comm-mark">{t(tokenMark)}</span>}
              </label>
              <label className="tv-comm-field">
                <span>{fill(t('comm.rest.reconnect'), { s: Math.max(2, Math.floor(interval / 1000)) })}</span>
                <input type="range" name="interval" min={2000} max={10000} step={1000} value={interval} onChange={(e) => change('interval', e.target.value)} />
              </label>
              <TextField {...common} label={`GET ${t('comm.rest.get')}`} field="param" hint={t('comm.rest.getHint')} onKeyDown={fillOnTab(kDefaultParam, (v) => change('param', v))} />
              <TextField {...common} label={`POST ${t('comm.rest.post')}`} field="writeParam" onKeyDown={fillOnTab(kDefaultWriteParam, (v) => change('writeParam', v))} />
              <TextField {...common} label={`${t('comm.rest.targetIp')} ${t('comm.rest.optional')}`} field="targetIp" hint={t('comm.rest.targetIpHint')} />
              <TextField {...common} label={t('settings.slaveId')} field="slaveId" type="number" min={1} max={247} />
            </div>
            <div className="tv-comm-hint">{t('comm.rest.note')}</div>
          </div>
        );
      })}
    </div>
  );
}
