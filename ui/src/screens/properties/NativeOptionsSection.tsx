// The option texts of a native dashboard (or the plug-in frame's address), one update per change.
import type { ComponentRecord, PageRecord } from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../i18n/translate';
import { ComposingInput } from './ComposingInput';
import { ImageUpload } from './ImageUpload';
import { kSmartBuildingNavSlots, optionKeys, optionValue, withOption, type OptionKey } from '../../canvas/model/nativeDashboards';

export interface NativeOptionsSectionProps {
  component: ComponentRecord;
  onChange: (next: ComponentRecord) => void;
  pages: readonly PageRecord[];
}

const kRouteTargets = ['trend', 'schedule', 'reports', 'bems'];

function caption(key: OptionKey, t: (k: string) => string): string {
  if (key.key === 'url') return t('props.dash.url');
  const nav = /^nav(\d)(Label|Target)$/.exec(key.key);
  if (nav) return fill(t(nav[2] === 'Label' ? 'props.dash.navLabel' : 'props.dash.navTarget'), { n: nav[1]! });
  return t(`props.dash.${key.key}`);
}

export function NativeOptionsSection({ component, onChange, pages }: NativeOptionsSectionProps) {
  const { t } = useI18n();
  const options = component.options && typeof component.options === 'object' ? (component.options as Record<string, unknown>) : {};
  const set = (key: string, value: unknown) => onChange(withOption(component, key, value));
  return (
    <div className="tv-props-section" data-testid="native-options">
      {optionKeys(component.type, options).map((key) => {
        const value = optionValue(component, key.key);
        const text = typeof value === 'string' || typeof value === 'number' ? String(value) : '';
        const testId = `option-${key.key}`;
        let input: React.ReactNode;
        if (key.kind === 'image') input = <ImageUpload testId={testId} value={text} onChange={(src) => set(key.key, src)} />;
        else if (key.kind === 'count')
          input = (
            <select className="tv-props-input" data-testid={testId} value={text === '' ? String(kSmartBuildingNavSlots) : text} onChange={(e) => set(key.key, Number(e.target.value))}>
              {Array.from({ length: kSmartBuildingNavSlots }, (_, i) => (
                <option key={i} value={i + 1}>
                  {i + 1}
                </option>
              ))}
            </select>
          );
        else if (key.kind === 'page')
          input = (
            <select className="tv-props-input" data-testid={testId} value={text} onChange={(e) => set(key.key, e.target.value)}>
              <option value="">{t('props.noPage')}</option>
              {kRouteTargets.map((route) => (
                <option key={route} value={route}>
                  {t(`props.dash.target.${route}`)}
                </option>
              ))}
              {pages
                .filter((p) => p.isFolder !== true)
                .map((p) => (
                  <option key={p.id} value={p.id}>
                    {typeof p.name === 'string' && p.name !== '' ? p.name : p.id}
                  </option>
                ))}
            </select>
          );
        else input = <ComposingInput testId={testId} value={text} placeholder={key.shown} onCommit={(v) => set(key.key, v)} />;
        return (
          <label key={key.key} className="tv-props-row">
            <span className="tv-props-caption">{caption(key, t)}</span>
            {input}
            {key.kind === 'image' && text === '' && <span className="tv-props-help">{t('props.dash.siteImageEmpty')}</span>}
          </label>
        );
      })}
    </div>
  );
}
