// One row of a property tab, drawn from its field description.
import type { ComponentRecord } from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';
import { ImageUpload } from './ImageUpload';
import { NumberInput } from './NumberInput';
import { captionKey, fieldValue, getPath, setPath, writeField, type FieldSpec } from './rules/fieldSpec';

export interface FieldRowProps {
  field: FieldSpec;
  copy: ComponentRecord;
  onChange: (next: ComponentRecord) => void;
  pages?: ReadonlyArray<{ id: string; name?: unknown; isFolder?: unknown }>;
}

export function FieldRow({ field, copy, onChange, pages }: FieldRowProps) {
  const { t } = useI18n();
  const value = fieldValue(copy, field);
  const write = (v: unknown) => onChange(writeField(copy, field, v));
  const testId = `prop-${field.id}`;
  let input: React.ReactNode;
  switch (field.kind) {
    case 'check':
      return (
        <label className="tv-props-row tv-props-check">
          <input type="checkbox" data-testid={testId} checked={value === true} onChange={(e) => write(e.target.checked)} />
          <span>{t(captionKey(field))}</span>
        </label>
      );
    case 'number':
      input = (
        <NumberInput
          testId={testId}
          value={getPath(copy, field.path) ?? field.def}
          min={field.min}
          max={field.max}
          step={field.step}
          rule={{ ...field.numeric }}
          placeholder={field.placeholderKey ? t(field.placeholderKey) : undefined}
          onOutcome={(o) => {
            if (o.kind === 'set') write(o.value);
            else if (o.kind === 'drop') write(undefined);
          }}
        />
      );
      break;
    case 'color': {
      const colour = typeof value === 'string' && /^#[0-9a-f]{6}$/i.test(value) ? value : '#000000';
      input = (
        <span className="tv-props-colour">
          <input type="color" data-testid={testId} value={colour} onChange={(e) => write(e.target.value)} />
          {field.transparent && (
            <button type="button" className={`tv-btn tv-btn-small${value === 'transparent' ? ' active' : ''}`} onClick={() => write('transparent')}>
              {t('props.transparent')}
            </button>
          )}
          {field.noLine && (
            <button type="button" className="tv-btn tv-btn-small" data-testid={`${testId}-none`} onClick={() => onChange(setPath(copy, field.noLine!, 0))}>
              {t('props.noBorder')}
            </button>
          )}
          {field.reset && (
            <button type="button" className="tv-btn tv-btn-small" onClick={() => write(field.reset)}>
              {t('props.reset')}
            </button>
          )}
        </span>
      );
      break;
    }
    case 'select': {
      const options = field.options ?? [];
      const raw = value === undefined || value === null ? '' : String(value);
      input = (
        <select
          className="tv-props-input"
          data-testid={testId}
          value={raw}
          onChange={(e) => {
            const option = options.find((o) => String(o.value) === e.target.value);
            write(option ? option.value : e.target.value);
          }}
        >
          {!options.some((o) => String(o.value) === raw) && <option value={raw}>{raw}</option>}
          {options.map((o) => (
            <option key={String(o.value)} value={String(o.value)}>
              {o.key ? t(o.key) : o.value === '' ? t('props.vb.noUnit') : String(o.value)}
            </option>
          ))}
        </select>
      );
      break;
    }
    case 'page':
      input = (
        <select className="tv-props-input" data-testid={testId} value={typeof value === 'string' ? value : ''} onChange={(e) => write(e.target.value)}>
          <option value="">{t('props.noPage')}</option>
          {(pages ?? [])
            .filter((p) => p.isFolder !== true)
            .map((p) => (
              <option key={p.id} value={p.id}>
                {typeof p.name === 'string' && p.name !== '' ? p.name : p.id}
              </option>
            ))}
        </select>
      );
      break;
    case 'image':
      input = <ImageUpload testId={testId} value={typeof value === 'string' ? value : ''} onChange={(src) => write(src === '' ? undefined : src)} />;
      break;
    default:
      input = (
        <input
          className="tv-props-input"
          data-testid={testId}
          value={typeof value === 'string' || typeof value === 'number' ? String(value) : ''}
          placeholder={field.placeholderKey ? t(field.placeholderKey) : undefined}
          onChange={(e) => write(e.target.value)}
        />
      );
  }
  return (
    <label className="tv-props-row">
      <span className="tv-props-caption">{t(captionKey(field))}</span>
      {input}
    </label>
  );
}
