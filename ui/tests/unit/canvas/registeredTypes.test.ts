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

  it('an HTML drawing: listed, a hit box on the canvas, its pointer choice kept; a canvas drawing registered after it replaces it', () => {
    const registry = createSymbolRegistry<string>();
    const Button = () => null;
    const Panel = () => null;
    registry.registerHtmlSymbol('Button2D', Button, { ownCaption: true });
    registry.registerHtmlSymbol('Panel', Panel, { pointer: 'canvas' });
    registry.registerHtmlSymbol('Pump', Button);
    registry.registerSymbol('Pump', () => 'p');
    expect(registry.registeredTypes()).toEqual(['Button2D', 'Panel', 'Pump']);
    expect(registry.lookupHtml('Button2D')).toEqual({ component: Button, pointer: 'drawing' });
    expect(registry.lookupHtml('Panel')).toEqual({ component: Panel, pointer: 'canvas' });
    expect(registry.lookupHtml('Pump')).toBeUndefined();
    expect(registry.lookup('Button2D')?.({} as never)).toBeNull();
    expect(registry.drawsOwnCaption('Button2D')).toBe(true);
  });
});
