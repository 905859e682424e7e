// Icons of the fans and dampers, flow meters, lamps and motors: one body per family, a mark
// per variant.
import type { ReactElement } from 'react';

import type { IconArt } from './iconParts';
import { arrowHead, blades, circle, dot, ellipse, flame, glyph, line, path, rect, solid, type IconTable } from './iconParts';

// A flow meter: a pipe run through a round body, the variant's principle inside.
const meter = (inside: IconArt, body = true) => (
  <>
    {path('M1 12 H4 M16 12 H19', 2)}
    {body ? circle(10, 12, 6) : null}
    {inside}
  </>
);

function spokes(cx: number, cy: number, r0: number, r1: number, n: number, paddle = false): IconArt {
  const out: ReactElement[] = [];
  for (let i = 0; i < n; i++) {
    const a = (2 * Math.PI * i) / n;
    const x = (k: number) => (cx + Math.cos(a) * k).toFixed(2);
    const y = (k: number) => (cy + Math.sin(a) * k).toFixed(2);
    out.push(<line key={i} x1={x(r0)} y1={y(r0)} x2={x(r1)} y2={y(r1)} strokeWidth={paddle ? 2 : undefined} />);
  }
  return out;
}

// A motor: ribbed body, shaft to the right, feet; the variant marks it.
const motor = (mark: IconArt, extra?: IconArt) => (
  <>
    {rect(4, 5.5, 10.5, 9.5, 1.5)}
    {path('M14.5 10.2 H18.5 M5.5 15 v2.5 M13 15 v2.5 M3.5 17.5 h11')}
    {mark}
    {extra}
  </>
);

// A fan at (cx, cy) with an air arrow beside it.
const ventFan = (cx: number, from: number, to: number) => (
  <>
    {circle(cx, 10, 5)}
    {blades(cx, 10, 3.8, 3)}
    {line(from, 10, to, 10)}
    {arrowHead(to, 10, to > from ? 'right' : 'left', 2.2)}
  </>
);

