// The chart: saturation, humidity and enthalpy lines, the four state points and the hover read-out.
import { useMemo, useRef, useState, type MouseEvent } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import type { Analysis } from './analysis';
import {
  clipPolygon,
  enthalpyLabels,
  enthalpyLine,
  hoverBoxOrigin,
  hoverReading,
  insidePlot,
  kChart,
  kEnthalpyLines,
  kHoverBox,
  kHumidityGrid,
  kHumidityTicks,
  kPlotHeight,
  kPlotWidth,
  kRhCurves,
  kRhLabels,
  kRhLabelTemp,
  kSaturationLabelTemp,
  kTempTicks,
  pointsText,
  rhCurve,
  saturationCurve,
  saturationX,
  toPx,
  toPy,
} from './chartGeometry';
import { humidityRatio } from './psychrometrics';

export const kStateColours = { oa: '#22c55e', ra: '#3b82f6', ma: '#a855f7', sa: '#ef4444' } as const;
type StateName = keyof typeof kStateColours;

// The static lines do not depend on the readings.
function useStaticLines() {
  return useMemo(
    () => ({
      saturation: pointsText(saturationCurve()),
      clip: pointsText(clipPolygon()),
      rh: kRhCurves.map((rh) => ({ rh, points: pointsText(rhCurve(rh)) })),
      enthalpy: kEnthalpyLines.map((h) => ({ h, points: pointsText(enthalpyLine(h)) })),
      enthalpyLabels: enthalpyLabels(),
    }),
    [],
  );
}

