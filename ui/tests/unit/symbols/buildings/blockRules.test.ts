import { describe, expect, it } from 'vitest';

import { blockColours, kBlockTypes } from '../../../../src/symbols/buildings/blockRules';

describe('Building3D colours', () => {
  const cases: Array<[string, Record<string, unknown>, { face: string; shadow: string }]> = [
    ['Building3DPurple', { color: '#000000' }, { face: '#000000', shadow: '#4c1d95' }],
    ['Building3DPurple', {}, { face: '#8b5cf6', shadow: '#4c1d95' }],
    ['Building3DGreen', { style: { backgroundColor: '#ff00ff' } }, { face: '#ff00ff', shadow: '#134e4a' }],
    ['Building3DRed', { color: '', style: { backgroundColor: '#111111' } }, { face: '#111111', shadow: '#7f1d1d' }],
    ['Building3DGray', { color: '#abcdef', style: { backgroundColor: '#111111' } }, { face: '#abcdef', shadow: '#1e293b' }],
    ['Building3DCyan', {}, { face: '#06b6d4', shadow: '#164e63' }],
  ];
  it.each(cases)('%s %j', (type, comp, want) => {
    expect(blockColours(type, comp)).toEqual(want);
  });
  it('has the eight variants', () => {
    expect(kBlockTypes).toEqual(['Building3DBlue', 'Building3DPurple', 'Building3DGreen', 'Building3DRed', 'Building3DOrange', 'Building3DYellow', 'Building3DCyan', 'Building3DGray']);
  });
});
