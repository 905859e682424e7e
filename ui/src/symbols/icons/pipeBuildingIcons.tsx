// Icons of the pipe fittings, the controllers and the buildings.
import type { IconArt } from './iconParts';
import { bolt, dot, flame, glyph, line, path, rect, solid, type IconTable } from './iconParts';

type Arm = 't' | 'b' | 'l' | 'r';
const kArmEnd: Record<Arm, string> = { t: '10 1', b: '10 19', l: '1 10', r: '19 10' };
const kPipeWidth = 3.2;

// A fitting: thick runs from the centre to each arm.
const fitting = (...arms: Arm[]) => (
  <g strokeLinecap="butt">{path(arms.map((a) => `M10 10 L${kArmEnd[a]}`).join(' '), kPipeWidth)}</g>
);

// An elbow: two arms joined by a bend.
const elbow = (vertical: 't' | 'b', horizontal: 'l' | 'r') => {
  const sy = vertical === 't' ? -1 : 1;
  const sx = horizontal === 'l' ? -1 : 1;
  const sweep = sx * sy > 0 ? 1 : 0;
  // Centred in the box: the bend sits in the middle, not in a corner.
  return (
    <g strokeLinecap="butt" transform={`translate(${-4.5 * sx} ${-4.5 * sy})`}>
      {path(`M10 ${10 + 9 * sy} V${10 + 4 * sy} A4 4 0 0 ${sweep} ${10 + 4 * sx} 10 H${10 + 9 * sx}`, kPipeWidth)}
    </g>
  );
};

// A building on the ground line.
const onGround = (art: IconArt) => (
  <>
    {line(1, 18.5, 19, 18.5)}
    {art}
  </>
);

const windows = (xs: number[], ys: number[]) => (
  <>
    {xs.flatMap((x) => ys.map((y) => <rect key={`${x}_${y}`} x={x} y={y} width={1.4} height={1.4} fill="currentColor" stroke="none" />))}
  </>
);

export const kPipeBuildingIcons: IconTable = {
  // pipe
  PipeH: fitting('l', 'r'),
  PipeV: fitting('t', 'b'),
  PipeElbowTR: elbow('t', 'r'),
  PipeElbowTL: elbow('t', 'l'),
  PipeElbowBR: elbow('b', 'r'),
  PipeElbowBL: elbow('b', 'l'),
  PipeTeeDown: fitting('l', 'r', 'b'),
  PipeTeeUp: fitting('l', 'r', 't'),
  PipeTeeRight: fitting('t', 'b', 'r'),
  PipeTeeLeft: fitting('t', 'b', 'l'),
  PipeCross: fitting('t', 'b', 'l', 'r'),
  PipeReducer: path('M1 5 H7 L13 8 H19 M1 15 H7 L13 12 H19 M7 5 v10 M13 8 v4'),
  PipeBridge: (
    <g strokeLinecap="butt">
      {path('M1 13 H5.5 a4.5 4.5 0 0 1 9 0 H19', 2.6)}
      {path('M10 1 V5 M10 11 V19', 2.6)}
    </g>
  ),
  // controller
  MainPLC: (
    <>
      {rect(1.5, 4, 17, 12, 1)}
      {dot(4.5, 6.8, 0.8)}
      {dot(7, 6.8, 0.8)}
      {glyph(10, 13.8, 'PLC', 5.5)}
    </>
  ),
  MainDDC: (
    <>
      {rect(1.5, 4, 17, 12, 1)}
      {path('M4 7 h12')}
      {glyph(10, 13.8, 'DDC', 5.5)}
    </>
  ),
  Inverter: (
    <>
      {rect(5, 1.5, 10, 17, 1.5)}
      {rect(7, 3.5, 6, 3.5, 0.5)}
      {path('M7 11.5 q1.5 -2.5 3 0 t3 0')}
      {dot(10, 15.5, 1.1)}
    </>
  ),
  ControlPanel: (
    <>
      {rect(3, 1.5, 14, 17, 1)}
      {path('M10 1.5 v17 M8.3 9 v2.5 M11.7 9 v2.5')}
      {dot(5.5, 4, 0.8)}
      {dot(14.5, 4, 0.8)}
    </>
  ),
  // building
  DistrictHeating: onGround(
    <>
      {rect(2, 9.5, 10, 9)}
      {path('M13 18.5 V5 h3 v13.5 M14.5 3.5 q-1 -1 0 -2.2')}
      {flame(7, 13.5, 0.7)}
    </>,
  ),
  OfficeBuilding: onGround(
    <>
      {rect(5, 2, 10, 16.5)}
      {windows([7, 9.3, 11.6], [4.5, 7.5, 10.5, 13.5])}
    </>,
  ),
  Apartment: onGround(
    <>
      {rect(2, 5, 7, 13.5)}
      {rect(11, 8, 7, 10.5)}
      {path('M3.5 8 h4 M3.5 11 h4 M3.5 14 h4 M12.5 11 h4 M12.5 14 h4')}
    </>,
  ),
  House: onGround(
    <>
      {path('M2.5 10 L10 3 L17.5 10 M4.5 8.3 V18.5 M15.5 8.3 V18.5')}
      {rect(8.5, 13, 3, 5.5)}
    </>,
  ),
  FactoryBuilding: onGround(
    <>
      {path('M2 18.5 V10 L6 7 V10 L10 7 V10 L14 7 V18.5')}
      {rect(15, 3.5, 2.8, 15)}
      {windows([4.5, 8.5], [13])}
    </>,
  ),
  School: onGround(
    <>
      {path('M2 8 L10 4 L18 8 Z M3 17 h14 M5 9.5 v6 M8.5 9.5 v6 M11.5 9.5 v6 M15 9.5 v6 M10 4 V0.8')}
      {solid('M10 0.8 h3.5 l-1 1 l1 1 H10z')}
    </>,
  ),
  Warehouse: onGround(
    <>
      {path('M2 18.5 V9 Q10 2 18 9 V18.5')}
      {rect(6, 11.5, 8, 7)}
      {path('M6 13.8 h8 M6 16.2 h8')}
    </>,
  ),
  Hospital: onGround(
    <>
      {rect(3, 3.5, 14, 15, 1)}
      {path('M10 6.5 v7 M6.5 10 h7', 2.2)}
    </>,
  ),
  Supermarket: (
    <>
      {path('M1.5 3.5 h3 l2 9.5 h9 l2 -6.5 H5.6')}
      {dot(8, 16, 1.4)}
      {dot(14.5, 16, 1.4)}
    </>
  ),
  DataCenter: onGround(
    <>
      {rect(3, 2, 6, 16.5, 0.8)}
      {rect(11, 2, 6, 16.5, 0.8)}
      {path('M3 6 h6 M3 10 h6 M3 14 h6 M11 6 h6 M11 10 h6 M11 14 h6')}
      {dot(7.5, 4, 0.6)}
      {dot(15.5, 4, 0.6)}
    </>,
  ),
  ChemicalPlant: onGround(
    <>
      {rect(2.5, 3, 4, 15.5, 2)}
      {path('M2.5 8 h4 M2.5 12 h4 M11 4 h5 M12.2 4 v5 l-3.4 7.5 a1 1 0 0 0 0.9 1.5 h7.6 a1 1 0 0 0 0.9 -1.5 l-3.4 -7.5 v-5')}
    </>,
  ),
  PowerStation: onGround(
    <>
      {path('M3 18.5 Q5.5 11.5 3.8 5 h6.4 Q8.5 11.5 11 18.5')}
      {bolt(14.5, 3)}
    </>,
  ),
};
