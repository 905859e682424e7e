// A gate valve in HSL shades of its state, its caption below.
import { Group, Line, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { N } from './nodeProps';
import { valveCaptionColour, valveCaptionFont, valveOpen, valveShade } from './tankRules';

export function Valve({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, comp, effectiveLabel } = inputs;
  const open = valveOpen(inputs.val);
  const shade = (offset: number) => valveShade(open, offset);
  const midY = h * 0.6;
  const half = h * 0.25;
  return (
    <Group listening={false}>
      <Rect {...N} x={w * 0.25} y={h * 0.05} width={w * 0.5} height={h * 0.1} cornerRadius={h * 0.05} fill={shade(10)} stroke={shade(-15)} strokeWidth={1} />
      <Rect {...N} x={w * 0.46} y={h * 0.15} width={w * 0.08} height={midY - h * 0.15} fill={shade(-10)} />
      <Line {...N} name="valve-body" points={[0, midY - half, w / 2, midY, 0, midY + half]} closed fill={shade(0)} stroke={shade(-20)} strokeWidth={1} />
      <Line {...N} points={[w, midY - half, w / 2, midY, w, midY + half]} closed fill={shade(-5)} stroke={shade(-20)} strokeWidth={1} />
      <Rect {...N} x={w * 0.42} y={midY - h * 0.08} width={w * 0.16} height={h * 0.16} fill={shade(15)} />
      {effectiveLabel !== undefined && (
        <Text
          {...N}
          name="valve-caption"
          text={effectiveLabel}
          x={-w}
          y={h + 4}
          width={w * 3}
          align="center"
          fontSize={valveCaptionFont(comp, w)}
          fill={valveCaptionColour(open)}
          shadowColor="#000000"
          shadowBlur={2}
          shadowOpacity={1}
          wrap="none"
        />
      )}
    </Group>
  );
}
