// Modbus RTU serial ports: one card per port.
import { Plus, Trash2 } from 'lucide-react';

import { text } from '../../settings/comm/commState';
import { fill } from '../../settings/comm/messages';
import { addedRecord } from '../../settings/comm/records';
import { SelectField, Switch, TextField } from './CommFields';
import { editRecord, removeRecord, toggleDisabled, type PageProps } from './pageProps';

const kPorts = Array.from({ length: 8 }, (_, i) => `COM${i + 1}`);
const kBaudRates = ['9600', '19200', '38400', '57600', '76800', '115200'];
const kOptions = (values: readonly string[]) => values.map((v) => ({ value: v, label: v }));

export function RtuPage(props: PageProps) {
  const { state, t } = props;
  const list = state.rtuConfig;
  const parity = ['none', 'even', 'odd'].map((v) => ({ value: v, label: t(`comm.rtu.parity.${v}`) }));
  return (
    <div data-testid="comm-rtu-page">
      <div className="tv-comm-section">
        <h3>{t('comm.rtu.list')}</h3>
        <button type="button" className="tv-btn" onClick={() => props.setList('rtuConfig', [...list, addedRecord('rtu', list, [])!])}>
          <Plus size={14} /> {t('comm.rtu.add')}
        </button>
      </div>
      {list.map((record, index) => {
        const disabled = record.disabled === true;
        const change = (field: string, value: string) => editRecord(props, 'rtuConfig', index, field, value);
        const common = { record, index, onChange: change, marks: props.marks, t };
        const port = text(record.port);
        const portOptions = kPorts.includes(port) || port === '' ? kPorts : [...kPorts, port];
        return (
          <div key={index} className={`tv-comm-card${disabled ? ' disabled' : ''}`} data-testid="comm-card">
            <div className="tv-comm-card-head">
              <span className="title">{fill(t('comm.rtu.card'), { n: index + 1 })}</span>
              {disabled && <span className="tv-comm-badge">{t('comm.inactive')}</span>}
              <Switch on={!disabled} onClick={() => toggleDisabled(props, 'rtuConfig', index)} />
              <span className="tv-comm-hint">{t(disabled ? 'comm.rtu.portOff' : 'comm.rtu.portOn')}</span>
              <button
                type="button"
                className="tv-btn"
                title={disabled ? t('comm.rtu.disabledTest') : props.testLocked ? t('comm.test.locked') : t('comm.test.buttonTitle')}
                disabled={disabled || props.testLocked}
                onClick={() => props.onTest(index)}
              >
                {t('comm.test.button')}
              </button>
              {list.length > 1 && (
                <button type="button" className="tv-icon-btn" aria-label={t('comm.delete')} onClick={() => removeRecord(props, 'rtuConfig', index)}>
                  <Trash2 size={16} />
                </button>
              )}
            </div>
            <div className="tv-comm-fields">
              <SelectField name="port" label={t('settings.comPort')} value={port} options={kOptions(portOptions)} onChange={(v) => change('port', v)} />
              <SelectField name="baudRate" label={t('settings.baudRateBps')} value={text(record.baudRate)} options={kOptions(kBaudRates)} onChange={(v) => change('baudRate', v)} />
              <SelectField name="dataBits" label={t('comm.rtu.dataBits')} value={text(record.dataBits)} options={kOptions(['7', '8'])} onChange={(v) => change('dataBits', v)} />
              <SelectField name="parity" label={t('comm.rtu.parity')} value={text(record.parity)} options={parity} onChange={(v) => change('parity', v)} />
              <SelectField name="stopBits" label={t('comm.rtu.stopBits')} value={text(record.stopBits)} options={kOptions(['1', '2'])} onChange={(v) => change('stopBits', v)} />
              <TextField {...common} label={t('settings.slaveId')} field="slaveId" type="number" shownWhenEmpty="1" />
              <TextField {...common} label={t('settings.interval')} field="interval" type="number" shownWhenEmpty="2000" min={2000} />
            </div>
          </div>
        );
      })}
    </div>
  );
}
