// Icons of the plant: heat sources, tanks, pumps, drainage, chillers, valves and sensors.
import type { IconArt } from './iconParts';
import { circle, dot, ellipse, flame, glyph, isoBox, line, path, rect, waves, type IconTable } from './iconParts';

// A valve body (two triangles meeting in the middle) with what sits on its stem.
const valve = (top: IconArt) => (
  <>
    {path('M3 11 V17 L17 11 V17Z')}
    {line(10, 14, 10, 7.5)}
    {top}
  </>
);

// A pump: round casing with its outlet tangent at the top right.
const pumpCasing = (cx: number, cy: number, r: number) => (
  <>
    {circle(cx, cy, r)}
    {path(`M${cx} ${cy - r} H${cx + r + 1.5} M${cx + r + 1.5} ${cy - r - 1.5} v3`)}
  </>
);

// A pit seen in section with water in it.
const pit = (
  <>
    {path('M2 4 V18 H18 V4')}
    {path('M1 4 h3 M16 4 h3')}
  </>
);

export const kEquipmentIcons: IconTable = {
  // heat
  Boiler: (
    <>
      {rect(4, 4, 12, 14, 2)}
      {path('M12.5 4 V1.5')}
      {flame(10, 11.5, 1)}
    </>
  ),
  Hex: (
    <>
      {rect(4, 3.5, 12, 13, 1)}
      {path('M7 3.5 v13 M10 3.5 v13 M13 3.5 v13')}
      {path('M6 1 v2.5 M14 16.5 v2.5')}
    </>
  ),
  TCV: valve(
    <>
      {path('M5 7.5 a5 4.5 0 0 1 10 0z')}
      {glyph(10, 6.8, 'T', 4)}
    </>,
  ),
  WaterTankHeatingCoilFull: (
    <>
      {rect(1.5, 5.5, 17, 9, 3)}
      {path('M4 12 l1.5 -3 l1.5 3 l1.5 -3 l1.5 3 l1.5 -3 l1.5 3 l1.5 -3 l1.5 3 l1.5 -3')}
      {path('M5 14.5 v2 M15 14.5 v2')}
    </>
  ),
  PipeHeatingCoil: (
    <>
      {path('M1 8 h18 M1 12 h18')}
      {ellipse(6, 10, 1.3, 4)}
      {ellipse(10, 10, 1.3, 4)}
      {ellipse(14, 10, 1.3, 4)}
    </>
  ),
  // tank
  WaterTank3D: (
    <>
      {isoBox(2, 8, 11, 7, 9.5)}
      {waves(12.5, 3.5, 3)}
    </>
  ),
  FireTank3D: (
    <>
      {isoBox(2, 8, 11, 7, 9.5)}
      {flame(7.5, 12.5, 0.8)}
    </>
  ),
  SepticTank3D: (
    <>
      {isoBox(2, 8, 11, 7, 9.5)}
      {path('M5.7 10 v7.5 M9.3 10 v7.5')}
      {dot(3.9, 14, 0.7)}
      {dot(7.5, 12.5, 0.7)}
      {dot(11.2, 15, 0.7)}
    </>
  ),
  WaterTank: (
    <>
      {rect(2, 4, 16, 13, 1)}
      {waves(10, 4, 4)}
    </>
  ),
  HighTank: (
    <>
      {rect(4, 2, 12, 9, 1)}
      {waves(6.5, 5.5, 3)}
      {path('M5.5 11 L4 18.5 M14.5 11 L16 18.5 M5 15 h10')}
    </>
  ),
  FireTank: (
    <>
      {rect(2, 4, 16, 13, 1)}
      {flame(10, 10.5, 1.1)}
    </>
  ),
  Tank: (
    <>
      {ellipse(10, 4, 5.5, 2)}
      {path('M4.5 4 V16 a5.5 2 0 0 0 11 0 V4')}
    </>
  ),
  // pump
  CentrifugalPump: (
    <>
      {pumpCasing(9, 11, 6)}
      {path('M6 8 L13 11 L6 14z')}
    </>
  ),
  MultistagePump: (
    <>
      {rect(2.5, 7, 15, 7, 1)}
      {path('M6 7 v7 M10 7 v7 M14 7 v7')}
      {path('M4.5 7 V4 M15.5 7 V4 M2 17.5 h16 M4.5 14 v3.5 M15.5 14 v3.5')}
    </>
  ),
  BoosterPump: (
    <>
      {path('M2 3.5 h16 M6 3.5 v5 M14 3.5 v5 M2 17.5 h16')}
      {circle(6, 12, 3.5)}
      {circle(14, 12, 3.5)}
    </>
  ),
  DrainPump: (
    <>
      {pit}
      {rect(7, 10, 6, 7, 2)}
      {line(10, 10, 10, 1.5)}
      {waves(7, 3, 2)}
      {waves(7, 11, 2)}
    </>
  ),
  DrainagePit: (
    <>
      {pit}
      {rect(4.5, 11.5, 4, 5.5, 1)}
      {rect(11.5, 11.5, 4, 5.5, 1)}
      {path('M6.5 11.5 V2 M13.5 11.5 V2')}
      {path('M3 8.5 h2 M8 8.5 h4 M15 8.5 h2')}
    </>
  ),
  SumpTank3DStandalone: (
    <>
      {isoBox(2, 8, 11, 7, 9.5)}
      {rect(5, 12.5, 4, 4.5, 1)}
      {path('M7 12.5 V3 h9')}
    </>
  ),
  // drainage
  SewagePackage: (
    <>
      {rect(2, 6, 16, 12, 1)}
      {path('M2 10 h16')}
      {circle(7, 14, 2)}
      {circle(13, 14, 2)}
      {path('M7 12 V3 M13 12 V3 M5 3 h10')}
    </>
  ),
  // chiller
  Chiller: (
    <>
      {rect(2, 9, 16, 4, 2)}
      {rect(2, 14, 16, 4, 2)}
      {circle(10, 5, 3)}
      {path('M10 8 v1 M8.2 5 h3.6')}
    </>
  ),
  AbsorptionChiller: (
    <>
      {rect(2, 10.5, 11, 3.5, 1.75)}
      {rect(2, 15, 11, 3.5, 1.75)}
      {rect(14.5, 3, 3.5, 15.5, 1.75)}
      {flame(7.5, 5.5, 0.75)}
    </>
  ),
  CoolingTower: (
    <>
      {path('M4 18 L6 7 h8 L16 18z')}
      {path('M7 7 V4.5 h6 V7 M7 2.5 h6')}
      {path('M5.8 12.5 h8.4 M5 15.5 h10')}
    </>
  ),
  // hvac
  Valve: valve(line(6, 7.5, 14, 7.5)),
  Sensor: (
    <>
      {rect(5.5, 1.5, 9, 6.5, 1.5)}
      {glyph(10, 6.6, 'T', 4.5)}
      {line(10, 8, 10, 18.5, 2)}
    </>
  ),
  DuctTempSensor: (
    <>
      {rect(1, 11, 18, 7)}
      {rect(6.5, 2, 7, 5, 1)}
      {line(10, 7, 10, 15.5, 1.8)}
    </>
  ),
};
