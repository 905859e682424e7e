// The seven motors: a simple side view of each kind, the caption centred above the bottom edge.
import { Circle, Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { Caption, kOff } from './parts';
import { isRunningFor, labelFontSize, motorAccents, motorColours, type MotorKind } from './rotatingRules';

export function SymbolMotor({ inputs, kind }: { inputs: SymbolInputs; kind: MotorKind }) {
  const { w } = inputs;
  const running = isRunningFor(kind, inputs.val);
  const fontSize = labelFontSize(inputs.comp, Math.max(8, 0.08 * w));
  const h = inputs.effectiveLabel ? inputs.h - fontSize - 2 : inputs.h;
  const body = motorColours(running);
  const accent = motorAccents(kind, running);
  const line = { stroke: body.stroke, strokeWidth: 1.5, ...kOff };
  let drawing;
  if (kind === 'StepMotor') {
    const s = Math.min(w, h) * 0.7;
    drawing = (
      <>
        <Rect x={(w - s) / 2} y={(h - s) / 2} width={s} height={s} cornerRadius={s * 0.08} fill={accent.body} stroke={accent.outline} strokeWidth={2} {...kOff} />
        <Circle x={w / 2} y={h / 2} radius={s * 0.22} fill="#94a3b8" {...kOff} />
        <Rect x={w / 2 + s / 2} y={h / 2 - s * 0.05} width={s * 0.18} height={s * 0.1} fill="#cbd5e1" {...kOff} />
      </>
    );
  } else if (kind === 'DCMotor') {
    const r = Math.min(w, h) * 0.34;
    drawing = (
      <>
        <Rect x={w / 2 - r * 0.4} y={h / 2 - r * 1.35} width={r * 0.8} height={r * 0.45} fill={accent.terminal} {...kOff} />
        <Circle x={w / 2} y={h / 2} radius={r} fill={body.fill} {...line} />
        <Text text="M" x={w / 2 - r} y={h / 2 - r * 0.5} width={r * 2} align="center" fontSize={r} fontStyle="bold" fill="#ffffff" {...kOff} />
      </>
    );
  } else {
    const bx = w * 0.12;
    const bw = kind === 'GearMotor' ? w * 0.5 : w * 0.62;
    const by = h * 0.25;
    const bh = h * 0.5;
    drawing = (
      <>
        <Rect x={bx} y={by + bh} width={bw} height={h * 0.1} fill="#475569" {...kOff} />
        <Rect x={bx} y={by} width={bw} height={bh} cornerRadius={4} fill={body.fill} {...line} />
        {[0.25, 0.5, 0.75].map((f) => (
          <Rect key={f} x={bx + 3} y={by + bh * f - 1} width={bw - 6} height={2} fill={body.stroke} {...kOff} />
        ))}
        {accent.endCap && <Rect x={bx - w * 0.06} y={by + bh * 0.1} width={w * 0.06} height={bh * 0.8} fill={accent.endCap} {...kOff} />}
        {kind === 'BrakeMotor' && <Rect x={bx - w * 0.1} y={by + bh * 0.25} width={w * 0.04} height={bh * 0.5} fill="#334155" {...kOff} />}
        {kind === 'ServoMotor' && <Rect x={bx + bw * 0.6} y={by - h * 0.12} width={bw * 0.3} height={h * 0.12} fill={body.stroke} {...kOff} />}
        {kind === 'GearMotor' && <Rect x={bx + bw} y={by - bh * 0.1} width={w * 0.2} height={bh * 1.2} cornerRadius={3} fill="#64748b" stroke="#334155" strokeWidth={1} {...kOff} />}
        {kind === 'InverterMotor' && (
          <Group x={bx + bw * 0.2} y={by - h * 0.2}>
            <Rect width={bw * 0.6} height={h * 0.2} cornerRadius={2} fill="#334155" {...kOff} />
            <Rect x={bw * 0.06} y={h * 0.04} width={bw * 0.3} height={h * 0.1} fill={accent.display} {...kOff} />
            <Circle x={bw * 0.5} y={h * 0.1} radius={Math.max(2, h * 0.035)} fill={accent.lamp} {...kOff} />
          </Group>
        )}
        <Rect x={(kind === 'GearMotor' ? bx + bw + w * 0.2 : bx + bw)} y={by + bh / 2 - h * 0.04} width={w * 0.12} height={h * 0.08} fill="#cbd5e1" {...kOff} />
      </>
    );
  }
  return (
    <Group listening={false}>
      {drawing}
      <Caption text={inputs.effectiveLabel} w={w} y={inputs.h - fontSize - 1} fontSize={fontSize} fill="#94a3b8" />
    </Group>
  );
}
