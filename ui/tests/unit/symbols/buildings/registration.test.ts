import { describe, expect, it } from 'vitest';

import { createSymbolRegistry } from '../../../../src/canvas/symbol';
import { kBuildingFamilyTypes } from '../../../../src/symbols/buildings';
import { registerAllSymbols } from '../../../../src/symbols/families';
import { symbolRegistry } from '../../../../src/symbols/registry';
import { kVocabulary } from '../../../../src/symbols/vocabulary';

registerAllSymbols();

describe('the buildings family', () => {
  it('draws exactly the 48 types the vocabulary gives it', () => {
    const family = [...new Set(kVocabulary.filter((r) => r.family === 'buildings').map((r) => r.type))].sort();
    expect(family).toHaveLength(48);
    expect([...kBuildingFamilyTypes].sort()).toEqual(family);
    expect(family.filter((type) => !symbolRegistry.lookup(type))).toEqual([]);
  });

  it('only the dashboard card lays its own hit area', () => {
    expect(kBuildingFamilyTypes.filter((type) => symbolRegistry.drawsOwnHitArea(type))).toEqual(['DashboardCard']);
  });

  it('a registry remembers the own hit area per type, and only for a drawn type', () => {
    const registry = createSymbolRegistry<string>();
    registry.registerSymbol('Card', () => 'card', { ownHitArea: true });
    registry.registerSymbol('Pump', () => 'pump');
    expect(['Card', 'Pump', 'Ghost'].map((type) => registry.drawsOwnHitArea(type))).toEqual([true, false, false]);
    registry.registerSymbol('Card', () => 'card');
    expect(registry.drawsOwnHitArea('Card')).toBe(false);
  });
});
