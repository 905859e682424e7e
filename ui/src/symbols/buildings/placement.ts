// What a card clicked onto the page starts with: see-through, with a white frame and text.
import type { SymbolPlacementTable } from '../../canvas/symbol';

export const kBuildingPlacements: SymbolPlacementTable = {
  DashboardCard: {
    click: () => ({ color: 'transparent', style: { backgroundColor: 'transparent', strokeColor: '#ffffff', strokeWidth: 1, cornerRadius: 8, textColor: '#ffffff', fontSize: 16 } }),
  },
};
