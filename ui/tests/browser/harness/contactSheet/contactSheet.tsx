// The whole application with every symbol family registered, and the registry's list of types
// (with their default sizes) left on the window for the contact sheet to lay out. A type whose
// drawing is an empty fragment is a settings record that draws nothing on purpose.
import { Fragment, isValidElement } from 'react';

import type { SymbolInputs } from '../../../../src/canvas/symbol';
import { registerAllSymbols } from '../../../../src/symbols/families';
import { symbolRegistry } from '../../../../src/symbols/registry';

registerAllSymbols();
const types = symbolRegistry.registeredTypes();

function drawsNothing(type: string): boolean {
  const inputs: SymbolInputs = {
    w: 60,
    h: 60,
    comp: { id: 'probe', type },
    val: 0,
    val2: undefined,
    val3: undefined,
    val4: undefined,
    lvl: undefined,
    sts: 0,
    temp: undefined,
    theme: 'dark',
    isEditMode: true,
    effectiveLabel: undefined,
    getVal: () => 0,
    getTagName: () => undefined,
    onControl: async () => 'not-written' as const,
    zIndex: 0,
  };
  try {
    const node = symbolRegistry.lookup(type)?.(inputs);
    return isValidElement(node) && node.type === Fragment && (node.props as { children?: unknown }).children === undefined;
  } catch {
    // Drawn through hooks of its own: a drawing.
    return false;
  }
}

(window as unknown as { __contactSheet: unknown }).__contactSheet = {
  types,
  sizes: Object.fromEntries(types.map((type) => [type, symbolRegistry.defaultSize(type)])),
  blank: types.filter(drawsNothing),
  // Drawn in the canvas's HTML layer: their cells are read there.
  html: types.filter((type) => symbolRegistry.lookupHtml(type) !== undefined),
};

await import('../../../../src/main');