export function PsychroChart({ analysis }: { analysis: Analysis }) {
  const { t } = useI18n();
  const lines = useStaticLines();
  const svg = useRef<SVGSVGElement>(null);
  const [pointer, setPointer] = useState<{ px: number; py: number } | null>(null);

  const move = (event: MouseEvent<SVGSVGElement>) => {
    const box = svg.current?.getBoundingClientRect();
    if (!box || box.width === 0) return;
    const px = ((event.clientX - box.left) / box.width) * kChart.width;
    const py = ((event.clientY - box.top) / box.height) * kChart.height;
    setPointer(insidePlot(px, py) ? { px, py } : null);
  };

  const right = kChart.left + kPlotWidth;
  const bottom = kChart.top + kPlotHeight;
  const at = (name: StateName) => ({ px: toPx(analysis[name].t), py: toPy(analysis[name].x) });
  const arrow = (from: StateName, to: StateName, colour: string, dashed: boolean) => {
    const a = at(from);
    const b = at(to);
    return <line key={`${from}-${to}`} x1={a.px} y1={a.py} x2={b.px} y2={b.py} stroke={colour} strokeWidth={2} strokeDasharray={dashed ? '6 4' : undefined} markerEnd={`url(#tv-psy-arrow-${from})`} />;
  };
  const reading = pointer ? hoverReading(pointer.px, pointer.py) : null;
  const boxAt = pointer ? hoverBoxOrigin(pointer.px, pointer.py) : null;

  return (
    <svg ref={svg} viewBox={`0 0 ${kChart.width} ${kChart.height}`} className="tv-psy-chart" data-testid="psy-chart" onMouseMove={move} onMouseLeave={() => setPointer(null)}>
      <defs>
        <clipPath id="tv-psy-plot">
          <rect x={kChart.left} y={kChart.top} width={kPlotWidth} height={kPlotHeight} />
        </clipPath>
        <clipPath id="tv-psy-under-saturation">
          <polygon points={lines.clip} />
        </clipPath>
        {(Object.keys(kStateColours) as StateName[]).map((name) => (
          <marker key={name} id={`tv-psy-arrow-${name}`} viewBox="0 0 10 10" refX={16} refY={5} markerWidth={7} markerHeight={7} orient="auto-start-reverse">
            <path d="M0,0 L10,5 L0,10 z" fill={kStateColours[name]} />
          </marker>
        ))}
      </defs>
      <rect x={kChart.left} y={kChart.top} width={kPlotWidth} height={kPlotHeight} className="tv-psy-plot-bg" />
      <g clipPath="url(#tv-psy-under-saturation)">
        {kTempTicks.map((tc) => (
          <line key={`gt${tc}`} x1={toPx(tc)} x2={toPx(tc)} y1={kChart.top} y2={bottom} className="tv-psy-grid" />
        ))}
        {kHumidityGrid.map((x) => (
          <line key={`gx${x}`} x1={kChart.left} x2={right} y1={toPy(x)} y2={toPy(x)} className="tv-psy-grid" />
        ))}
        {lines.enthalpy.map((e) => (
          <polyline key={`h${e.h}`} points={e.points} className="tv-psy-enthalpy" />
        ))}
        {lines.rh.map((c) => (
          <polyline key={`rh${c.rh}`} points={c.points} className="tv-psy-rh" strokeDasharray="4 3" />
        ))}
        {kRhLabels.map((rh) => (
          <text key={`rl${rh}`} x={toPx(kRhLabelTemp)} y={toPy(humidityRatio(kRhLabelTemp, rh)) - 4} className="tv-psy-label">
            {rh}%
          </text>
        ))}
      </g>
      <g clipPath="url(#tv-psy-plot)">
        {lines.enthalpyLabels.map((l) => (
          <text key={l.text} x={l.px - 6} y={l.py - 6} textAnchor="end" className="tv-psy-label tv-psy-h-label">
            {l.text}
          </text>
        ))}
        <polyline points={lines.saturation} className="tv-psy-saturation" data-testid="psy-saturation" />
        <text x={toPx(kSaturationLabelTemp) - 95} y={toPy(saturationX(kSaturationLabelTemp)) - 6} className="tv-psy-label tv-psy-sat-label">
          {t('psy.saturationLabel')}
        </text>
      </g>
      <rect x={kChart.left} y={kChart.top} width={kPlotWidth} height={kPlotHeight} className="tv-psy-frame" />
      {kTempTicks.map((tc) => (
        <text key={`tt${tc}`} x={toPx(tc)} y={bottom + 16} textAnchor="middle" className="tv-psy-tick">
          {tc}
        </text>
      ))}
      {kHumidityTicks.map((x) => (
        <text key={`tx${x}`} x={right + 8} y={toPy(x) + 4} className="tv-psy-tick">
          {x}
        </text>
      ))}
      <text x={kChart.left + kPlotWidth / 2} y={kChart.height - 6} textAnchor="middle" className="tv-psy-axis">
        {t('psy.axisT')}
      </text>
      <text x={right + 8} y={kChart.top - 12} className="tv-psy-axis">
        {t('psy.axisX')}
      </text>
      <g clipPath="url(#tv-psy-plot)">
        {arrow('oa', 'ma', kStateColours.oa, true)}
        {arrow('ra', 'ma', kStateColours.ra, true)}
        {arrow('ma', 'sa', kStateColours.ma, false)}
        {(Object.keys(kStateColours) as StateName[]).map((name) => {
          const p = at(name);
          return (
            <g key={name} data-testid={`psy-point-${name}`}>
              <circle cx={p.px} cy={p.py} r={7} fill={kStateColours[name]} stroke="#fff" strokeWidth={1.5} />
              <text x={p.px + 10} y={p.py - 8} className="tv-psy-point-label" fill={kStateColours[name]}>
                {name.toUpperCase()}
              </text>
            </g>
          );
        })}
      </g>
      {pointer && reading && boxAt && (
        <g pointerEvents="none" data-testid="psy-hover">
          <line x1={pointer.px} x2={pointer.px} y1={kChart.top} y2={bottom} className="tv-psy-cross" />
          <line x1={kChart.left} x2={right} y1={pointer.py} y2={pointer.py} className="tv-psy-cross" />
          <rect x={boxAt.px} y={boxAt.py} width={kHoverBox.width} height={kHoverBox.height} rx={6} className="tv-psy-hover-box" />
          <text x={boxAt.px + 10} y={boxAt.py + 18} className="tv-psy-hover-title">
            {t('psy.hoverTitle')}
          </text>
          <text x={boxAt.px + 10} y={boxAt.py + 36} className="tv-psy-hover-line">
            {`${t('psy.hoverT')}${reading.t.toFixed(1)} °C`}
          </text>
          <text x={boxAt.px + 10} y={boxAt.py + 52} className="tv-psy-hover-line">
            {`${t('psy.hoverRh')}${reading.rh.toFixed(1)} %`}
          </text>
          <text x={boxAt.px + 10} y={boxAt.py + 68} className="tv-psy-hover-line">
            {`${t('psy.hoverX')}${reading.x.toFixed(2)} g/kg'`}
          </text>
          <text x={boxAt.px + 10} y={boxAt.py + 84} className="tv-psy-hover-line">
            {`${t('psy.hoverH')}${reading.h.toFixed(1)} kJ/kg`}
          </text>
        </g>
      )}
    </svg>
  );
}
