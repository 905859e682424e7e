// A rounded navigation bar: the variant's icon in a faint circle at the left, then the caption.
import { Circle, Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { navButtonLook } from './buttonLooks';
import { N, kControlFont } from './parts';

export function SymbolNavButtonDark({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const { t } = useI18n();
  const look = navButtonLook(inputs.comp, t('controls.navCaption'));
  const r = h * 0.25;
  const iconX = h / 2;
  const textX = look.icon === undefined ? h / 2 : iconX + r + 8;
  const fill = look.gradient
    ? { fillLinearGradientStartPoint: { x: 0, y: 0 }, fillLinearGradientEndPoint: { x: w, y: 0 }, fillLinearGradientColorStops: [0, look.gradient[0], 1, look.gradient[1]] }
    : { fill: look.background };
  return (
    <Group listening={false}>
      <Rect name="nav-bar" width={w} height={h} cornerRadius={h / 2} stroke={look.border} strokeWidth={1} {...fill} {...N} />
      {look.icon !== undefined && (
        <>
          <Circle x={iconX} y={h / 2} radius={r} fill="rgba(255,255,255,0.1)" {...N} />
          <Text name="nav-icon" text={look.icon} x={iconX - r} y={h / 2 - r} width={2 * r} height={2 * r} align="center" verticalAlign="middle" fontSize={r * 1.2} fontFamily={kControlFont} {...N} />
        </>
      )}
      <Text
        name="nav-caption"
        text={look.caption}
        x={textX}
        width={Math.max(0, w - textX - h / 2)}
        height={h}
        align={look.align}
        verticalAlign="middle"
        wrap="none"
        ellipsis
        fontSize={look.fontSize}
        fontStyle={look.fontWeight}
        fontFamily={kControlFont}
        fill={look.textColor}
        {...N}
      />
    </Group>
  );
}
