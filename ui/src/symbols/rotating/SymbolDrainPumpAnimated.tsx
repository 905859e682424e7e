// The submersible pump in its pool: finned motor, an impeller turning 3 degrees a tick.
import { Group, Rect, Ellipse } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { Caption, kOff, StatusLamp } from './parts';
import { isRunningFor, kTickSteps, labelFontSize, motionStopped, motorColours, overrideColour } from './rotatingRules';
import { useRotor } from './useRotor';

export function SymbolDrainPumpAnimated({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const running = isRunningFor('DrainPumpAnimated', inputs.val);
  const override = overrideColour(inputs.comp);
  const motor = running ? { fill: override ?? '#2dd4bf', stroke: override ?? '#0d9488' } : motorColours(false);
  const rotor = useRotor(running && !motionStopped(inputs.comp), kTickSteps.DrainPumpAnimated);
  const fontSize = labelFontSize(inputs.comp, Math.max(9, 0.08 * w));
  const r = Math.min(w * 0.18, h * 0.1);
  return (
    <Group listening={false}>
      <Rect x={0} y={h * 0.45} width={w} height={h * 0.45} cornerRadius={4} fill={running ? 'rgba(6, 182, 212, 0.15)' : 'rgba(148, 163, 184, 0.15)'} {...kOff} />
      <Rect x={w * 0.44} y={0} width={w * 0.12} height={h * 0.2} fill="#94a3b8" {...kOff} />
      <Rect x={w * 0.25} y={h * 0.2} width={w * 0.5} height={h * 0.38} cornerRadius={8} fill={motor.fill} stroke={motor.stroke} strokeWidth={2} {...kOff} />
      {[0, 1, 2, 3, 4].map((i) => (
        <Rect key={i} x={w * 0.29} y={h * (0.24 + i * 0.065)} width={w * 0.42} height={2} fill={motor.stroke} {...kOff} />
      ))}
      <Ellipse x={w / 2} y={h * 0.7} radiusX={w * 0.3} radiusY={h * 0.1} fill="#334155" {...kOff} />
      <Group ref={rotor} name="rotor" x={w / 2} y={h * 0.7}>
        {[0, 90].map((a) => (
          <Rect key={a} rotation={a} x={0} y={0} offsetX={r} offsetY={r * 0.15} width={r * 2} height={r * 0.3} fill="#e2e8f0" {...kOff} />
        ))}
      </Group>
      <StatusLamp x={w * 0.68} y={h * 0.24} r={Math.max(3, w * 0.04)} fill={running ? '#22c55e' : '#ef4444'} />
      <Caption text={inputs.effectiveLabel} w={w} y={h - fontSize - 1} fontSize={fontSize} fill={inputs.theme === 'light' ? '#334155' : '#e2e8f0'} bold />
    </Group>
  );
}
