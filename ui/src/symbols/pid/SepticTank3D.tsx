// The septic tank from its component's level tag (45 without one).
import type { HtmlSymbolProps } from '../../canvas/symbol';
import { useScopedIds } from './pidHooks';
import { tankLevel } from './pidRules';
import { SepticTankBody } from './SepticTankBody';

export function SepticTank3D({ inputs }: HtmlSymbolProps) {
  const ids = useScopedIds('septic3d', (inputs.comp as Record<string, unknown>).id);
  const level = tankLevel((inputs.comp as Record<string, unknown>).tags as Record<string, unknown> | undefined, inputs.lvl, inputs.val, 45);
  return (
    <svg width="100%" height="100%" viewBox="0 0 350 252" style={{ display: 'block', overflow: 'visible' }} data-level={level} data-alarm={level >= 90 ? 'true' : 'false'}>
      <SepticTankBody level={level} idOf={ids} />
    </svg>
  );
}
