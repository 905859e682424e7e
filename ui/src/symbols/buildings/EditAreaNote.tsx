// What some sample panels show while edited: a dashed area with its name.
import { Group, Rect, Text } from 'react-konva';

import { N } from './nodeProps';

export function EditAreaNote({ w, h, text, colour }: { w: number; h: number; text: string; colour: string }) {
  return (
    <Group listening={false} name="edit-area-note">
      <Rect {...N} width={w} height={h} stroke={colour} strokeWidth={1} dash={[6, 4]} cornerRadius={6} />
      <Text {...N} text={text} width={w} height={h} align="center" verticalAlign="middle" fontSize={12} fill={colour} />
    </Group>
  );
}
