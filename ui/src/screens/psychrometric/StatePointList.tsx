// "상태점 데이터 리스트": each state's temperature, humidity, enthalpy and where it came from.
import { useI18n } from '../../i18n/I18nProvider';
import type { Analysis } from './analysis';
import { kStateColours } from './PsychroChart';

const kStates = ['oa', 'ra', 'ma', 'sa'] as const;

export function StatePointList({ analysis }: { analysis: Analysis }) {
  const { t } = useI18n();
  return (
    <section className="tv-psy-card" data-testid="psy-states">
      <h4>{t('psy.stateList')}</h4>
      {kStates.map((name) => {
        const s = analysis[name];
        const badge = analysis.badges[name];
        return (
          <div key={name} className="tv-psy-state" data-testid={`psy-state-${name}`}>
            <span className="tv-psy-dot" style={{ background: kStateColours[name] }} />
            <span className="tv-psy-state-name">{t(`psy.state.${name}`)}</span>
            <span className="tv-psy-state-value">
              {s.t.toFixed(1)}°C / {s.rh.toFixed(0)}%
            </span>
            <span className="tv-psy-state-h">{s.h.toFixed(1)} kJ/kg</span>
            <span className={`tv-psy-badge ${badge}`} data-testid={`psy-badge-${name}`}>
              {t(`psy.badge.${badge}`)}
            </span>
          </div>
        );
      })}
    </section>
  );
}
