import { chooseSource, hasRealSource } from '../../canvas/binding/wizard';
import { pageName } from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';
import type { StepProps } from './BindingStepMode';
import { MarkedText } from './MarkedText';
import { PrefixButtons } from './PrefixButtons';

// Step 2: the source template and the base prefix of its tag ids.
export function BindingStepTemplate({ state, onChange, candidates, detected }: StepProps) {
  const { t } = useI18n();
  const chosen = hasRealSource(state, candidates) ? state.sourcePageId : '';
  return (
    <div className="tv-binding-step" data-testid="binding-step-2">
      <div className="tv-binding-heading">{t('binding.templateHeading')}</div>
      <select data-testid="binding-source" value={chosen} onChange={(event) => onChange(chooseSource(state, candidates, event.target.value))}>
        <option value="" disabled>
          {t('binding.templateChoose')}
        </option>
        {candidates.map((page) => (
          <option key={page.id} value={page.id}>
            {pageName(page) || page.id}
          </option>
        ))}
      </select>
      <div className="tv-binding-note">{t('binding.templateNote')}</div>
      <div className="tv-binding-heading">{t('binding.baseHeading')}</div>
      {detected.length > 0 && (
        <div className="tv-binding-hint">
          <MarkedText text={t('binding.baseHint')} place="code">
            <code>AHU_BASE</code>
          </MarkedText>
        </div>
      )}
      <PrefixButtons prefixes={detected} current={state.basePrefix} testId="binding-base-prefixes" onPick={(basePrefix) => onChange({ ...state, basePrefix })} />
      <input
        data-testid="binding-base-input"
        value={state.basePrefix}
        placeholder={t('binding.basePlaceholder')}
        onChange={(event) => onChange({ ...state, basePrefix: event.target.value.trim() })}
      />
      <div className="tv-binding-note">
        <MarkedText text={t('binding.baseNote')} place="code">
          <code>AHU_BASE.OA_Temp</code>
        </MarkedText>
      </div>
    </div>
  );
}
