// Every family's role table, declared into a registry (the application's at start, a test's own).
import type { SymbolRegistry, SymbolRoleTable } from '../canvas/symbol';
import { kBuildingRoles } from './buildings/roles';
import { kControlRoles } from './controls/roles';
import { kFoundationRoles } from './foundation/roles';
import { kHvacRoles } from './hvac/roles';
import { kInstrumentRoles } from './instruments/roles';
import { kLineRoles } from './lines/roles';
import { kPidRoles } from './pid/roles';
import { kRotatingRoles } from './rotating/roles';
import { kTankRoles } from './tanks/roles';

const kFamilyRoles: readonly SymbolRoleTable[] = [
  kFoundationRoles,
  kLineRoles,
  kTankRoles,
  kInstrumentRoles,
  kRotatingRoles,
  kHvacRoles,
  kControlRoles,
  kBuildingRoles,
  kPidRoles,
];

export function declareSymbolRoles(registry: Pick<SymbolRegistry, 'declareRoles'>): void {
  for (const table of kFamilyRoles) for (const [type, roles] of Object.entries(table)) registry.declareRoles(type, roles);
}