export const kMachineIcons: IconTable = {
  // fan
  Fan: (
    <>
      {circle(10, 10, 7.5)}
      {blades(10, 10, 6, 3, -90)}
      {dot(10, 10, 1)}
    </>
  ),
  InductionFan: (
    <>
      {rect(3, 6, 14, 8, 1)}
      {ellipse(3, 10, 1.2, 4)}
      {ellipse(17, 10, 1.2, 4)}
      {blades(10, 10, 2.8, 3)}
    </>
  ),
  Blower: (
    <>
      {path('M9 4.5 a6 6 0 1 0 6 6 V3 H9z')}
      {circle(9, 10.5, 2.2)}
      {path('M2 18.5 h15 M5 16 v2.5 M13 16 v2.5')}
    </>
  ),
  ExhaustFan: (
    <>
      {rect(2, 2, 16, 16, 1.5)}
      {circle(10, 10, 6)}
      {blades(10, 10, 5, 4, 45)}
    </>
  ),
  SiroccoFan: (
    <>
      {circle(10, 10, 7)}
      {circle(10, 10, 3.5)}
      {spokes(10, 10, 3.5, 7, 12)}
    </>
  ),
  RoofFan: (
    <>
      {path('M1.5 18 h17 M7 18 v-6 h6 v6')}
      {path('M3 12 h14 l-2.5 -3.5 h-9z')}
      {line(10, 7, 10, 2.5)}
      {arrowHead(10, 2, 'up', 2)}
    </>
  ),
  FireDamper: (
    <>
      {rect(1.5, 3, 11, 14, 1)}
      {path('M3.5 7.5 l7 -2 M3.5 11 l7 -2 M3.5 14.5 l7 -2')}
      {flame(16, 10, 0.75)}
    </>
  ),
  CircularFireDamper: (
    <>
      {circle(10, 10, 7.5)}
      {line(5.2, 14.8, 14.8, 5.2, 2.2)}
      {dot(10, 10, 1.4)}
    </>
  ),
  VentSupplyFan: ventFan(7, 13, 18),
  VentExhaustFan: ventFan(13, 7, 2),
  // flowmeter
  Flow: (
    <>
      {meter(
        <>
          {line(6, 12, 13, 12)}
          {arrowHead(14, 12, 'right', 2)}
        </>,
      )}
      {rect(6.5, 1.5, 7, 3.5, 0.8)}
      {line(10, 5, 10, 6)}
    </>
  ),
  ElectroMagFlow: meter(
    <>
      {path('M7 8.5 v7 M13 8.5 v7')}
      {glyph(10, 13.8, 'M', 4.5)}
    </>,
  ),
  VortexFlow: meter(
    <>
      {solid('M5.5 10 v4 l2.5 -2z')}
      {path('M9 12 q1.5 -2.5 3 0 q1.5 2.5 3 0')}
    </>,
  ),
  TurbineFlow: meter(blades(10, 12, 4.2, 4, 20)),
  UltrasonicFlow: meter(
    <>
      {line(6.5, 15.5, 13.5, 8.5)}
      {solid('M5 17 h3 v-3z M15 7 h-3 v3z')}
    </>,
  ),
  CoriolisFlow: meter(path('M4 12 h2.5 V5.5 a3.5 3.5 0 0 1 7 0 V12 H16 M8.5 12 V6 a1.5 1.5 0 0 1 3 0 V12'), false),
  PaddleFlow: meter(
    <>
      {circle(10, 12, 2)}
      {spokes(10, 12, 2, 5, 6, true)}
    </>,
  ),
  // lamp
  LampFlat: (
    <>
      {circle(10, 10, 7.5)}
      {circle(10, 10, 4.5)}
    </>
  ),
  LampLED: (
    <>
      {path('M7 12 V7 a3 3 0 0 1 6 0 V12z M5.5 12 h9 M8.5 12 v5.5 M11.5 12 v4')}
    </>
  ),
  LampPanel: (
    <>
      {rect(2.5, 2.5, 15, 15, 2)}
      {rect(6, 6, 8, 8, 1)}
    </>
  ),
  RedLamp: (
    <>
      {circle(10, 8.5, 5)}
      {rect(8, 13.5, 4, 3, 0.6)}
      {path('M10 1 v1 M3 8.5 h1 M16 8.5 h1 M5 3.5 l0.7 0.7 M15 3.5 l-0.7 0.7')}
    </>
  ),
  // motor
  InductionMotor: motor(glyph(9.25, 12.2, 'M', 6)),
  ServoMotor: motor(glyph(9.25, 12.2, 'S', 6), rect(1.5, 7.5, 2.5, 5.5, 0.5)),
  GearMotor: (
    <>
      {rect(2, 5.5, 8, 9.5, 1.5)}
      {rect(10, 4.5, 5, 11.5, 0.8)}
      {path('M15 10.2 H18.5 M3.5 15 v2.5 M13 16 v1.5 M1.5 17.5 h14')}
      {glyph(6, 12.2, 'M', 5)}
      {circle(12.5, 10.2, 1.5)}
    </>
  ),
  StepMotor: motor(path('M6 13 h2 v-2 h2 v-2 h2 v-2 h1')),
  DCMotor: motor(glyph(9.25, 11.8, 'DC', 5)),
  BrakeMotor: motor(
    glyph(9.25, 12.2, 'B', 6),
    <>
      {rect(1.5, 6.5, 2.5, 7.5, 0.5)}
      {line(0.8, 10.2, 4, 10.2)}
    </>,
  ),
  InverterMotor: motor(
    <>
      {glyph(9.25, 13.4, 'M', 5)}
      {path('M6.5 8.2 q1.4 -1.6 2.8 0 t2.8 0')}
    </>,
  ),
};
