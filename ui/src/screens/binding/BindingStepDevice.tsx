import { Eye } from 'lucide-react';

import { optionChecked, previewParts, toggleOption, type BindingMode } from '../../canvas/binding/wizard';
import { fill } from '../../i18n/translate';
import { useI18n } from '../../i18n/I18nProvider';
import type { StepProps } from './BindingStepMode';
import { PrefixButtons } from './PrefixButtons';

// Step 3: one fixed device, or the list a monitoring page chooses from.
export function BindingStepDevice({ state, onChange, detected }: StepProps) {
  const { t } = useI18n();
  const modes: Array<[BindingMode, string, string]> = [
    ['fixed', 'binding.modeFixed', 'binding.modeFixedDesc'],
    ['multi', 'binding.modeMulti', 'binding.modeMultiDesc'],
  ];
  const formula = previewParts(state, { base: t('binding.previewBase'), target: t('binding.previewTarget') });
  const example = previewParts(state, { base: 'BASE', target: 'TARGET' });
  return (
    <div className="tv-binding-step" data-testid="binding-step-3">
      <div className="tv-binding-heading">{t('binding.modeHeading')}</div>
      <div className="tv-binding-cards">
        {modes.map(([mode, title, desc]) => (
          <button key={mode} type="button" className={`tv-binding-card${state.mode === mode ? ' selected' : ''}`} data-testid={`binding-mode-${mode}`} aria-pressed={state.mode === mode} onClick={() => onChange({ ...state, mode })}>
            <span className="tv-binding-card-title">{t(title)}</span>
            <span className="tv-binding-card-desc">{t(desc)}</span>
          </button>
        ))}
      </div>
      {state.mode === 'fixed' ? (
        <>
          <div className="tv-binding-heading">{t('binding.targetHeading')}</div>
          <PrefixButtons prefixes={detected} current={state.fixedPrefix} testId="binding-target-prefixes" onPick={(fixedPrefix) => onChange({ ...state, fixedPrefix })} />
          <input
            data-testid="binding-target-input"
            value={state.fixedPrefix}
            placeholder={t('binding.targetPlaceholder')}
            onChange={(event) => onChange({ ...state, fixedPrefix: event.target.value.trim() })}
          />
          <div className="tv-binding-preview" data-testid="binding-preview">
            <div className="tv-binding-preview-title">
              <Eye size={14} />
              {t('binding.previewTitle')}
            </div>
            <div>{fill(t('binding.previewFormula'), formula)}</div>
            <div>{fill(t('binding.previewExample'), example)}</div>
          </div>
        </>
      ) : (
        <>
          <div className="tv-binding-heading">{t('binding.optionsHeading')}</div>
          {detected.length > 0 && (
            <div className="tv-binding-checks" data-testid="binding-option-checks">
              {detected.map((prefix) => (
                <label key={prefix} className="tv-binding-check">
                  <input
                    type="checkbox"
                    checked={optionChecked(state.prefixOptions, prefix)}
                    onChange={(event) => onChange({ ...state, prefixOptions: toggleOption(state.prefixOptions, prefix, event.target.checked) })}
                  />
                  {prefix}
                </label>
              ))}
            </div>
          )}
          <input
            id="modal-prefix-options-input"
            data-testid="binding-options-input"
            value={state.prefixOptions}
            placeholder={t('binding.optionsPlaceholder')}
            onChange={(event) => onChange({ ...state, prefixOptions: event.target.value })}
          />
          <div className="tv-binding-note">{t('binding.optionsNote')}</div>
        </>
      )}
    </div>
  );
}
