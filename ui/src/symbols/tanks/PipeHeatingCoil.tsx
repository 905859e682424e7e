// A pipe between two flanges wrapped by a heating cable of five loops; while on, a dashed light
// runs along the front strokes on the canvas library's own animation loop.
import Konva from 'konva';
import { useEffect, useRef } from 'react';
import { Circle, Group, Line, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { shouldAnimateFrame } from '../foundation/animationTick';
import { N } from './nodeProps';
import { coilColour, coilDashOffset, coilGeometry, coilOn } from './tankRules';

export function PipeHeatingCoil({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, comp } = inputs;
  const on = coilOn(inputs.sts);
  const dashes = useRef<Array<Konva.Line | null>>([]);
  const group = useRef<Konva.Group>(null);
  useEffect(() => {
    const layer = group.current?.getLayer();
    if (!on || !layer) return;
    const animation = new Konva.Animation((frame) => {
      // Hidden behind another view, the layer is not drawn.
      if (!shouldAnimateFrame()) return false;
      const offset = coilDashOffset(frame?.time ?? 0);
      for (const line of dashes.current) line?.dashOffset(offset);
      return true;
    }, layer);
    animation.start();
    return () => {
      animation.stop();
    };
  }, [on]);
  const geometry = coilGeometry(w, h);
  const flangeH = h * 0.8;
  const flangeY = h * 0.1;
  return (
    <Group ref={group} listening={false}>
      {geometry.back.map((points, i) => (
        <Line {...N} key={`b${i}`} name="coil-back" points={points} stroke={on ? '#991b1b' : '#334155'} opacity={on ? 0.7 : 1} strokeWidth={geometry.backWidth} lineCap="round" />
      ))}
      <Rect {...N} x={12} y={h * 0.2} width={w - 24} height={h * 0.15} fill="#94a3b8" />
      <Rect {...N} x={12} y={h * 0.35} width={w - 24} height={h * 0.2} fill={coilColour(comp)} />
      <Rect {...N} x={12} y={h * 0.55} width={w - 24} height={h * 0.25} fill="#1e293b" />
      <Rect {...N} x={0} y={flangeY} width={12} height={flangeH} fill="#1e293b" stroke="#0f172a" strokeWidth={1} />
      <Rect {...N} x={w - 12} y={flangeY} width={12} height={flangeH} fill="#1e293b" stroke="#0f172a" strokeWidth={1} />
      {geometry.front.map((points, i) => (
        <Group key={`f${i}`}>
          <Line {...N} name="coil-front" points={points} stroke={on ? '#ef4444' : '#475569'} strokeWidth={geometry.frontWidth} lineCap="round" />
          {on && <Line {...N} points={points} stroke="#fca5a5" strokeWidth={geometry.coreWidth} lineCap="round" />}
          {on && (
            <Line
              {...N}
              ref={(node) => {
                dashes.current[i] = node;
              }}
              name="coil-dash"
              points={points}
              stroke="#ffffff"
              strokeWidth={geometry.coreWidth}
              dash={[10, 15]}
              opacity={0.8}
              lineCap="round"
            />
          )}
        </Group>
      ))}
      <Rect {...N} x={w / 2 - 15} y={0} width={30} height={18} cornerRadius={2} fill="#334155" shadowColor="#000000" shadowOffsetY={2} shadowBlur={0} shadowOpacity={1} />
      <Circle {...N} name="coil-lamp" x={w / 2} y={9} radius={4} fill={on ? '#22c55e' : '#ef4444'} />
    </Group>
  );
}
