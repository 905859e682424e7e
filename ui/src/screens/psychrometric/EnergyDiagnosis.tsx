// "HVAC 에너지 진단": damper, airflow, the differences across the coil and the two coil figures.
import { useI18n } from '../../i18n/I18nProvider';
import { SampleMark } from '../../kit/SampleMark';
import type { Analysis } from './analysis';

export function EnergyDiagnosis({ analysis, allLive }: { analysis: Analysis; allLive: boolean }) {
  const { t } = useI18n();
  const { coil } = analysis;
  const row = (label: string, value: string, id: string) => (
    <div className="tv-psy-row" data-testid={`psy-${id}`}>
      <span>{label}</span>
      <strong>{value}</strong>
    </div>
  );
  return (
    <section className="tv-psy-card" data-testid="psy-energy">
      <h4>
        {t('psy.energyPanel')} {!allLive && <SampleMark />}
      </h4>
      {row(t('psy.damper'), `${analysis.damper.toFixed(0)} %`, 'damper')}
      {row(t('psy.airflow'), `${analysis.airflow.toLocaleString('ko-KR')} CMH`, 'airflow')}
      {row(t('psy.dh'), `${coil.dh.toFixed(2)} kJ/kg`, 'dh')}
      {row(t('psy.dx'), `${coil.dx.toFixed(3)} g/kg'`, 'dx')}
      {row(t(coil.loadKw >= 0 ? 'psy.coolingLoad' : 'psy.heatingLoad'), `${Math.abs(coil.loadKw).toFixed(2)} kW`, 'load')}
      {row(t(coil.moistureKgH >= 0 ? 'psy.dehumidification' : 'psy.humidification'), `${Math.abs(coil.moistureKgH).toFixed(2)} kg/h`, 'moisture')}
    </section>
  );
}
