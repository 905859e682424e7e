// The psychrometric chart of one air-handling unit, from live tags or from simulation values.
import { Settings2 } from 'lucide-react';
import { useMemo, useState } from 'react';
import { useSearchParams } from 'react-router-dom';

import { useI18n } from '../../i18n/I18nProvider';
import { AhuConfigDialog } from './AhuConfigDialog';
import { selectedAhu, type AhuConfig } from './ahuConfig';
import { readAll } from './airValues';
import { analyse } from './analysis';
import { EnergyDiagnosis } from './EnergyDiagnosis';
import { kModeColours } from './psychrometrics';
import { kSeasonPresets, kSeasons, type Season, type SimulationValues } from './presets';
import { PsychroChart } from './PsychroChart';
import { SimulationTuning } from './SimulationTuning';
import { StatePointList } from './StatePointList';
import { useLiveValues } from './useLiveValues';
import { usePsychrometricConfig } from './usePsychrometricConfig';
import './psychrometric.css';

export const kAhuParam = 'ahu_id';

export function PsychrometricScreen() {
  const { t } = useI18n();
  const { config, save } = usePsychrometricConfig();
  const [params, setParams] = useSearchParams();
  const { values, version } = useLiveValues();
  const [simulating, setSimulating] = useState(false);
  const [season, setSeason] = useState<Season>('summer');
  const [simulation, setSimulation] = useState<SimulationValues>(kSeasonPresets.summer);
  const [configOpen, setConfigOpen] = useState(false);

  const unitId = selectedAhu(config, params.get(kAhuParam));
  // The version stands for the values, which change in place on every poll.
  const readings = useMemo(
    () => readAll(unitId, config[unitId], values, simulation, simulating),
    [unitId, config, values, version, simulation, simulating], // eslint-disable-line react-hooks/exhaustive-deps
  );
  const analysis = useMemo(() => analyse(readings), [readings]);
  const allLive = !simulating && analysis.badges.oa === 'live' && analysis.badges.ra === 'live' && analysis.badges.sa === 'live' && readings.OA_Damper.live && readings.Airflow.live;

  const choose = (id: string) =>
    setParams(
      (current) => {
        const next = new URLSearchParams(current);
        next.set(kAhuParam, id);
        return next;
      },
      { replace: true },
    );

  const loadSeason = (s: Season) => {
    setSeason(s);
    setSimulation(kSeasonPresets[s]);
  };

  const saveConfig = (next: AhuConfig) => {
    save(next);
    const kept = Object.hasOwn(next, unitId) ? unitId : Object.keys(next)[0]!;
    if (kept !== params.get(kAhuParam)) choose(kept);
    setConfigOpen(false);
  };

  return (
    <div className="tv-psy" data-testid="psychrometric-screen" data-ahu={unitId}>
      <header className="tv-psy-header">
        <h2>{t('psy.title')}</h2>
        <label className="tv-psy-unit">
          {t('psy.unit')}
          <select value={unitId} onChange={(e) => choose(e.target.value)} data-testid="psy-unit">
            {Object.entries(config).map(([id, unit]) => (
              <option key={id} value={id}>
                {unit.name}
              </option>
            ))}
          </select>
        </label>
        <button type="button" className="tv-psy-icon" title={t('psy.configButton')} onClick={() => setConfigOpen(true)} data-testid="psy-open-config">
          <Settings2 size={18} />
        </button>
        <button type="button" className={`tv-btn${simulating ? ' tv-btn-primary' : ''}`} onClick={() => setSimulating((s) => !s)} data-testid="psy-simulation">
          {t(simulating ? 'psy.simOn' : 'psy.simOff')}
        </button>
        {simulating && (
          <select value={season} onChange={(e) => loadSeason(e.target.value as Season)} data-testid="psy-season">
            {kSeasons.map((s) => (
              <option key={s} value={s}>
                {t(`psy.season.${s}`)}
              </option>
            ))}
          </select>
        )}
      </header>
      <div className="tv-psy-body">
        <div className="tv-psy-main">
          <div className="tv-psy-mode" style={{ borderColor: kModeColours[analysis.mode], color: kModeColours[analysis.mode] }} data-testid="psy-mode" data-mode={analysis.mode}>
            <strong>{t(`psy.mode.${analysis.mode}`)}</strong>
            <p>{t(`psy.modeText.${analysis.mode}`)}</p>
          </div>
          <PsychroChart analysis={analysis} />
        </div>
        <aside className="tv-psy-side">
          <StatePointList analysis={analysis} />
          <EnergyDiagnosis analysis={analysis} allLive={allLive} />
          {simulating && <SimulationTuning values={simulation} onChange={setSimulation} />}
        </aside>
      </div>
      {configOpen && <AhuConfigDialog config={config} selected={unitId} onSave={saveConfig} onClose={() => setConfigOpen(false)} />}
    </div>
  );
}
