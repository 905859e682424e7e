// A steel water tank on its frame, filled in the storage-tank colour, single or split A / B, with
// side gauges and the floating level label.
import type { HtmlSymbolProps } from '../../canvas/symbol';
import { useScopedIds } from './pidHooks';
import { TankGauge } from './TankGauge';
import { kTankBody as kBody } from './tankGeometry';
import { boundLevel, clampLevel, levelLabelBox, percentText, storageTankColour, tankLevel, waterLabelAlarm } from './pidRules';


interface Half {
  key: string;
  x: number;
  w: number;
  level: number;
}

export function WaterTank3D({ inputs }: HtmlSymbolProps) {
  const comp = inputs.comp as Record<string, unknown>;
  const ids = useScopedIds('wt3d', comp.id);
  const dual = typeof comp.tankMode === 'string' && comp.tankMode !== 'single';
  const tags = comp.tags as Record<string, unknown> | undefined;
  const first = clampLevel(tankLevel(tags, inputs.lvl, inputs.val, 65));
  const second = clampLevel(boundLevel(tags, 'val2', inputs.val2, 65));
  const halves: Half[] = dual
    ? [
        { key: 'A', x: kBody.x, w: kBody.w / 2, level: first },
        { key: 'B', x: kBody.x + kBody.w / 2, w: kBody.w / 2, level: second },
      ]
    : [{ key: '', x: kBody.x, w: kBody.w, level: first }];
  const showLabel = comp.showLevelLabel !== false;
  const fontSize = typeof comp.levelFontSize === 'number' && comp.levelFontSize > 0 ? comp.levelFontSize : 22;
  const box = levelLabelBox(fontSize);
  const style = (comp.style ?? {}) as Record<string, unknown>;
  const captionSize = typeof style.labelFontSize === 'number' ? style.labelFontSize : 16;
  const captionColour = typeof style.textColor === 'string' ? style.textColor : '#1e293b';
  const labelColour = typeof comp.levelTextColor === 'string' ? comp.levelTextColor : '#0f172a';
  return (
    <svg width="100%" height="100%" viewBox="0 0 590 365" style={{ display: 'block' }} data-level={halves.map((h) => h.level).join(' ')}>
      <defs>
        <linearGradient id={ids('steel')} x1="0" y1="0" x2="1" y2="0">
          <stop offset="0" stopColor="#94a3b8" />
          <stop offset="0.45" stopColor="#f1f5f9" />
          <stop offset="1" stopColor="#64748b" />
        </linearGradient>
        <clipPath id={ids('body')}>
          <rect x={kBody.x} y={kBody.y} width={kBody.w} height={kBody.h} rx="10" />
        </clipPath>
      </defs>
      {[110, 300, 480].map((x) => (
        <rect key={x} x={x} y={kBody.y + kBody.h} width="14" height="42" fill="#475569" />
      ))}
      <rect x={kBody.x - 10} y={kBody.y + kBody.h + 38} width={kBody.w + 20} height="8" fill="#334155" />
      <rect x={kBody.x} y={kBody.y} width={kBody.w} height={kBody.h} rx="10" fill={`url(#${ids('steel')})`} stroke="#334155" strokeWidth="3" />
      <g clipPath={`url(#${ids('body')})`}>
        {halves.map((h) => {
          const height = (kBody.h * h.level) / 100;
          return (
            <rect key={h.key} className="tv-pid-level" data-part={`water${h.key}`} x={h.x} y={kBody.y + kBody.h - height} width={h.w} height={height} fill={storageTankColour(h.level, 0.85)} />
          );
        })}
        {[1, 2, 3, 4].map((i) => (
          <line key={i} x1={kBody.x} x2={kBody.x + kBody.w} y1={kBody.y + (kBody.h * i) / 5} y2={kBody.y + (kBody.h * i) / 5} stroke="#475569" strokeOpacity="0.35" />
        ))}
      </g>
      {dual && <line x1={kBody.x + kBody.w / 2} x2={kBody.x + kBody.w / 2} y1={kBody.y} y2={kBody.y + kBody.h} stroke="#1e293b" strokeWidth="3" strokeDasharray="10 6" />}
      <rect x={kBody.x - 6} y={kBody.y - 8} width={kBody.w + 12} height="8" rx="2" fill="#475569" />
      <ellipse cx={kBody.x + kBody.w / 2} cy={kBody.y - 12} rx="34" ry="8" fill="#64748b" stroke="#334155" strokeWidth="2" />
      {dual ? (
        <>
          <TankGauge x={kBody.x - 34} level={first} prefix="A" />
          <TankGauge x={kBody.x + kBody.w + 20} level={second} prefix="B" />
        </>
      ) : (
        <TankGauge x={kBody.x + kBody.w + 20} level={first} prefix="" />
      )}
      {showLabel &&
        halves.map((h) => {
          const surface = kBody.y + kBody.h - (kBody.h * h.level) / 100;
          const alarm = waterLabelAlarm(h.level);
          const y = Math.max(kBody.y + 2, Math.min(kBody.y + kBody.h - box.height - 2, surface - box.height - 6));
          const cx = h.x + h.w / 2;
          return (
            <g key={h.key} data-part={`label${h.key}`} data-alarm={alarm ? 'true' : 'false'} className="tv-pid-level">
              <rect x={cx - box.width / 2} y={y} width={box.width} height={box.height} rx="8" fill={alarm ? '#fee2e2' : 'rgba(255,255,255,0.92)'} stroke={alarm ? '#dc2626' : '#334155'} strokeWidth="2" />
              <text x={cx} y={y + box.height / 2} dominantBaseline="central" textAnchor="middle" fontSize={fontSize} fontWeight="700" fill={alarm ? '#b91c1c' : labelColour}>
                {`${h.key ? `${h.key} ` : ''}${percentText(h.level)}`}
              </text>
            </g>
          );
        })}
      {inputs.effectiveLabel && (
        <text x={kBody.x + kBody.w / 2} y="362" textAnchor="middle" fontSize={captionSize} fontWeight="700" fill={captionColour}>
          {inputs.effectiveLabel}
        </text>
      )}
    </svg>
  );
}
