// The bodies of the in-line flow meters, each on its pipe run through the box's middle.
import type { ReactNode } from 'react';
import { Arc, Circle, Line, Path, Rect } from 'react-konva';

import type { FlowMeterType } from './meterRules';

const kNode = { shadowForStrokeEnabled: false, perfectDrawEnabled: false, listening: false } as const;
const kMetal = '#94a3b8';
const kEdge = '#475569';

function pipe(w: number, y: number, d: number): ReactNode {
  return <Rect {...kNode} key="pipe" name="meter-pipe" x={0} y={y - d / 2} width={w} height={d} fill="#cbd5e1" stroke={kEdge} strokeWidth={1} />;
}

function flanges(x1: number, x2: number, y: number, fh: number, fw: number): ReactNode[] {
  return [x1, x2].map((x, i) => <Rect {...kNode} key={`fl${i}`} name="meter-flange" x={x - fw / 2} y={y - fh / 2} width={fw} height={fh} fill="#64748b" stroke={kEdge} strokeWidth={1} />);
}

// The head's display box, where the value text goes.
export interface Display {
  x: number;
  y: number;
  width: number;
  height: number;
}

export function meterDisplay(type: FlowMeterType, w: number, h: number): Display {
  if (type === 'Flow') return { x: w * 0.2, y: h * 0.08, width: w * 0.6, height: h * 0.22 };
  return { x: w * 0.25, y: h * 0.12, width: w * 0.5, height: h * 0.2 };
}

