// The sump pit from its component's tags.
import type { HtmlSymbolProps } from '../../canvas/symbol';
import { standaloneSump } from './pidRules';
import { SumpTankView } from './SumpTankView';

export function SumpTank3DStandalone({ inputs }: HtmlSymbolProps) {
  const comp = inputs.comp as Record<string, unknown>;
  const state = standaloneSump(comp.tags as Record<string, unknown> | undefined, inputs.val, inputs.sts, inputs.val2);
  return <SumpTankView state={state} componentId={comp.id} />;
}
