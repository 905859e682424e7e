// The drainage plant: twelve sump pits with two pumps each, drifting levels, a demonstration
// state per pit stepped by a click, and the floor-plan overlay.
import { useState } from 'react';

import type { HtmlSymbolProps } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { DrainageFloorPlan } from './DrainageFloorPlan';
import { kPits, kZoneKeys, type PitShown } from './drainageData';
import { PanelFrame } from './PanelFrame';
import { useInterval, useScopedIds } from './pidHooks';
import { nextPitState, pitDemo, pitDrift, type RandomSource } from './pidRules';
import { SumpTankView } from './SumpTankView';

export default function DrainagePIDFull({ inputs, random = Math.random }: HtmlSymbolProps & { random?: RandomSource }) {
  const { t } = useI18n();
  const componentId = (inputs.comp as Record<string, unknown>).id;
  const ids = useScopedIds('drainpid', componentId);
  const [levels, setLevels] = useState(() => kPits.map((p) => p.start));
  const [states, setStates] = useState(() => kPits.map(() => 0));
  const [mapOpen, setMapOpen] = useState(false);
  useInterval(() => setLevels((l) => l.map((v) => pitDrift(v, random))), 2500);
  const shown: PitShown[] = kPits.map((_, i) => {
    const demo = pitDemo(states[i]!);
    return demo ? { level: demo.level, pumpA: demo.pumpA, pumpB: demo.pumpB, alarm: demo.alarm } : { level: levels[i]!, pumpA: true, pumpB: false, alarm: levels[i]! >= 80 };
  });
  const anyHigh = shown.some((s) => s.level >= 80);
  const labelOf = (i: number) => `${kPits[i]!.floor} ${t(kZoneKeys[kPits[i]!.zone]!)}`;
  return (
    <PanelFrame
      kind="DrainagePIDFull"
      width={1280}
      height={680}
      title={t('pid.drain.title')}
      subtitle="DRAINAGE SYSTEM"
      status="ONLINE"
      headerFill="#0f172a"
      headerText="#e2e8f0"
      headerExtra={
        <button
          type="button"
          className="tv-pid-btn"
          data-testid="pit-map-button"
          style={{ color: anyHigh ? '#f87171' : '#60a5fa', display: 'inline-flex', alignItems: 'center', gap: 6 }}
          onClick={() => setMapOpen(true)}
        >
          {anyHigh && <span className="tv-pid-pulse" style={{ width: 8, height: 8, borderRadius: '50%', background: '#ef4444', display: 'inline-block' }} />}
          {t('pid.drain.mapButton')}
        </button>
      }
      background={
        <>
          <defs>
            <pattern id={ids('grid')} width="40" height="40" patternUnits="userSpaceOnUse">
              <path d="M 40 0 L 0 0 0 40" fill="none" stroke="#cbd5e1" strokeWidth="1" />
            </pattern>
          </defs>
          <rect x="0" y="0" width="1280" height="720" fill="#f1f5f9" />
          <rect x="0" y="40" width="1280" height="680" fill={`url(#${ids('grid')})`} />
        </>
      }
    >
      {kPits.map((pit, i) => {
        const col = i % 4;
        const row = Math.floor(i / 4);
        const x = 20 + col * 315;
        const y = 14 + row * 222;
        const demo = pitDemo(states[i]!);
        const s = shown[i]!;
        return (
          <g key={pit.id} className="tv-pid-click" data-testid={`pit-${pit.id}`} data-state={states[i]} data-level={s.level} onClick={() => setStates((st) => st.map((v, j) => (j === i ? nextPitState(v) : v)))}>
            <rect x={x} y={y} width="300" height="210" rx="10" fill="#fff" stroke={s.alarm ? '#ef4444' : '#cbd5e1'} strokeWidth={s.alarm ? 3 : 1.5} />
            <svg x={x + 10} y={y + 34} width="190" height="131">
              <SumpTankView state={{ level: s.level, pump1: s.pumpA, pump2: s.pumpB, alarm: s.alarm }} componentId={`${String(componentId ?? '')}/${pit.id}`} caption={false} />
            </svg>
            <text x={x + 12} y={y + 24} fontSize="16" fontWeight="800" fill="#0f172a">
              {pit.id}
            </text>
            <text x={x + 12} y={y + 190} fontSize="13" fill="#334155">
              {labelOf(i)}
            </text>
            <text x={x + 288} y={y + 24} fontSize="15" fontWeight="700" textAnchor="end" fill="#0f172a">
              {`${s.level.toFixed(1)}%`}
            </text>
            <text x={x + 210} y={y + 70} fontSize="12" fill={s.pumpA ? '#16a34a' : '#64748b'} fontWeight="700">
              {`A ${s.pumpA ? 'RUN' : 'STOP'}`}
            </text>
            <text x={x + 210} y={y + 90} fontSize="12" fill={s.pumpB ? '#16a34a' : '#64748b'} fontWeight="700">
              {`B ${s.pumpB ? 'RUN' : 'STOP'}`}
            </text>
            {demo && (
              <g data-part="demo">
                <text x={x + 210} y={y + 120} fontSize="11" fontWeight="700" fill={demo.colour}>
                  {t(demo.tagKey)}
                </text>
                {demo.badge && (
                  <g>
                    <rect x={x + 206} y={y + 130} width="84" height="22" rx="11" fill={demo.colour} />
                    <text x={x + 248} y={y + 145} fontSize="12" fontWeight="800" textAnchor="middle" fill="#fff">
                      {demo.tagKey === 'pid.pit.demoHH' ? 'HH' : 'H'}
                    </text>
                  </g>
                )}
              </g>
            )}
          </g>
        );
      })}
      {mapOpen && <DrainageFloorPlan pits={shown} labelOf={labelOf} onClose={() => setMapOpen(false)} idOf={ids} />}
    </PanelFrame>
  );
}
