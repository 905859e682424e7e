// The whole application with plain drawings of the test's own, registered after the application's
// families so these replace them; each carries its record as the attribute "record", so the test
// reads from the stage what the page holds.
import { Rect, Text } from 'react-konva';

import { registerSymbol } from '../../../../src/symbols/registry';

await import('../../../../src/main');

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

