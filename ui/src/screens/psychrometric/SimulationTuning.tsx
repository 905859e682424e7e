// "시뮬레이션 데이터 튜닝": the sliders of simulation mode.
import { useI18n } from '../../i18n/I18nProvider';
import { kSimulationSliders, type SimulationValues } from './presets';

export function SimulationTuning({ values, onChange }: { values: SimulationValues; onChange: (values: SimulationValues) => void }) {
  const { t } = useI18n();
  return (
    <section className="tv-psy-card" data-testid="psy-tuning">
      <h4>{t('psy.tuning')}</h4>
      {kSimulationSliders.map((s) => (
        <label key={s.field} className="tv-psy-slider">
          <span>
            {t(`psy.slider.${s.field}`)} <strong>{values[s.field]}</strong>
          </span>
          <input
            type="range"
            min={s.min}
            max={s.max}
            step={s.step}
            value={values[s.field]}
            data-testid={`psy-slider-${s.field}`}
            onChange={(e) => onChange({ ...values, [s.field]: Number(e.target.value) })}
          />
        </label>
      ))}
    </section>
  );
}
