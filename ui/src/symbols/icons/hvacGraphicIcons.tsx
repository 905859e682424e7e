// Icons of the HVAC graphic set: panel buttons, air-handling sections, sensors.
import type { IconArt } from './iconParts';
import { arrowHead, blades, circle, dot, ellipse, flame, glyph, line, path, rect, solid, type IconTable } from './iconParts';

const bell = (cx: number, cy: number, s = 1) =>
  path(`M${cx - 4 * s} ${cy + 3 * s} v${-3.5 * s} a${4 * s} ${4 * s} 0 0 1 ${8 * s} 0 v${3.5 * s} l${1.3 * s} ${1.3 * s} h${-10.6 * s}z M${cx - 1.2 * s} ${cy + 6.3 * s} h${2.4 * s}`);

// A panel button: rounded frame with its mark inside.
const panelButton = (mark: IconArt) => (
  <>
    {rect(1.5, 5, 17, 10, 2)}
    {mark}
  </>
);

const asterisk = (cx: number, cy: number, r: number) =>
  path(`M${cx} ${cy - r} V${cy + r} M${cx - r * 0.87} ${cy - r / 2} L${cx + r * 0.87} ${cy + r / 2} M${cx - r * 0.87} ${cy + r / 2} L${cx + r * 0.87} ${cy - r / 2}`);

// A tall air-handling section (coil, damper, filter...) with its mark on the right.
const section = (inside: IconArt, mark?: IconArt) => (
  <>
    {rect(4, 1.5, 8, 17, 0.8)}
    {inside}
    {mark}
  </>
);
const serpentine = path('M6 4 h4 v3 h-4 v3 h4 v3 h-4 v3 h4');

// A scroll housing of a centrifugal fan about (cx, cy), outlet up to the right.
const scroll = (cx: number, cy: number, r: number) => path(`M${cx} ${cy - r} a${r} ${r} 0 1 0 ${r} ${r} V${cy - r - 1.5} H${cx}z`);

const drop = (cx: number, cy: number, s = 1) => path(`M${cx} ${cy - 4 * s} c${2.5 * s} ${3 * s} ${3.5 * s} ${4.5 * s} ${3.5 * s} ${6 * s} a${3.5 * s} ${3.5 * s} 0 0 1 ${-7 * s} 0 c0 ${-1.5 * s} ${1 * s} ${-3 * s} ${3.5 * s} ${-6 * s}z`);

