// The drainage panel's floor-plan overlay: a tab per basement floor, the hatched plan with its
// rooms, and the floor's four pits as markers with their callouts.
import { useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { kFloors, kPits, type PitShown } from './drainageData';
import { kMarkerColours, markerDotRadius, markerKind, markerRipples } from './pidRules';

export interface DrainageFloorPlanProps {
  pits: readonly PitShown[];
  labelOf: (index: number) => string;
  onClose: () => void;
  idOf: (name: string) => string;
}

const kPlan = { x: 60, y: 110, w: 1160, h: 500 };

export function DrainageFloorPlan({ pits, labelOf, onClose, idOf }: DrainageFloorPlanProps) {
  const { t } = useI18n();
  const [floor, setFloor] = useState<(typeof kFloors)[number]>('B1');
  const onFloor = kPits.map((p, i) => ({ p, i })).filter(({ p }) => p.floor === floor);
  const room = (x: number, y: number, w: number, h: number, name: string, sub: string) => (
    <g>
      <rect x={kPlan.x + x} y={kPlan.y + y} width={w} height={h} fill="#1e293b" stroke="#64748b" strokeWidth="2" />
      <text x={kPlan.x + x + w / 2} y={kPlan.y + y + h / 2 - 4} textAnchor="middle" fontSize="15" fontWeight="700" fill="#e2e8f0">
        {name}
      </text>
      <text x={kPlan.x + x + w / 2} y={kPlan.y + y + h / 2 + 14} textAnchor="middle" fontSize="10" fill="#94a3b8">
        {sub}
      </text>
    </g>
  );
  return (
    <g data-testid="pit-floor-plan">
      <rect x="0" y="0" width="1280" height="680" fill="rgba(2, 6, 23, 0.94)" />
      <text x="60" y="40" fontSize="22" fontWeight="800" fill="#f8fafc">
        {t('pid.drain.mapTitle')}
      </text>
      <text x="60" y="60" fontSize="11" fill="#94a3b8" letterSpacing="2">
        DRAINAGE FLOOR PLAN
      </text>
      <g className="tv-pid-click" onClick={onClose} data-testid="pit-map-close">
        <rect x="1196" y="14" width="40" height="40" rx="8" fill="#1e293b" />
        <text x="1216" y="42" textAnchor="middle" fontSize="26" fill="#f8fafc">
          ×
        </text>
      </g>
      {kFloors.map((f, i) => {
        const high = kPits.some((p, j) => p.floor === f && pits[j]!.level >= 80);
        return (
          <g key={f} className={`tv-pid-click${high ? ' tv-pid-pulse' : ''}`} onClick={() => setFloor(f)} data-testid={`pit-floor-${f}`}>
            <rect x={420 + i * 110} y="24" width="100" height="34" rx="6" fill={f === floor ? '#2563eb' : '#1e293b'} stroke={high ? '#ef4444' : '#475569'} strokeWidth="2" />
            <text x={470 + i * 110} y="46" textAnchor="middle" fontSize="15" fontWeight="700" fill="#f8fafc">
              {`${f}${t('pid.drain.floorSuffix')}`}
            </text>
          </g>
        );
      })}
      <defs>
        <pattern id={idOf('hatch')} width="12" height="12" patternUnits="userSpaceOnUse" patternTransform="rotate(45)">
          <line x1="0" y1="0" x2="0" y2="12" stroke="#334155" strokeWidth="2" />
        </pattern>
      </defs>
      <rect x={kPlan.x} y={kPlan.y} width={kPlan.w} height={kPlan.h} fill="#0f172a" stroke="#475569" strokeWidth="3" />
      <rect x={kPlan.x} y={kPlan.y} width={kPlan.w} height={kPlan.h} fill={`url(#${idOf('hatch')})`} opacity="0.5" />
      {Array.from({ length: 7 }, (_, c) => Array.from({ length: 3 }, (_, r) => <rect key={`${c}-${r}`} x={kPlan.x + 80 + c * 160} y={kPlan.y + 100 + r * 150} width="14" height="14" fill="#64748b" />))}
      {[0, 1, 2].map((z) => (
        <g key={z}>
          {Array.from({ length: 6 }, (_, b) => (
            <rect key={b} x={kPlan.x + 40 + z * 300 + b * 40} y={kPlan.y + 330} width="34" height="60" fill="none" stroke="#e2e8f0" strokeOpacity="0.4" />
          ))}
          <text x={kPlan.x + 160 + z * 300} y={kPlan.y + 420} textAnchor="middle" fontSize="14" fill="#cbd5e1">
            {t(`pid.drain.bay${z + 1}`)}
          </text>
        </g>
      ))}
      {room(540, 20, 120, 90, 'E/L', 'CORE')}
      {room(940, 20, 200, 110, t('pid.drain.mechRoom'), 'MECHANICAL ROOM')}
      {room(940, 150, 200, 90, t('pid.drain.elecRoom'), 'ELECTRICAL ROOM')}
      {room(20, 20, 180, 90, t('pid.drain.waterTank'), 'WATER TANK')}
      <text x={kPlan.x + 20} y={kPlan.y + kPlan.h - 14} fontSize="14" fontWeight="800" fill="#22c55e">
        IN
      </text>
      <text x={kPlan.x + kPlan.w - 50} y={kPlan.y + kPlan.h - 14} fontSize="14" fontWeight="800" fill="#f97316">
        OUT
      </text>
      <text x={kPlan.x + kPlan.w / 2} y={kPlan.y + kPlan.h + 22} textAnchor="middle" fontSize="12" fill="#94a3b8">
        W: 128.5m
      </text>
      <text x={kPlan.x + kPlan.w + 8} y={kPlan.y + kPlan.h / 2} fontSize="12" fill="#94a3b8" transform={`rotate(90 ${kPlan.x + kPlan.w + 8} ${kPlan.y + kPlan.h / 2})`}>
        H: 72.0m
      </text>
      {onFloor.map(({ p, i }) => {
        const s = pits[i]!;
        const kind = markerKind(s.level, s.pumpA || s.pumpB);
        const colour = kMarkerColours[kind];
        const [mx, my] = [kPlan.x + p.plan[0], kPlan.y + p.plan[1]];
        return (
          <g key={p.id} data-testid={`pit-marker-${p.id}`} data-kind={kind} data-colour={colour}>
            {markerRipples(kind) && <circle className="tv-pid-ripple" cx={mx} cy={my} r="14" fill="none" stroke={colour} strokeWidth="2" />}
            <circle cx={mx} cy={my} r="14" fill={colour} opacity="0.35" />
            <circle cx={mx} cy={my} r={markerDotRadius(s.level)} fill={colour} />
            <rect x={mx + 20} y={my - 44} width="170" height="62" rx="6" fill="rgba(15, 23, 42, 0.9)" stroke={colour} />
            <text x={mx + 28} y={my - 26} fontSize="13" fontWeight="800" fill="#f8fafc">
              {`${p.id}  ${s.level.toFixed(1)}%`}
            </text>
            <text x={mx + 28} y={my - 9} fontSize="11" fill="#cbd5e1">
              {labelOf(i)}
            </text>
            <circle cx={mx + 34} cy={my + 6} r="5" fill={s.pumpA ? '#22c55e' : '#475569'} />
            <text x={mx + 42} y={my + 10} fontSize="10" fill="#cbd5e1">
              A
            </text>
            <circle cx={mx + 64} cy={my + 6} r="5" fill={s.pumpB ? '#22c55e' : '#475569'} />
            <text x={mx + 72} y={my + 10} fontSize="10" fill="#cbd5e1">
              B
            </text>
          </g>
        );
      })}
      {(
        [
          ['alarm', 'pid.drain.legendHigh'],
          ['warning', 'pid.drain.legendWarn'],
          ['running', 'pid.drain.legendRun'],
          ['idle', 'pid.drain.legendIdle'],
        ] as const
      ).map(([kind, key], i) => (
        <g key={kind}>
          <circle cx={80 + i * 170} cy="650" r="7" fill={kMarkerColours[kind]} />
          <text x={94 + i * 170} y="655" fontSize="13" fill="#e2e8f0">
            {t(key)}
          </text>
        </g>
      ))}
    </g>
  );
}
