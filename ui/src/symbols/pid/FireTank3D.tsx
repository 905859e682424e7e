// The fire-water tank from its component's level tag (90 without one).
import type { HtmlSymbolProps } from '../../canvas/symbol';
import { useScopedIds } from './pidHooks';
import { FireTankBody } from './FireTankBody';
import { tankLevel } from './pidRules';

export function FireTank3D({ inputs }: HtmlSymbolProps) {
  const ids = useScopedIds('fire3d', (inputs.comp as Record<string, unknown>).id);
  const level = tankLevel((inputs.comp as Record<string, unknown>).tags as Record<string, unknown> | undefined, inputs.lvl, inputs.val, 90);
  return (
    <svg width="100%" height="100%" viewBox="0 0 580 300" style={{ display: 'block', overflow: 'visible' }} data-level={level}>
      <FireTankBody level={level} idOf={ids} />
    </svg>
  );
}
