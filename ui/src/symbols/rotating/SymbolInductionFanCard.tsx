// The induction fan card: caption, status chip, a rotor turning 4 degrees a tick, sample airflow
// and current figures (marked as samples) and the ON/OFF pair.
import { Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { getThemeColors } from '../foundation/themeColors';
import { SampleBadge } from '../foundation/SampleBadge';
import { FanBlades } from './FanBlades';
import { kOff } from './parts';
import { fanCardState, isRunningFor, kCardChips, kTickSteps, motionStopped, sampleAirflow, sampleCurrent } from './rotatingRules';
import { useRotor } from './useRotor';

export function SymbolInductionFanCard({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const { w, h } = inputs;
  const colours = getThemeColors(inputs.theme);
  const running = isRunningFor('InductionFanCard', inputs.val);
  const state = fanCardState(inputs.val);
  const chip = kCardChips[state];
  const rotor = useRotor(running && !motionStopped(inputs.comp), kTickSteps.InductionFanCard);
  const s = Math.min(w / 200, h / 220);
  const font = 12 * s;
  const rowY = h * 0.68;
  return (
    <Group listening={false}>
      <Rect width={w} height={h} cornerRadius={8} fill={colours.cardBg} stroke={colours.border} strokeWidth={1} {...kOff} />
      <Text text={inputs.effectiveLabel || t('rotating.inductionFan')} x={10 * s} y={10 * s} fontSize={14 * s} fontStyle="bold" fill={colours.textPrimary} {...kOff} />
      <Rect name="status-chip" x={w - 62 * s} y={8 * s} width={54 * s} height={18 * s} cornerRadius={9 * s} fill={chip.colour} {...kOff} />
      <Text text={chip.text} x={w - 62 * s} y={8 * s} width={54 * s} height={18 * s} align="center" verticalAlign="middle" fontSize={10 * s} fontStyle="bold" fill="#ffffff" {...kOff} />
      <FanBlades x={w / 2} y={h * 0.38} r={h * 0.2} count={5} fill={running ? '#06b6d4' : colours.textMuted} rotorRef={rotor} />
      <Text text={t('rotating.airflow')} x={10 * s} y={rowY} fontSize={font} fill={colours.textSecondary} {...kOff} />
      <Text name="sample-airflow" text={`${sampleAirflow(running)} m³/min`} x={w / 2} y={rowY} width={w / 2 - 10 * s} align="right" fontSize={font} fill={colours.textPrimary} {...kOff} />
      <Text text={t('rotating.current')} x={10 * s} y={rowY + font * 1.5} fontSize={font} fill={colours.textSecondary} {...kOff} />
      <Text name="sample-current" text={sampleCurrent(running)} x={w / 2} y={rowY + font * 1.5} width={w / 2 - 10 * s} align="right" fontSize={font} fill={colours.textPrimary} {...kOff} />
      <SampleBadge x={10 * s} y={rowY - font * 1.5} colour={colours.textMuted} fontSize={9 * s} />
      {['ON', 'OFF'].map((label, i) => {
        const lit = (i === 0) === running;
        return (
          <Group key={label} x={10 * s + i * (w / 2 - 10 * s)} y={h - 30 * s}>
            <Rect width={w / 2 - 15 * s} height={22 * s} cornerRadius={4 * s} fill={lit ? (i === 0 ? '#06b6d4' : '#64748b') : colours.panelBg} {...kOff} />
            <Text text={label} width={w / 2 - 15 * s} height={22 * s} align="center" verticalAlign="middle" fontSize={font} fontStyle="bold" fill={lit ? '#ffffff' : colours.textMuted} {...kOff} />
          </Group>
        );
      })}
    </Group>
  );
}
