// A dark housing with a rocker at the top (on, red) or in the middle (off, slate), marked I and O.
import { Group, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { N, kControlFont } from './parts';
import { isOn, kRockerHousing, rockerLook } from './switchLooks';

export function SymbolRockerSwitch({ inputs }: { inputs: SymbolInputs }) {
  const { w, h } = inputs;
  const look = rockerLook(isOn(inputs.val));
  const pad = Math.max(3, w * 0.12);
  const rockerH = (h - 2 * pad) * 0.55;
  const rockerY = look.atTop ? pad : (h - rockerH) / 2;
  const font = Math.max(8, Math.min(w, h) * 0.22);
  return (
    <Group listening={false}>
      <Rect width={w} height={h} cornerRadius={4} fill={kRockerHousing} stroke="#0f172a" strokeWidth={1} {...N} />
      <Rect name="rocker" x={pad} y={rockerY} width={w - 2 * pad} height={rockerH} cornerRadius={3} fill={look.rocker} stroke="rgba(255,255,255,0.2)" strokeWidth={1} {...N} />
      <Text text="I" x={pad} y={pad} width={w - 2 * pad} height={rockerH * 0.6} align="center" verticalAlign="middle" fontSize={font} fontStyle="bold" fontFamily={kControlFont} fill="#ffffff" {...N} />
      <Text text="O" x={pad} y={h - pad - font * 1.2} width={w - 2 * pad} height={font * 1.2} align="center" verticalAlign="middle" fontSize={font} fontStyle="bold" fontFamily={kControlFont} fill="#94a3b8" {...N} />
    </Group>
  );
}