export function meterBody(type: FlowMeterType, w: number, h: number, dark: boolean): ReactNode[] {
  const face = dark ? '#0f172a' : '#1e293b';
  const y = h * 0.62;
  const d = h * 0.2;
  const display = meterDisplay(type, w, h);
  const head = (fill: string) => [
    <Rect {...kNode} key="neck" name="meter-neck" x={w * 0.42} y={display.y + display.height} width={w * 0.16} height={y - d / 2 - display.y - display.height} fill={kMetal} stroke={kEdge} strokeWidth={1} />,
    <Rect {...kNode} key="head" name="meter-head" x={display.x - 3} y={display.y - 3} width={display.width + 6} height={display.height + 6} cornerRadius={3} fill={fill} stroke={kEdge} strokeWidth={1} />,
    <Rect {...kNode} key="screen" name="meter-display" {...display} cornerRadius={2} fill={face} />,
  ];
  switch (type) {
    case 'Flow':
      return [pipe(w, y, d), <Rect {...kNode} key="body" name="meter-body" x={w * 0.3} y={y - d * 0.8} width={w * 0.4} height={d * 1.6} cornerRadius={4} fill={kMetal} stroke={kEdge} strokeWidth={1} />, ...head('#e2e8f0')];
    case 'ElectroMagFlow':
      return [pipe(w, y, d), ...flanges(w * 0.22, w * 0.78, y, d * 1.8, w * 0.06), <Rect {...kNode} key="tube" name="meter-body" x={w * 0.25} y={y - d * 0.75} width={w * 0.5} height={d * 1.5} fill="#2563eb" stroke={kEdge} strokeWidth={1} />, ...head('#e2e8f0')];
    case 'VortexFlow':
      return [
        pipe(w, y, d),
        ...flanges(w * 0.3, w * 0.7, y, d * 1.7, w * 0.05),
        <Rect {...kNode} key="body" name="meter-body" x={w * 0.32} y={y - d * 0.7} width={w * 0.36} height={d * 1.4} fill={kMetal} stroke={kEdge} strokeWidth={1} />,
        <Line {...kNode} key="bluff" name="meter-bluff" points={[w * 0.46, y - d * 0.5, w * 0.54, y - d * 0.5, w / 2, y + d * 0.5]} closed fill="#475569" />,
        ...head('#f1f5f9'),
      ];
    case 'TurbineFlow': {
      const r = d * 0.8;
      return [
        pipe(w, y, d),
        ...flanges(w * 0.25, w * 0.75, y, d * 1.8, w * 0.06),
        <Rect {...kNode} key="body" name="meter-body" x={w * 0.28} y={y - d * 0.9} width={w * 0.44} height={d * 1.8} cornerRadius={3} fill={kMetal} stroke={kEdge} strokeWidth={1} />,
        <Circle {...kNode} key="rotor" name="meter-rotor" x={w / 2} y={y} radius={r} fill="#e2e8f0" stroke={kEdge} strokeWidth={1} />,
        ...[0, 60, 120].map((deg) => <Line {...kNode} key={`b${deg}`} name="meter-blade" points={[-r, 0, r, 0]} x={w / 2} y={y} rotation={deg} stroke={kEdge} strokeWidth={2} />),
        <Rect {...kNode} key="pickup" name="meter-pickup" x={w * 0.46} y={y - d * 0.9 - h * 0.15} width={w * 0.08} height={h * 0.15} fill="#64748b" />,
      ];
    }
    case 'UltrasonicFlow':
      return [
        pipe(w, y, d),
        ...[0.3, 0.7].map((f, i) => <Rect {...kNode} key={`t${i}`} name="meter-transducer" x={w * f - w * 0.07} y={y - d / 2 - h * 0.08} width={w * 0.14} height={h * 0.08} cornerRadius={2} fill="#0ea5e9" stroke={kEdge} strokeWidth={1} />),
        <Line {...kNode} key="path" name="meter-beam" points={[w * 0.3, y - d / 2, w * 0.7, y + d / 2]} stroke="#0ea5e9" strokeWidth={1} dash={[3, 2]} />,
        <Rect {...kNode} key="clamp" name="meter-clamp" x={w * 0.25} y={y - d / 2 - 1} width={w * 0.5} height={d + 2} stroke="#64748b" strokeWidth={1.5} />,
      ];
    case 'CoriolisFlow':
      return [
        pipe(w, y, d),
        ...flanges(w * 0.15, w * 0.85, y, d * 1.6, w * 0.05),
        <Path {...kNode} key="tube1" name="meter-tube" data={`M${w * 0.2} ${y} C${w * 0.2} ${y + h * 0.3} ${w * 0.8} ${y + h * 0.3} ${w * 0.8} ${y}`} stroke={kMetal} strokeWidth={Math.max(2, d * 0.35)} lineCap="round" />,
        <Path {...kNode} key="tube2" name="meter-tube" data={`M${w * 0.24} ${y} C${w * 0.24} ${y + h * 0.22} ${w * 0.76} ${y + h * 0.22} ${w * 0.76} ${y}`} stroke="#64748b" strokeWidth={Math.max(1.5, d * 0.25)} lineCap="round" />,
        ...head('#e2e8f0'),
      ];
    case 'PaddleFlow': {
      const r = d * 1.1;
      return [
        pipe(w, y, d),
        <Arc {...kNode} key="housing" name="meter-housing" x={w / 2} y={y - d / 2} innerRadius={0} outerRadius={r} angle={180} rotation={180} fill={kMetal} stroke={kEdge} strokeWidth={1} />,
        <Circle {...kNode} key="wheel" name="meter-wheel" x={w / 2} y={y - d / 2} radius={r * 0.55} fill="#e2e8f0" stroke={kEdge} strokeWidth={1} />,
        ...[0, 45, 90, 135].map((deg) => <Line {...kNode} key={`p${deg}`} name="meter-paddle" points={[-r * 0.55, 0, r * 0.55, 0]} x={w / 2} y={y - d / 2} rotation={deg} stroke={kEdge} strokeWidth={2} />),
        <Rect {...kNode} key="cap" name="meter-cap" x={w * 0.44} y={y - d / 2 - r - h * 0.1} width={w * 0.12} height={h * 0.1} fill="#64748b" />,
      ];
    }
  }
}
