// "Title": a bold centred heading over a line fading out at both ends.
import { Rect, Text } from 'react-konva';

import { useI18n } from '../../i18n/I18nProvider';
import type { SymbolInputs } from '../../canvas/symbol';
import { titleLook } from './textRules';

export function SymbolTitle({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const { w, h } = inputs;
  const look = titleLook(inputs.comp, h, t('foundation.titleDefault'));
  return (
    <>
      <Text name="title-text" text={look.text} width={w} height={h} align="center" verticalAlign="middle" wrap="none" fontSize={look.size} fontFamily={look.family} fontStyle="bold" fill={look.colour} />
      <Rect
        name="title-underline"
        x={w * 0.1}
        y={h - 10}
        width={w * 0.8}
        height={2}
        fillLinearGradientStartPoint={{ x: 0, y: 0 }}
        fillLinearGradientEndPoint={{ x: w * 0.8, y: 0 }}
        fillLinearGradientColorStops={[0, 'rgba(0,0,0,0)', 0.5, look.colour, 1, 'rgba(0,0,0,0)']}
        listening={false}
      />
    </>
  );
}
