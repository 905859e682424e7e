// The status indicator's display form and its ON and OFF blocks.
import type { ComponentRecord } from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';
import { FieldRow } from './FieldRow';
import { keyed, type FieldSpec } from './rules/fieldSpec';

function blockFields(state: 'on' | 'off'): FieldSpec[] {
  return [
    { id: `${state}Image`, caption: 'props.si.image', path: `${state}Image`, kind: 'image' },
    { id: `${state}Text`, caption: 'props.si.text', path: `${state}Text`, kind: 'text', def: state === 'on' ? 'ON' : 'OFF' },
    { id: `${state}TextColor`, caption: 'props.si.textColor', path: `${state}TextColor`, kind: 'color', def: '#ffffff' },
    { id: `${state}TextSize`, caption: 'props.si.textSize', path: `${state}TextSize`, kind: 'number', min: 8, max: 72, def: 16, numeric: { min: 8, max: 72 } },
    { id: `${state}BgColor`, caption: 'props.si.background', path: `${state}BgColor`, kind: 'color', def: state === 'on' ? '#22c55e' : '#64748b', transparent: true },
  ];
}

const kMode: FieldSpec = { id: 'statusMode', caption: 'props.si.mode', path: 'statusMode', kind: 'select', options: keyed('props.si.mode', 'text', 'image', 'both'), def: 'text' };

export function StatusIndicatorSection({ copy, onChange }: { copy: ComponentRecord; onChange: (next: ComponentRecord) => void }) {
  const { t } = useI18n();
  return (
    <div className="tv-props-section" data-testid="status-indicator">
      <FieldRow field={kMode} copy={copy} onChange={onChange} />
      {(['on', 'off'] as const).map((state) => (
        <fieldset key={state} className="tv-props-block">
          <legend>{t(`props.si.${state}`)}</legend>
          {blockFields(state).map((field) => (
            <FieldRow key={field.id} field={field} copy={copy} onChange={onChange} />
          ))}
        </fieldset>
      ))}
    </div>
  );
}
