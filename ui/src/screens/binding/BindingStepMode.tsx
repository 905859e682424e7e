import { chooseDynamic, chooseIndependent, hasSource, type WizardState } from '../../canvas/binding/wizard';
import type { PageRecord } from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';
import { MarkedText } from './MarkedText';

export interface StepProps {
  state: WizardState;
  onChange: (next: WizardState) => void;
  candidates: readonly PageRecord[];
  detected: readonly string[];
}

// Step 1: an independent page, or one that reuses a template's drawing.
export function BindingStepMode({ state, onChange, candidates }: StepProps) {
  const { t } = useI18n();
  const dynamic = hasSource(state);
  const cards: Array<[string, boolean, string, string, () => WizardState]> = [
    ['independent', !dynamic, 'binding.independent', 'binding.independentDesc', () => chooseIndependent(state)],
    ['dynamic', dynamic, 'binding.dynamic', 'binding.dynamicDesc', () => chooseDynamic(state, candidates)],
  ];
  return (
    <div className="tv-binding-step" data-testid="binding-step-1">
      <p className="tv-binding-intro">{t('binding.step1Intro')}</p>
      <div className="tv-binding-cards">
        {cards.map(([id, selected, title, desc, choose]) => (
          <button key={id} type="button" className={`tv-binding-card${selected ? ' selected' : ''}`} data-testid={`binding-card-${id}`} aria-pressed={selected} onClick={() => onChange(choose())}>
            <span className="tv-binding-card-title">{t(title)}</span>
            <span className="tv-binding-card-desc">{t(desc)}</span>
          </button>
        ))}
      </div>
      <div className="tv-binding-chosen" data-testid="binding-chosen">
        {dynamic ? (
          <MarkedText text={t('binding.chosenDynamic')} place="next">
            <b>{t('binding.chosenDynamicNext')}</b>
          </MarkedText>
        ) : (
          t('binding.chosenIndependent')
        )}
      </div>
    </div>
  );
}
