// The building icons' pictures, each drawn in a 100 x 100 box that the icon stretches to its size.
import type { ReactNode } from 'react';
import { Circle, Line, Rect } from 'react-konva';

import { N } from './nodeProps';

type Picture = () => ReactNode;

function windows(x: number, y: number, cols: number, rows: number, w: number, h: number, gx: number, gy: number, fill: string, key: string): ReactNode[] {
  const out: ReactNode[] = [];
  for (let r = 0; r < rows; r += 1) for (let c = 0; c < cols; c += 1) out.push(<Rect {...N} key={`${key}${r}-${c}`} x={x + c * gx} y={y + r * gy} width={w} height={h} fill={fill} />);
  return out;
}

const districtHeating: Picture = () => [
  <Rect {...N} key="stack" x={62} y={8} width={12} height={50} fill="#94a3b8" stroke="#475569" strokeWidth={1} />,
  <Rect {...N} key="band" x={62} y={14} width={12} height={4} fill="#ef4444" />,
  <Rect {...N} key="hall" x={12} y={44} width={64} height={46} fill="#b45309" stroke="#78350f" strokeWidth={1.5} />,
  <Line {...N} key="roof" points={[10, 44, 44, 30, 78, 44]} closed fill="#92400e" stroke="#78350f" strokeWidth={1.5} />,
  ...windows(18, 54, 4, 2, 8, 8, 14, 14, '#fde68a', 'w'),
  <Rect {...N} key="pipe" x={76} y={70} width={22} height={6} fill="#dc2626" stroke="#7f1d1d" strokeWidth={1} />,
  <Rect {...N} key="pipe2" x={76} y={80} width={22} height={6} fill="#2563eb" stroke="#1e3a8a" strokeWidth={1} />,
];

const officeBuilding: Picture = () => [
  <Rect {...N} key="tower" x={24} y={6} width={52} height={88} fill="#64748b" stroke="#334155" strokeWidth={2} />,
  ...windows(30, 12, 4, 9, 8, 6, 11, 9, '#bae6fd', 'w'),
  <Rect {...N} key="door" x={44} y={84} width={12} height={10} fill="#334155" />,
];

const apartment: Picture = () => [
  <Rect {...N} key="block" x={14} y={12} width={72} height={82} fill="#e2e8f0" stroke="#475569" strokeWidth={1.5} />,
  <Rect {...N} key="roof" x={10} y={8} width={80} height={6} fill="#475569" />,
  ...windows(20, 20, 5, 6, 8, 7, 13, 11, '#60a5fa', 'w'),
  <Rect {...N} key="door" x={44} y={84} width={12} height={10} fill="#475569" />,
];

const house: Picture = () => [
  <Rect {...N} key="walls" x={20} y={46} width={60} height={46} fill="#fef3c7" stroke="#92400e" strokeWidth={1.5} />,
  <Line {...N} key="roof" points={[12, 48, 50, 14, 88, 48]} closed fill="#dc2626" stroke="#7f1d1d" strokeWidth={1.5} />,
  <Rect {...N} key="chimney" x={66} y={20} width={8} height={16} fill="#78350f" />,
  <Rect {...N} key="door" x={44} y={66} width={12} height={26} fill="#92400e" />,
  <Rect {...N} key="win1" x={26} y={56} width={12} height={12} fill="#93c5fd" stroke="#92400e" strokeWidth={1} />,
  <Rect {...N} key="win2" x={62} y={56} width={12} height={12} fill="#93c5fd" stroke="#92400e" strokeWidth={1} />,
];

const factoryBuilding: Picture = () => [
  <Line {...N} key="hall" points={[8, 92, 8, 40, 30, 26, 30, 40, 52, 26, 52, 40, 74, 26, 74, 40, 92, 40, 92, 92]} closed fill="#a8a29e" stroke="#44403c" strokeWidth={1.5} />,
  <Line {...N} key="glass1" points={[10, 40, 28, 29, 28, 40]} closed fill="#bae6fd" />,
  <Line {...N} key="glass2" points={[32, 40, 50, 29, 50, 40]} closed fill="#bae6fd" />,
  <Line {...N} key="glass3" points={[54, 40, 72, 29, 72, 40]} closed fill="#bae6fd" />,
  <Rect {...N} key="stack" x={80} y={10} width={8} height={30} fill="#78716c" />,
  ...windows(14, 52, 5, 1, 10, 10, 15, 0, '#fef08a', 'w'),
  <Rect {...N} key="door" x={40} y={72} width={20} height={20} fill="#57534e" />,
];

const school: Picture = () => [
  <Rect {...N} key="body" x={8} y={40} width={84} height={52} fill="#fde68a" stroke="#92400e" strokeWidth={1.5} />,
  <Line {...N} key="gable" points={[30, 40, 50, 20, 70, 40]} closed fill="#b91c1c" stroke="#7f1d1d" strokeWidth={1.5} />,
  <Circle {...N} key="clock" x={50} y={32} radius={5} fill="#ffffff" stroke="#7f1d1d" strokeWidth={1} />,
  <Line {...N} key="pole" points={[50, 20, 50, 6]} stroke="#475569" strokeWidth={1.5} />,
  <Line {...N} key="flag" points={[50, 6, 62, 9, 50, 12]} closed fill="#2563eb" />,
  ...windows(14, 48, 6, 2, 8, 10, 13, 18, '#93c5fd', 'w'),
  <Rect {...N} key="door" x={44} y={78} width={12} height={14} fill="#92400e" />,
];

