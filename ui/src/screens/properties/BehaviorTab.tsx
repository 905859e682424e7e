// The "동작 & 고급" tab: the disable or hide condition (none for images and equipment symbols).
import { useI18n } from '../../i18n/I18nProvider';
import { BindingField } from './BindingField';
import type { TabProps } from './editorContext';
import { setPath } from './rules/fieldSpec';
import { isEquipmentType, isImageType } from './rules/typeGroups';

export const offersConditions = (type: string) => !isImageType(type) && !isEquipmentType(type);

export function BehaviorTab({ copy, onChange, pick, tagName }: TabProps) {
  const { t } = useI18n();
  if (!offersConditions(copy.type)) return <div className="tv-props-tab tv-props-empty" data-testid="tab-body-behavior">{t('props.behaviorEmpty')}</div>;
  const style = copy.style ?? {};
  const type = typeof style.conditionType === 'string' ? style.conditionType : 'none';
  const open = type !== 'none';
  const set = (key: string, value: unknown) => onChange(setPath(copy, `style.${key}`, value));
  return (
    <div className="tv-props-tab" data-testid="tab-body-behavior">
      <label className="tv-props-row tv-props-check">
        <input type="checkbox" data-testid="prop-condition" checked={open} onChange={(e) => set('conditionType', e.target.checked ? 'disable' : 'none')} />
        <span>{t('props.condition')}</span>
      </label>
      {open && (
        <div className="tv-props-section">
          <BindingField testId="role-disableCondition" caption={t('props.conditionTag')} shown={tagName(copy.tags?.disableCondition)} onPick={() => pick('disableCondition')} />
          <label className="tv-props-row">
            <span className="tv-props-caption">{t('props.conditionType')}</span>
            <select className="tv-props-input" data-testid="prop-conditionType" value={type} onChange={(e) => set('conditionType', e.target.value)}>
              <option value="disable">{t('props.conditionType.disable')}</option>
              <option value="hide">{t('props.conditionType.hide')}</option>
            </select>
          </label>
          <label className="tv-props-row">
            <span className="tv-props-caption">{t('props.conditionOperator')}</span>
            <select
              className="tv-props-input"
              data-testid="prop-conditionOperator"
              value={typeof style.conditionOperator === 'string' ? style.conditionOperator : '=='}
              onChange={(e) => set('conditionOperator', e.target.value)}
            >
              {['==', '!=', '>', '<'].map((op) => (
                <option key={op} value={op}>
                  {op}
                </option>
              ))}
            </select>
          </label>
          <label className="tv-props-row">
            <span className="tv-props-caption">{t('props.conditionValue')}</span>
            <input
              className="tv-props-input"
              data-testid="prop-conditionValue"
              value={style.conditionValue === undefined || style.conditionValue === null ? '1' : String(style.conditionValue)}
              onChange={(e) => set('conditionValue', e.target.value)}
            />
          </label>
        </div>
      )}
    </div>
  );
}
