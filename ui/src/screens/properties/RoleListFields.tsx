// The generic binding list: one field per role, each removable, and the adder of missing roles.
import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../i18n/translate';
import { BindingField } from './BindingField';
import type { TabProps } from './editorContext';
import { addableRoles, addRole, isKnownRole, removeRole, roleList } from './rules/roleList';

function helpKey(role: string): string {
  if (/^(sts|val|alarm|temp|lvl|action)$/.test(role)) return `props.help.${role}`;
  if (role.startsWith('custom_')) return 'props.help.custom';
  return 'props.help.more';
}

export function RoleListFields({ copy, onChange, pick, tagName }: TabProps) {
  const { t } = useI18n();
  const roles = roleList(copy);
  const missing = addableRoles(copy);
  return (
    <div className="tv-props-section" data-testid="role-list">
      {roles.map((role) => (
        <BindingField
          key={role}
          testId={`role-${role}`}
          caption={isKnownRole(role) ? t(`props.role.${role}`) : fill(t('props.customRole'), { role })}
          help={isKnownRole(role) ? t(helpKey(role)) : undefined}
          shown={tagName(copy.tags?.[role])}
          onPick={() => pick(role)}
          onRemove={() => onChange(removeRole(copy, role))}
        />
      ))}
      {missing.length > 0 && (
        <select
          className="tv-props-input"
          data-testid="role-adder"
          value=""
          onChange={(e) => {
            if (e.target.value !== '') onChange(addRole(copy, e.target.value));
          }}
        >
          <option value="">{t('props.addRole')}</option>
          {missing.map((role) => (
            <option key={role} value={role}>
              {t(`props.role.${role}`)}
            </option>
          ))}
        </select>
      )}
    </div>
  );
}
