// What a new component of the foundation family starts with.
import type { SymbolPlacement, SymbolPlacementTable } from '../../canvas/symbol';

const kText: SymbolPlacement = { click: (_size, t) => ({ text: t('palette.text'), style: { fontSize: 20 } }) };

export const kFoundationPlacements: SymbolPlacementTable = {
  Table: { drop: () => ({ style: { strokeColor: '#64748b' } }) },
  ValueBox: { drop: () => ({ style: { fontSize: 30 } }) },
  ChangeImage: { drop: () => ({ frames: [], frameInterval: 1000 }) },
  StatusIndicator: {
    drop: () => ({
      statusMode: 'text',
      onText: '',
      offText: '',
      onTextColor: '#10b981',
      offTextColor: '#ef4444',
      onTextSize: 14,
      offTextSize: 14,
      onBgColor: 'transparent',
      offBgColor: 'transparent',
    }),
  },
  Text: kText,
  SymbolText: kText,
};
