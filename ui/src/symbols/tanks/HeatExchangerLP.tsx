// A themed card: the heat exchanger, its control valve, the mode chip and the valve opening row.
import { Group, Rect, Text } from 'react-konva';

import { useI18n } from '../../i18n/I18nProvider';
import type { SymbolInputs } from '../../canvas/symbol';
import { getThemeColors } from '../foundation/themeColors';
import { N } from './nodeProps';
import { clampLevel, modeChip } from './tankRules';

export function HeatExchangerLP({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const { w, h, theme } = inputs;
  const colours = getThemeColors(theme);
  const chip = modeChip(inputs.val2);
  const opening = clampLevel(inputs.val);
  const pad = 10;
  const innerW = w - 2 * pad;
  const hexH = h * 0.34;
  const rowY = h * 0.78;
  return (
    <Group listening={false}>
      <Rect {...N} width={w} height={h} cornerRadius={10} fill={colours.cardBg} stroke={colours.border} strokeWidth={1} />
      <Text {...N} name="hex-caption" text={inputs.effectiveLabel ?? 'HEX'} x={pad} y={pad} width={innerW * 0.55} fontSize={14} fontStyle="bold" fill={colours.textPrimary} wrap="none" ellipsis />
      <Group name="mode-chip" x={w - pad - 58} y={pad - 2}>
        <Rect {...N} width={58} height={32} cornerRadius={6} fill={chip.background} stroke={chip.colour} strokeWidth={1} />
        <Text {...N} name="mode-chip-word" text={t(chip.auto ? 'tanks.modeAuto' : 'tanks.modeManual')} y={3} width={58} align="center" fontSize={12} fontStyle="bold" fill={chip.colour} wrap="none" />
        <Text {...N} name="mode-chip-code" text={chip.code} y={18} width={58} align="center" fontSize={10} fill={chip.colour} wrap="none" />
      </Group>
      <Group y={h * 0.22}>
        <Rect {...N} x={pad} width={innerW * 0.55} height={hexH} cornerRadius={4} fill="#1e3a8a" />
        {[0, 1, 2, 3, 4].map((i) => (
          <Rect {...N} key={i} x={pad + innerW * (0.06 + i * 0.09)} y={hexH * 0.12} width={innerW * 0.05} height={hexH * 0.76} fill="#fbbf24" />
        ))}
        <Text {...N} text="HEX" x={pad} y={hexH + 2} width={innerW * 0.55} align="center" fontSize={10} fill={colours.textSecondary} />
        <Rect {...N} x={pad + innerW * 0.68} y={hexH * 0.3} width={innerW * 0.32} height={hexH * 0.4} cornerRadius={3} fill={colours.metalDark} stroke={colours.border} strokeWidth={1} />
        <Rect {...N} x={pad + innerW * 0.78} y={0} width={innerW * 0.12} height={hexH * 0.3} fill={colours.metalLight} />
        <Text {...N} text="TCV" x={pad + innerW * 0.68} y={hexH + 2} width={innerW * 0.32} align="center" fontSize={10} fill={colours.textSecondary} />
      </Group>
      <Text {...N} name="valve-row" text={t('tanks.valveOpening')} x={pad} y={rowY - 18} fontSize={12} fill={colours.textSecondary} wrap="none" />
      <Text {...N} name="valve-opening" text={`${opening}%`} x={pad} y={rowY - 18} width={innerW} align="right" fontSize={12} fontStyle="bold" fill="#fbbf24" wrap="none" />
      <Rect {...N} x={pad} y={rowY} width={innerW} height={8} cornerRadius={4} fill={colours.panelBgAlt} />
      <Rect {...N} name="valve-bar" x={pad} y={rowY} width={(innerW * opening) / 100} height={8} cornerRadius={4} fill="#fbbf24" />
    </Group>
  );
}
