// The whole application with drawings of the test's own: a value text, a switch and a text,
// registered once the application has registered its families, so these replace them.
import { Rect, Text } from 'react-konva';

import { registerDynamicText } from '../../../../src/canvas/symbol';
import { valueBoxText } from '../../../../src/canvas/runtime/valueDisplay';
import { registerSymbol } from '../../../../src/symbols/registry';

await import('../../../../src/main');

registerSymbol('ValueText', ({ w, h, comp, val, val2 }) => (
  <Text
    name="value-text"
    text={valueBoxText(comp, val, val2, () => undefined)}
    width={w}
    height={h}
    fill="#38bdf8"
    fontSize={18}
    verticalAlign="middle"
  />
));

registerSymbol('ToggleSwitch', ({ w, h, val }) => (
  <>
    <Rect width={w} height={h} cornerRadius={h / 2} fill={Number(val) > 0 ? '#10b981' : '#475569'} />
    <Text name="switch-state" text={Number(val) > 0 ? '1' : '0'} width={w} height={h} align="center" verticalAlign="middle" fill="#ffffff" />
  </>
));

registerSymbol('Text', ({ w, h, comp }) => (
  <Text name="text-node" text={String(comp.text ?? '')} width={w} height={h} fill="#e2e8f0" fontSize={Number((comp.style as { fontSize?: number } | undefined)?.fontSize ?? 16)} />
));

// A value text the canvas updates in place, as the symbols' value texts are.
registerSymbol('DynText', ({ w, h, comp }) => {
  const id = `dyn-${String(comp.id)}`;
  registerDynamicText(id, { tagId: String((comp.tags as { val?: string } | undefined)?.val ?? ''), unitStr: 'bar', decimals: 2 });
  return <Text id={id} name="dynamic-text" text="--" width={w} height={h} fill="#fbbf24" fontSize={18} verticalAlign="middle" />;
});

