// The "데이터 연동" tab: the bindings of the component by family.
import type { ReactNode } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { BindingField } from './BindingField';
import type { TabProps } from './editorContext';
import { RoleListFields } from './RoleListFields';
import { kComboRole } from './rules/pickerRoles';
import { actionValueMode, withActionValueMode, type ActionValueMode } from './rules/roleList';
import { setPath } from './rules/fieldSpec';
import { isSensorType, isSwitchType } from './rules/typeGroups';

function Check({ testId, checked, caption, onChange }: { testId: string; checked: boolean; caption: string; onChange: (on: boolean) => void }) {
  return (
    <label className="tv-props-row tv-props-check">
      <input type="checkbox" data-testid={testId} checked={checked} onChange={(e) => onChange(e.target.checked)} />
      <span>{caption}</span>
    </label>
  );
}

export function TagTab(props: TabProps) {
  const { t } = useI18n();
  const { copy, onChange, pick, tagName } = props;
  const type = copy.type;
  const tags = copy.tags ?? {};
  const bind = (role: string, caption: string) => (
    <BindingField key={role} testId={`role-${role}`} caption={caption} shown={tagName(tags[role])} onPick={() => pick(role)} />
  );
  const set = (path: string, value: unknown) => onChange(setPath(copy, path, value));
  const rows: ReactNode[] = [];

  const isSwitch = isSwitchType(type);
  if (isSwitch || type === 'SettingButton') {
    const split = copy.useSplitTags === true;
    rows.push(
      <Check key="split" testId="prop-useSplitTags" checked={split} caption={t(isSwitch ? 'props.splitTags' : 'props.splitTagsSetting')} onChange={(on) => set('useSplitTags', on)} />,
    );
    if (!split) {
      rows.push(
        <BindingField
          key="combo"
          testId="role-combo"
          caption={t(isSwitch ? 'props.comboField' : 'props.comboFieldSetting')}
          shown={tagName(tags.action ?? tags.val)}
          onPick={() => pick(kComboRole)}
        />,
      );
    } else {
      rows.push(bind('action', t('props.role.action')), bind(isSwitch ? 'sts' : 'val', t(isSwitch ? 'props.role.sts' : 'props.role.val')));
    }
    if (isSwitch) {
      rows.push(
        <Check key="invert" testId="prop-invertAction" checked={copy.invertAction === true} caption={t('props.invertAction')} onChange={(on) => set('invertAction', on)} />,
        ...(['toastOn', 'toastOff'] as const).map((key) => (
          <label key={key} className="tv-props-row">
            <span className="tv-props-caption">{t(`props.${key}`)}</span>
            <input
              className="tv-props-input"
              data-testid={`prop-${key}`}
              value={typeof copy[key] === 'string' ? (copy[key] as string) : ''}
              placeholder={t('props.toastPlaceholder')}
              onChange={(e) => set(key, e.target.value)}
            />
          </label>
        )),
      );
    }
  } else if (type === 'Button' || type === 'Button3D') {
    const mode = actionValueMode(tags);
    rows.push(bind('action', t('comp.actionTag')));
    rows.push(
      <label key="mode" className="tv-props-row">
        <span className="tv-props-caption">{t('props.sendValue')}</span>
        <select
          className="tv-props-input"
          data-testid="prop-actionValueMode"
          value={mode}
          onChange={(e) => onChange({ ...copy, tags: withActionValueMode(tags, e.target.value as ActionValueMode) })}
        >
          {(['toggle', '0', '1', 'custom'] as const).map((m) => (
            <option key={m} value={m}>
              {t(`props.send.${m}`)}
            </option>
          ))}
        </select>
      </label>,
    );
    if (mode === 'custom') {
      rows.push(
        <input
          key="custom"
          className="tv-props-input"
          data-testid="prop-actionValue"
          value={typeof tags.actionValue === 'string' || typeof tags.actionValue === 'number' ? String(tags.actionValue) : ''}
          onChange={(e) => onChange({ ...copy, tags: withActionValueMode(tags, 'custom', e.target.value) })}
        />,
      );
    }
  } else if (type === 'ScheduleButton') {
    rows.push(bind('action', t('props.scheduleTag')));
  } else if (type === 'Text') {
    const on = copy.style?.useAdvancedVisibility === true;
    rows.push(<Check key="adv" testId="prop-useAdvancedVisibility" checked={on} caption={t('props.advancedVisibility')} onChange={(v) => set('style.useAdvancedVisibility', v)} />);
    if (on) {
      rows.push(
        bind('sts', t('props.visibilityTag')),
        <Check key="inv" testId="prop-visibilityInvert" checked={copy.style?.visibilityInvert === true} caption={t('props.visibilityInvert')} onChange={(v) => set('style.visibilityInvert', v)} />,
      );
    }
  } else if (type === 'Image') {
    const src = typeof copy.src === 'string' ? copy.src : '';
    if (src.includes('pressure_gauge')) rows.push(bind('val', t('props.gaugeTag')));
    else if (copy.isCustomSvg === true || /^data:image\/svg\+xml/i.test(src) || /\.svg(\?|#|$)/i.test(src)) rows.push(bind('sts', t('props.role.sts')));
  } else if (type === 'SewagePackage' || type === 'Filter2D') {
    rows.push(bind('alarm', t('props.role.alarm')));
  } else if (isSensorType(type)) {
    const on = copy.useValTag === true;
    rows.push(<Check key="useVal" testId="prop-useValTag" checked={on} caption={t('props.useValTag')} onChange={(v) => set('useValTag', v)} />);
    if (on) rows.push(bind('val', t('props.role.val')));
  } else if (type === 'OutdoorResetChart') {
    rows.push(...['x1', 'x2', 'y1', 'y2'].map((role) => bind(role, t(`props.${role}`))));
  } else if (type === 'DrainagePit') {
    rows.push(
      <Check key="sts" testId="prop-usePumpSts" checked={copy.usePumpSts === true} caption={t('props.usePumpSts')} onChange={(v) => set('usePumpSts', v)} />,
      <Check key="single" testId="prop-useSinglePump" checked={copy.useSinglePump === true} caption={t('props.useSinglePump')} onChange={(v) => set('useSinglePump', v)} />,
    );
    rows.push(<RoleListFields key="roles" {...props} />);
  } else {
    rows.push(<RoleListFields key="roles" {...props} />);
  }
  if ((isSwitch || type === 'SettingButton') && copy.useSplitTags !== true) rows.push(<RoleListFields key="roles" {...props} />);
  return <div className="tv-props-tab" data-testid="tab-body-tag">{rows}</div>;
}
