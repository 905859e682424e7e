// The dynamic tag binding of a template page: the template's own prefix list with its two modes,
// or the typed base prefix and options.
import { useI18n } from '../../i18n/I18nProvider';
import type { BindingMode, PrefixState } from './rules/createPlan';

export function PrefixBindingBox({ prefixes, onChange }: { prefixes: PrefixState; onChange: (next: PrefixState) => void }) {
  const { t } = useI18n();
  const set = (patch: Partial<PrefixState>) => onChange({ ...prefixes, ...patch });
  const modes: Array<[BindingMode, string]> = [
    ['fixed', 'pageCreate.bindingFixed'],
    ['multi', 'pageCreate.bindingMulti'],
  ];
  return (
    <fieldset className="tv-pc-binding" data-testid="prefix-binding">
      <legend>{t('pageCreate.binding')}</legend>
      {prefixes.prefixList.length > 0 ? (
        <>
          <div className="tv-pc-label">{t('pageCreate.bindingMode')}</div>
          <div className="tv-pc-row">
            {modes.map(([mode, key]) => (
              <label key={mode} className="tv-pc-radio">
                <input type="radio" name="bindingMode" checked={prefixes.mode === mode} onChange={() => set({ mode })} />
                {t(key)}
              </label>
            ))}
          </div>
          {prefixes.mode === 'multi' ? (
            <div className="tv-pc-note">{t('pageCreate.bindingMultiNote').replace('{prefixes}', prefixes.prefixList.join(', '))}</div>
          ) : (
            <>
              <label className="tv-pc-label" htmlFor="tv-pc-fixed">
                {t('pageCreate.fixedTarget')}
              </label>
              <select id="tv-pc-fixed" value={prefixes.chosenPrefix} onChange={(event) => set({ chosenPrefix: event.target.value })}>
                {prefixes.prefixList.map((prefix) => (
                  <option key={prefix} value={prefix}>
                    {prefix}
                  </option>
                ))}
              </select>
              <div className="tv-pc-note">{t('pageCreate.fixedNote')}</div>
            </>
          )}
        </>
      ) : (
        <>
          <label className="tv-pc-label" htmlFor="tv-pc-base">
            {t('pageCreate.basePrefix')}
          </label>
          <input
            id="tv-pc-base"
            value={prefixes.basePrefix}
            placeholder={t('pageCreate.basePrefixPlaceholder')}
            onChange={(event) => set({ basePrefix: event.target.value })}
          />
          <label className="tv-pc-label" htmlFor="tv-pc-options">
            {t('pageCreate.prefixOptions')}
          </label>
          <input
            id="tv-pc-options"
            value={prefixes.typedOptions}
            placeholder={t('pageCreate.prefixOptionsPlaceholder')}
            onChange={(event) => set({ typedOptions: event.target.value })}
          />
          <div className="tv-pc-note">{t('pageCreate.prefixNote')}</div>
        </>
      )}
    </fieldset>
  );
}
