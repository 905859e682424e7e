// The bold caption 10 units below a chiller's or tower's body; the bodies end 6 above their box, so it
// lies where the canvas writes the label under the graphic.
import { Text } from 'react-konva';

import { N } from './nodeProps';

export function MachineCaption({ text, y, w, colour }: { text: string | undefined; y: number; w: number; colour: string }) {
  if (text === undefined) return null;
  return <Text {...N} name="machine-caption" text={text} x={-w} y={y + 10} width={w * 3} align="center" fontSize={12} fontStyle="bold" fill={colour} wrap="none" />;
}
