// The roles of the buildings family: what the canvas and the property editor take each type for.
import type { SymbolRoleTable } from '../../canvas/symbol';

export const kBuildingRoles: SymbolRoleTable = {
  DashboardTitle: ['pageTitle', 'text', 'behaviorStyleTabs', 'styleTabFirst'],
  DashboardCard: ['sharedLabel', 'staticDrawing', 'themedPanel', 'staticPreview', 'behaviorStyleTabs', 'styleTabFirst'],
  ZoneHeating: ['staticDrawing'],
  ZoneWater: ['staticDrawing'],
  ZoneHVAC: ['staticDrawing'],
  MainHeaderTable: ['staticDrawing'],
  MainControlSimple: ['staticDrawing', 'themedPanel'],
  BuildingMinimap: ['clickable', 'handCursor', 'staticPreview'],
  FanCard: ['restsInEdit'],
  OutdoorResetChart: ['staticPreview'],
};
