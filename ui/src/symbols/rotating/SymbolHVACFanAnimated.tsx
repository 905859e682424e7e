// The HVAC fan unit: colours and icon by fanType, a rotor, a sample airflow figure (marked as a
// sample) and the ON/OFF chip.
import { Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { getThemeColors } from '../foundation/themeColors';
import { SampleBadge } from '../foundation/SampleBadge';
import { FanBlades } from './FanBlades';
import { kOff } from './parts';
import { fanLook, isRunningFor, motionStopped, sampleCmh } from './rotatingRules';
import { useRotor } from './useRotor';

export function SymbolHVACFanAnimated({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const { w, h } = inputs;
  const colours = getThemeColors(inputs.theme);
  const running = isRunningFor('HVACFanAnimated', inputs.val);
  const look = fanLook(inputs.comp.fanType);
  const rotor = useRotor(running && !motionStopped(inputs.comp), look.step);
  const s = Math.min(w / 140, h / 180);
  const font = 11 * s;
  return (
    <Group listening={false}>
      <Rect width={w} height={h} cornerRadius={8} fill={colours.cardBg} stroke={look.body} strokeWidth={2} {...kOff} />
      <Text text={`${look.icon} ${inputs.effectiveLabel || t('rotating.fan')}`} x={8 * s} y={8 * s} width={w - 16 * s} fontSize={13 * s} fontStyle="bold" fill={look.label} {...kOff} />
      <Rect x={w / 2 - h * 0.22} y={h * 0.18} width={h * 0.44} height={h * 0.44} cornerRadius={6} fill={look.body} {...kOff} />
      <FanBlades x={w / 2} y={h * 0.4} r={h * 0.2} count={4} fill={running ? look.accent : colours.textMuted} rotorRef={rotor} />
      <Text text={t('rotating.airflow')} x={8 * s} y={h * 0.68} fontSize={font} fill={colours.textSecondary} {...kOff} />
      <Text name="sample-cmh" text={sampleCmh(running)} x={w / 2 - 8 * s} y={h * 0.68} width={w / 2} align="right" fontSize={font} fontStyle="bold" fill={colours.textPrimary} {...kOff} />
      <SampleBadge x={8 * s} y={h * 0.68 + font * 1.5} colour={colours.textMuted} fontSize={9 * s} />
      <Rect name="status-chip" x={w / 2 - 22 * s} y={h - 26 * s} width={44 * s} height={18 * s} cornerRadius={9 * s} fill={running ? look.accent : '#64748b'} {...kOff} />
      <Text text={running ? 'ON' : 'OFF'} x={w / 2 - 22 * s} y={h - 26 * s} width={44 * s} height={18 * s} align="center" verticalAlign="middle" fontSize={font} fontStyle="bold" fill="#ffffff" {...kOff} />
    </Group>
  );
}
