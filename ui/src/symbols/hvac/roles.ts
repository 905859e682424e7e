// The roles of the HVAC family: what the canvas and the property editor take each type for.
import type { SymbolRoleTable } from '../../canvas/symbol';

export const kHvacRoles: SymbolRoleTable = {
  Casing2D: ['staticPreview', 'casing', 'styleTabFirst'],
  Casing2DDark: ['staticPreview', 'casing', 'styleTabFirst'],
};
