// The whole application with plain drawings of the test's own registered first; each carries its
// record as the attribute "record", so the test reads from the stage what the page holds.
import { Rect, Text } from 'react-konva';

import { registerSymbol } from '../../../../src/symbols/registry';

for (const [type, fill] of [
  ['Pump', '#0ea5e9'],
  ['Valve', '#22c55e'],
  ['Lamp', '#f59e0b'],
  ['Image', '#a855f7'],
] as const) {
  registerSymbol(type, ({ w, h, comp }) => (
    <>
      <Rect name="record" record={JSON.stringify(comp)} width={w} height={h} fill={fill} cornerRadius={4} />
      <Text text={String(comp.label ?? type)} width={w} height={h} align="center" verticalAlign="middle" fill="#ffffff" fontSize={12} />
    </>
  ));
}

await import('../../../../src/main');
