// The "태그 값 설정" tab of a value box: a live sample, the binding and the number's looks.
import { formatValue, withUnit } from '../../canvas/runtime/valueDisplay';
import { useI18n } from '../../i18n/I18nProvider';
import { liveValues } from '../../polling/liveValues';
import { BindingField } from './BindingField';
import type { TabProps } from './editorContext';
import { FieldRow } from './FieldRow';
import { opts, type FieldSpec } from './rules/fieldSpec';

export const kValueBoxUnits = ['', '°C', '°F', '%', 'bar', 'kPa', 'MPa', 'psi', 'L/min', 'm³/h', 'kW', 'kWh', 'Hz', 'A', 'V', 'rpm', 'mm', 'm', 'ppm'];

export const kValueBoxFields: readonly FieldSpec[] = [
  { id: 'vbUnit', caption: 'props.vb.unit', path: 'style.unit', kind: 'select', options: opts(...kValueBoxUnits) },
  { id: 'vbDecimals', caption: 'props.vb.decimals', path: 'style.decimals', kind: 'select', options: [{ value: '', key: 'props.auto' }, ...opts(0, 1, 2, 3)], def: 1 },
  { id: 'vbTextColor', caption: 'props.vb.textColor', path: 'style.textColor', kind: 'color', def: '#000000' },
  {
    id: 'vbFont',
    caption: 'props.vb.font',
    path: 'style.fontFamily',
    kind: 'select',
    options: opts('Inter, sans-serif', 'Noto Sans KR', 'Monospace', 'Roboto', 'Serif'),
    def: 'Inter, sans-serif',
  },
  { id: 'vbSize', caption: 'props.vb.size', path: 'style.fontSize', kind: 'number', min: 8, max: 200, def: 16, numeric: { fallback: 16, min: 8, max: 200 } },
  { id: 'vbWeight', caption: 'props.vb.weight', path: 'style.fontWeight', kind: 'select', options: opts(300, 400, 500, 600, 700, 900), def: 500 },
];

function sampleValue(id: unknown): unknown {
  if (typeof id !== 'string' || id === '') return undefined;
  if (liveValues.values && Object.hasOwn(liveValues.values, id)) return liveValues.values[id];
  for (const group of Object.values(liveValues.nested ?? {})) {
    for (const [key, record] of Object.entries(group ?? {})) if (record && (record.id === id || key === id)) return record.value;
  }
  return undefined;
}

export function ValueBoxTab(props: TabProps) {
  const { t } = useI18n();
  const { copy, pick, tagName } = props;
  const style = copy.style ?? {};
  const value = sampleValue(copy.tags?.val);
  const unit = typeof style.unit === 'string' ? style.unit : typeof copy.unit === 'string' ? copy.unit : '';
  const shown = value === undefined || value === null || value === '' ? '---' : formatValue(value, style.decimals);
  return (
    <div className="tv-props-tab" data-testid="tab-body-valuebox">
      <div className="tv-props-sample" data-testid="vb-sample" style={{ color: typeof style.textColor === 'string' ? style.textColor : '#000000' }}>
        {withUnit(shown, unit)}
      </div>
      <BindingField testId="role-val" caption={t('props.vb.tag')} shown={tagName(copy.tags?.val)} onPick={() => pick('val')} />
      {kValueBoxFields.map((field) => (
        <FieldRow key={field.id} field={field} copy={copy} onChange={props.onChange} />
      ))}
    </div>
  );
}