export const kHvacGraphicIcons: IconTable = {
  AlarmButton: bell(10, 9),
  HiAlarmButton: (
    <>
      {bell(7.5, 9, 0.85)}
      {line(16, 15, 16, 4)}
      {arrowHead(16, 3.5, 'up', 2.2)}
    </>
  ),
  LoAlarmButton: (
    <>
      {bell(7.5, 9, 0.85)}
      {line(16, 4, 16, 15)}
      {arrowHead(16, 15.5, 'down', 2.2)}
    </>
  ),
  AnalogValueDisplay: (
    <>
      {rect(1.5, 6, 17, 8, 1)}
      {glyph(10, 12, '0.0', 5.5)}
    </>
  ),
  AnalogValueDisplayDark: (
    <>
      <rect x={1.5} y={6} width={17} height={8} rx={1} fill="currentColor" fillOpacity={0.35} />
      {glyph(10, 12, '0.0', 5.5)}
      {line(3.5, 16.5, 16.5, 16.5)}
    </>
  ),
  AutoManualButton: panelButton(glyph(10, 11.8, 'A/M', 5)),
  OpClButton: panelButton(glyph(10, 11.8, 'O/C', 5)),
  OpenCloseButton: panelButton(solid('M3.5 10 l3.5 -3 v6z M16.5 10 l-3.5 -3 v6z M9 8 h2 v4 h-2z')),
  OnOffButton: path('M6.3 5.5 a6.5 6.5 0 1 0 7.4 0 M10 2.5 v7'),
  UseUnuseButton: panelButton(path('M4 10 l2 2 l3 -4 M12 8 l4 4 M16 8 l-4 4')),
  SeasonToggleButton: panelButton(
    <>
      {circle(6, 10, 1.8)}
      {path('M6 6.5 v0.8 M6 12.7 v0.8 M2.5 10 h0.8 M8.7 10 h0.8')}
      {line(10, 6, 10, 14)}
      {asterisk(14, 10, 2.8)}
    </>,
  ),
  StartStopButton: (
    <>
      {rect(1, 5, 18, 10, 2)}
      {solid('M4 7.3 v5.4 l4.5 -2.7z')}
      <rect x={11.5} y={7.5} width={5} height={5} fill="currentColor" stroke="none" />
    </>
  ),
  DehumidifyButton: (
    <>
      {drop(10, 10.5, 1.1)}
      {line(3.5, 17, 16.5, 3.5)}
    </>
  ),
  FireButton2D: (
    <>
      {circle(10, 10, 8)}
      {flame(10, 10, 1.1)}
    </>
  ),
  PageSelectButton: (
    <>
      {path('M4.5 2 h7 l3.5 3.5 V18 h-10.5z')}
      {line(7, 12, 12, 12)}
      {arrowHead(12.5, 12, 'right', 2)}
    </>
  ),
  LightPanelBadge: (
    <>
      {rect(1.5, 4.5, 17, 11, 1.5)}
      {circle(5.5, 10, 2)}
      {dot(10, 10, 2)}
      {circle(14.5, 10, 2)}
    </>
  ),
  Casing2D: (
    <>
      {rect(1, 6, 18, 8)}
      {path('M5.5 6 v8 M14.5 6 v8')}
    </>
  ),
  Casing2DDark: (
    <>
      <rect x={1} y={6} width={18} height={8} fill="currentColor" fillOpacity={0.35} />
      {path('M5.5 6 v8 M14.5 6 v8')}
    </>
  ),
  CentrifugalFan2D: (
    <>
      {scroll(9, 11, 6.5)}
      {blades(9, 11, 4, 6)}
    </>
  ),
  DirectCoupledFan2D: (
    <>
      {scroll(12, 11, 5.5)}
      {circle(12, 11, 2)}
      {rect(1.5, 8.5, 3.5, 5, 0.6)}
      {line(5, 11, 10, 11)}
    </>
  ),
  ChilledWaterCoil2D: section(serpentine, asterisk(16, 10, 2.5)),
  HotWaterCoil2D: section(serpentine, flame(16, 10, 0.75)),
  Humidifier2D: section(
    <>
      {line(8, 3, 8, 17)}
      {dot(6, 6, 0.7)}
      {dot(10, 8, 0.7)}
      {dot(6, 10, 0.7)}
      {dot(10, 12, 0.7)}
      {dot(6, 14, 0.7)}
    </>,
    drop(16, 10.5, 0.6),
  ),
  Damper2D: section(path('M5 5 l6 -2 M5 9 l6 -2 M5 13 l6 -2 M5 17 l6 -2')),
  Filter2D: section(path('M4 3 l8 2.5 l-8 2.5 l8 2.5 l-8 2.5 l8 2.5 l-8 2.5')),
  DPSensor2D: (
    <>
      {circle(10, 8, 5.5)}
      {glyph(10, 9.8, 'ΔP', 4.8)}
      {path('M7.5 13 v5 M12.5 13 v5')}
    </>
  ),
  HeatDetector: (
    <>
      {line(2, 4, 18, 4)}
      {path('M4.5 4 v1.5 a5.5 4 0 0 0 11 0 V4')}
      {path('M7 18.5 q-1 -1.3 0 -2.6 t0 -2.6 M10 18.5 q-1 -1.3 0 -2.6 t0 -2.6 M13 18.5 q-1 -1.3 0 -2.6 t0 -2.6')}
    </>
  ),
  TemperatureSensor: (
    <>
      {path('M8 12.5 V4 a2 2 0 0 1 4 0 V12.5 a3.6 3.6 0 1 1 -4 0z')}
      {dot(10, 15.3, 1.7)}
      {line(10, 14, 10, 6.5)}
    </>
  ),
  VAVBox2D: (
    <>
      {rect(6, 5, 12, 10, 0.8)}
      {ellipse(3.5, 10, 1.5, 3)}
      {path('M5 7 h1 M5 13 h1')}
      {glyph(12, 11.8, 'VAV', 4.2)}
    </>
  ),
  AbsorptionChiller2D: (
    <>
      {rect(1.5, 4, 17, 12, 1)}
      {path('M1.5 10 h17 M11 4 v12')}
      {flame(15, 6.8, 0.5)}
      {asterisk(6, 13, 2)}
    </>
  ),
  CoolingTower2D: (
    <>
      {rect(3, 6, 14, 12)}
      {path('M5 10.5 h10 M5 13 h10 M5 15.5 h10')}
      {ellipse(10, 4, 5, 1.5)}
      {path('M8 2.5 V6 M12 2.5 V6')}
    </>
  ),
  InlinePump2D: (
    <>
      {rect(6.5, 1.5, 7, 6, 1)}
      {line(10, 7.5, 10, 9)}
      {circle(10, 13, 4)}
      {path('M1 13 h5 M14 13 h5')}
      {blades(10, 13, 2.4, 3)}
    </>
  ),
};
