// The plant panels and the tank, pit and parking-fan views, all in the canvas's HTML layer. Each
// full panel is its own chunk, loaded when first shown; the panels take their own clicks, the
// views leave them to the canvas.
import './pid.css';

import { createElement, lazy, type ComponentType } from 'react';

import type { HtmlSymbolProps } from '../../canvas/symbol';
import { registerHtmlSymbol } from '../registry';
import { DrainagePit } from './DrainagePit';
import { FireTank3D } from './FireTank3D';
import { SepticTank3D } from './SepticTank3D';
import { SumpTank3DStandalone } from './SumpTank3DStandalone';
import { VentInductionFan } from './VentInductionFan';
import { VentUnitFan } from './VentUnitFan';
import { WaterTank3D } from './WaterTank3D';

const VentSupplyFan = (props: HtmlSymbolProps) => createElement(VentUnitFan, { ...props, exhaust: false });
const VentExhaustFan = (props: HtmlSymbolProps) => createElement(VentUnitFan, { ...props, exhaust: true });

const kPanels: ReadonlyArray<[string, ComponentType<HtmlSymbolProps>]> = [
  ['WaterTankPIDFull', lazy(() => import('./WaterTankPIDFull'))],
  ['DrainagePIDFull', lazy(() => import('./DrainagePIDFull'))],
  ['VentilationPIDFull', lazy(() => import('./VentilationPIDFull'))],
  ['HeatingPIDFull', lazy(() => import('./HeatingPIDFull'))],
  ['ChillerPIDFull', lazy(() => import('./ChillerPIDFull'))],
  ['ComprehensiveMapFull', lazy(() => import('./ComprehensiveMapFull'))],
];

// The views that write their caption themselves.
const kViews: ReadonlyArray<[string, ComponentType<HtmlSymbolProps>, boolean]> = [
  ['WaterTank3D', WaterTank3D, true],
  ['FireTank3D', FireTank3D, false],
  ['SepticTank3D', SepticTank3D, false],
  ['SumpTank3DStandalone', SumpTank3DStandalone, false],
  ['DrainagePit', DrainagePit, true],
  ['VentInductionFan', VentInductionFan, true],
  ['VentSupplyFan', VentSupplyFan, true],
  ['VentExhaustFan', VentExhaustFan, true],
];

export const kPidTypes: readonly string[] = [...kPanels.map(([type]) => type), ...kViews.map(([type]) => type)];

export function registerPidSymbols(): void {
  for (const [type, panel] of kPanels) registerHtmlSymbol(type, panel, { pointer: 'drawing' });
  for (const [type, view, ownCaption] of kViews) registerHtmlSymbol(type, view, { ownCaption, pointer: 'canvas' });
}
