// "Label": a caption in its box.
import { Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { labelLook } from './textRules';

export function SymbolLabel({ inputs }: { inputs: SymbolInputs }) {
  const look = labelLook(inputs.comp, inputs.theme, inputs.effectiveLabel);
  return (
    <Text
      name="label-text"
      text={look.text}
      width={inputs.w}
      height={inputs.h}
      align={look.align}
      verticalAlign="middle"
      fontSize={look.size}
      fontFamily={look.family}
      fontStyle={look.bold ? 'bold' : 'normal'}
      fill={look.colour}
    />
  );
}
