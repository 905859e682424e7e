// The water-tank room: the domestic tank A / B with its booster skid and legend, the fire-water
// tank and the septic tank with its alarm buttons. A demonstration: its state is its own.
import { useState } from 'react';

import type { HtmlSymbolProps } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { FireTankBody } from './FireTankBody';
import { PanelFrame } from './PanelFrame';
import { LegendCard } from './LegendCard';
import { PanelPump } from './PanelPump';
import { ToggleButton } from './ToggleButton';
import { useScopedIds } from './pidHooks';
import { clampLevel, percentText, rgba, kAmber, kBlue, kGreen, kRed, storageTankColour } from './pidRules';
import { SepticTankBody } from './SepticTankBody';

const kTank = { x: 40, y: 50, w: 540, h: 365 };

export default function WaterTankPIDFull({ inputs }: HtmlSymbolProps) {
  const { t } = useI18n();
  const ids = useScopedIds('wtpid', (inputs.comp as Record<string, unknown>).id);
  const [levels] = useState({ a: 68, b: 55, fire: 90, septic: 45 });
  const [forceHigh, setForceHigh] = useState(false);
  const [forceLow, setForceLow] = useState(false);
  const [pumps, setPumps] = useState([true, true, false]);
  const [boosterAlarm, setBoosterAlarm] = useState(false);
  const [septicAlarms, setSepticAlarms] = useState([false, false, false]);
  const a = forceHigh ? 85 : levels.a;
  const b = forceHigh ? 85 : levels.b;
  const fire = forceLow ? 20 : levels.fire;
  const glow = a >= 80 || b >= 80;
  const halves = [
    { key: 'A', level: a, x: kTank.x },
    { key: 'B', level: b, x: kTank.x + kTank.w / 2 },
  ];
  return (
    <PanelFrame
      kind="WaterTankPIDFull"
      width={1280}
      height={680}
      title={t('pid.water.title')}
      subtitle="PIPING & INSTRUMENTATION"
      status="ONLINE"
      headerFill="#0c4a6e"
      headerText="#f0f9ff"
      background={
        <>
          <defs>
            <linearGradient id={ids('bg')} x1="0" y1="0" x2="0" y2="1">
              <stop offset="0" stopColor="#e0f2fe" />
              <stop offset="1" stopColor="#bae6fd" />
            </linearGradient>
            <clipPath id={ids('tank')}>
              <rect x={kTank.x} y={kTank.y} width={kTank.w} height={kTank.h} rx="12" />
            </clipPath>
          </defs>
          <rect x="0" y="0" width="1280" height="720" fill={`url(#${ids('bg')})`} />
        </>
      }
    >
      <text x={kTank.x} y={kTank.y - 14} fontSize="18" fontWeight="800" fill="#0c4a6e">
        {t('pid.water.domestic')}
      </text>
      <g className="tv-pid-glow" style={{ filter: glow ? 'drop-shadow(0 0 12px rgba(239, 68, 68, 0.9))' : 'none' }} data-glow={glow ? 'true' : 'false'} data-part="domestic">
        <rect x={kTank.x} y={kTank.y} width={kTank.w} height={kTank.h} rx="12" fill="#f8fafc" stroke="#0f172a" strokeWidth="4" />
        <g clipPath={`url(#${ids('tank')})`}>
          {halves.map((h) => {
            const height = (kTank.h * clampLevel(h.level)) / 100;
            return <rect key={h.key} className="tv-pid-level" data-part={`half${h.key}`} x={h.x} y={kTank.y + kTank.h - height} width={kTank.w / 2} height={height} fill={storageTankColour(h.level, 0.7)} />;
          })}
        </g>
        <line x1={kTank.x + kTank.w / 2} x2={kTank.x + kTank.w / 2} y1={kTank.y} y2={kTank.y + kTank.h} stroke="#0f172a" strokeWidth="3" />
        {halves.map((h) => {
          const surface = kTank.h - (kTank.h * clampLevel(h.level)) / 100;
          const by = kTank.y + Math.min(kTank.h - 30, surface + 18);
          const cx = h.x + kTank.w / 4;
          return (
            <g key={h.key} data-part={`badge${h.key}`}>
              <rect x={cx - 50} y={by} width="100" height="30" rx="15" fill="rgba(15, 23, 42, 0.8)" />
              <text x={cx} y={by + 15} dominantBaseline="central" textAnchor="middle" fontSize="16" fontWeight="800" fill="#fff">
                {`${h.key} ${percentText(h.level)}`}
              </text>
            </g>
          );
        })}
      </g>
      <rect x="40" y="470" width="400" height="100" rx="8" fill="#cbd5e1" stroke="#475569" />
      {pumps.map((on, i) => (
        <PanelPump key={i} x={100 + i * 120} y={512} running={on} label={`BP-${i + 1}`} testId={`booster-${i + 1}`} onToggle={() => setPumps((p) => p.map((v, j) => (j === i ? !v : v)))} />
      ))}
      <ToggleButton x={40} y={590} width={90} on={boosterAlarm} text={boosterAlarm ? 'AL ⚠' : 'AL'} onClick={() => setBoosterAlarm((v) => !v)} testId="booster-alarm" />
      <LegendCard
        x={460}
        y={450}
        width={180}
        rows={[
          { colour: rgba(kRed, 1), name: 'HIGH ALARM', range: '≥ 80%', onClick: () => setForceHigh((v) => !v), active: forceHigh, testId: 'legend-high' },
          { colour: '#f97316', name: 'PUMP STOP', range: '70~71%' },
          { colour: rgba(kBlue, 1), name: t('pid.water.normal'), range: '30~69%' },
          { colour: rgba(kGreen, 1), name: 'PUMP START', range: '≤ 30%' },
          { colour: rgba(kAmber, 1), name: 'LOW ALARM', range: '<30%' },
        ]}
      />
      <text x="680" y="36" fontSize="18" fontWeight="800" fill="#7f1d1d">
        {t('pid.water.fire')}
      </text>
      <g transform="translate(680 44) scale(0.75)" data-part="fire" data-level={fire}>
        <FireTankBody level={fire} idOf={ids} twoColourBadge />
      </g>
      <LegendCard
        x={1110}
        y={50}
        width={160}
        rows={[
          { colour: rgba(kRed, 1), name: 'LOW ALARM', range: '≤ 30%', onClick: () => setForceLow((v) => !v), active: forceLow, testId: 'legend-low' },
          { colour: rgba(kAmber, 1), name: 'WARNING', range: '≤ 50%' },
          { colour: rgba(kBlue, 1), name: t('pid.water.charged'), range: '>50%' },
        ]}
      />
      <text x="680" y="330" fontSize="18" fontWeight="800" fill="#14532d">
        {t('pid.water.septic')}
      </text>
      <g transform="translate(680 340)" data-part="septic">
        <SepticTankBody level={levels.septic} idOf={ids} />
      </g>
      {(['pid.water.highLevel', 'pid.water.panelAlarm', 'pid.water.powerFail'] as const).map((key, i) => (
        <ToggleButton
          key={key}
          x={1060}
          y={360 + i * 50}
          width={180}
          height={36}
          on={septicAlarms[i]!}
          text={`${t(key)}${septicAlarms[i] ? ' ⚠' : ''}`}
          onClick={() => setSepticAlarms((s) => s.map((v, j) => (j === i ? !v : v)))}
          testId={`septic-alarm-${i + 1}`}
        />
      ))}
    </PanelFrame>
  );
}
