// The whole application with one symbol type of the test's own, defined by its one record before
// the application starts and known to no other file. Its drawing carries the record it was given
// (the themed copy) as the attribute "record".
import { Rect, Text } from 'react-konva';

import { symbolRegistry } from '../../../../src/symbols/registry';

symbolRegistry.defineSymbol({
  type: 'FixtureGauge',
  size: { w: 90, h: 70 },
  roles: ['clickable', 'handCursor', 'themedShape'],
  palette: { group: 'basic' },
  draw: ({ w, h, comp }) => (
    <>
      <Rect name="fixture-drawing" record={JSON.stringify(comp)} width={w} height={h} fill={String(comp.color ?? '#334155')} stroke="#0ea5e9" cornerRadius={6} />
      <Text text={String(comp.name ?? comp.type)} width={w} height={h} align="center" verticalAlign="middle" fill="#0ea5e9" fontSize={12} />
    </>
  ),
});

await import('../../../../src/main');
