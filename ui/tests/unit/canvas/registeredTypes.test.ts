import { describe, expect, it } from 'vitest';

import { createSymbolRegistry } from '../../../src/canvas/symbol';

describe('registered types', () => {
  it.each([
    ['none registered', [], []],
    ['in registration order', ['Pump', 'Valve', 'Tank'], ['Pump', 'Valve', 'Tank']],
    ['a type registered again listed once, where it first was', ['Pump', 'Valve', 'Pump'], ['Pump', 'Valve']],
  ])('%s', (_name, registered, listed) => {
    const registry = createSymbolRegistry<string>();
    for (const type of registered) registry.registerSymbol(type, () => type);
    expect(registry.registeredTypes()).toEqual(listed);
  });

  it('a copy: changing the list changes nothing registered', () => {
    const registry = createSymbolRegistry<string>();
    registry.registerSymbol('Pump', () => 'p');
    registry.registeredTypes().push('Ghost');
    expect(registry.registeredTypes()).toEqual(['Pump']);
    expect(registry.lookup('Ghost')).toBeUndefined();
  });

  it('a caption of its own only for a drawing registered so, and as last registered', () => {
    const registry = createSymbolRegistry<string>();
    registry.registerSymbol('Tank', () => 't', { ownCaption: true });
    registry.registerSymbol('Pump', () => 'p');
    registry.registerSymbol('Valve', () => 'v', { ownCaption: true });
    registry.registerSymbol('Valve', () => 'v2');
    expect(['Tank', 'Pump', 'Valve', 'Ghost'].map((type) => registry.drawsOwnCaption(type))).toEqual([true, false, false, false]);
  });
});