const warehouse: Picture = () => [
  <Line {...N} key="shell" points={[6, 92, 6, 36, 50, 14, 94, 36, 94, 92]} closed fill="#cbd5e1" stroke="#475569" strokeWidth={1.5} />,
  <Rect {...N} key="door" x={26} y={52} width={48} height={40} fill="#94a3b8" stroke="#475569" strokeWidth={1} />,
  ...[0, 1, 2, 3, 4].map((i) => <Line {...N} key={`slat${i}`} points={[26, 58 + i * 7, 74, 58 + i * 7]} stroke="#64748b" strokeWidth={1} />),
];

const hospital: Picture = () => [
  <Rect {...N} key="body" x={14} y={20} width={72} height={72} fill="#f8fafc" stroke="#64748b" strokeWidth={1.5} />,
  <Rect {...N} key="crossV" x={44} y={26} width={12} height={30} fill="#ef4444" />,
  <Rect {...N} key="crossH" x={35} y={35} width={30} height={12} fill="#ef4444" />,
  ...windows(20, 62, 5, 1, 8, 8, 13, 0, '#93c5fd', 'w'),
  <Rect {...N} key="door" x={42} y={76} width={16} height={16} fill="#64748b" />,
];

const supermarket: Picture = () => [
  <Rect {...N} key="body" x={10} y={36} width={80} height={56} fill="#f1f5f9" stroke="#475569" strokeWidth={1.5} />,
  <Rect {...N} key="sign" x={10} y={22} width={80} height={14} fill="#16a34a" />,
  ...[0, 1, 2, 3, 4, 5, 6, 7].map((i) => <Rect {...N} key={`aw${i}`} x={10 + i * 10} y={36} width={10} height={10} fill={i % 2 === 0 ? '#ef4444' : '#ffffff'} />),
  <Rect {...N} key="window" x={16} y={54} width={36} height={26} fill="#bae6fd" stroke="#475569" strokeWidth={1} />,
  <Rect {...N} key="door" x={60} y={54} width={22} height={38} fill="#93c5fd" stroke="#475569" strokeWidth={1} />,
];

const dataCenter: Picture = () => [
  <Rect {...N} key="hall" x={8} y={20} width={84} height={72} cornerRadius={2} fill="#1e293b" stroke="#0f172a" strokeWidth={1.5} />,
  ...[0, 1, 2, 3].map((i) => <Rect {...N} key={`rack${i}`} x={14 + i * 20} y={28} width={14} height={58} fill="#334155" stroke="#475569" strokeWidth={1} />),
  ...[0, 1, 2, 3].flatMap((i) => [0, 1, 2, 3, 4, 5].map((j) => <Rect {...N} key={`led${i}-${j}`} x={17 + i * 20} y={33 + j * 9} width={8} height={2} fill={j % 3 === 0 ? '#22c55e' : '#38bdf8'} />)),
];

const chemicalPlant: Picture = () => [
  <Rect {...N} key="stack1" x={12} y={8} width={8} height={60} fill="#94a3b8" stroke="#475569" strokeWidth={1} />,
  <Rect {...N} key="stack2" x={26} y={18} width={8} height={50} fill="#94a3b8" stroke="#475569" strokeWidth={1} />,
  <Rect {...N} key="tank1" x={42} y={40} width={22} height={44} cornerRadius={10} fill="#e2e8f0" stroke="#475569" strokeWidth={1.5} />,
  <Rect {...N} key="tank2" x={70} y={50} width={22} height={34} cornerRadius={10} fill="#fde68a" stroke="#92400e" strokeWidth={1.5} />,
  <Line {...N} key="pipe" points={[53, 40, 53, 32, 81, 32, 81, 50]} stroke="#64748b" strokeWidth={3} />,
  <Rect {...N} key="base" x={6} y={84} width={90} height={8} fill="#475569" />,
  <Rect {...N} key="hall" x={6} y={60} width={34} height={24} fill="#cbd5e1" stroke="#475569" strokeWidth={1} />,
];

const powerStation: Picture = () => [
  <Line {...N} key="tower" points={[14, 92, 20, 40, 16, 14, 44, 14, 40, 40, 46, 92]} closed fill="#cbd5e1" stroke="#64748b" strokeWidth={1.5} />,
  <Rect {...N} key="hall" x={50} y={50} width={44} height={42} fill="#fbbf24" stroke="#92400e" strokeWidth={1.5} />,
  <Line {...N} key="bolt" points={[74, 54, 64, 72, 72, 72, 68, 88, 82, 66, 74, 66, 80, 54]} closed fill="#ffffff" stroke="#92400e" strokeWidth={1} />,
  <Line {...N} key="mast" points={[60, 50, 60, 20, 84, 20, 84, 50]} stroke="#475569" strokeWidth={1.5} />,
  <Line {...N} key="wires" points={[56, 26, 88, 26]} stroke="#475569" strokeWidth={1} />,
];

export const kBuildingPictures: Readonly<Record<string, Picture>> = {
  DistrictHeating: districtHeating,
  OfficeBuilding: officeBuilding,
  Apartment: apartment,
  House: house,
  FactoryBuilding: factoryBuilding,
  School: school,
  Warehouse: warehouse,
  Hospital: hospital,
  Supermarket: supermarket,
  DataCenter: dataCenter,
  ChemicalPlant: chemicalPlant,
  PowerStation: powerStation,
};
