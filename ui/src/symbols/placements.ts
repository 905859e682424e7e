// Every family's placement table, declared into a registry (the application's at start, a test's own).
import type { SymbolPlacementTable, SymbolRegistry } from '../canvas/symbol';
import { kBuildingPlacements } from './buildings/placement';
import { kControlPlacements } from './controls/placement';
import { kFoundationPlacements } from './foundation/placement';
import { kInstrumentPlacements } from './instruments/placement';
import { kLinePlacements } from './lines/placement';
import { kPipePlacements } from './pipes/placement';
import { kTankPlacements } from './tanks/placement';

const kFamilyPlacements: readonly SymbolPlacementTable[] = [kFoundationPlacements, kLinePlacements, kPipePlacements, kTankPlacements, kInstrumentPlacements, kControlPlacements, kBuildingPlacements];

export function declareSymbolPlacements(registry: Pick<SymbolRegistry, 'declarePlacement'>): void {
  for (const table of kFamilyPlacements) for (const [type, placement] of Object.entries(table)) registry.declarePlacement(type, placement);
}
