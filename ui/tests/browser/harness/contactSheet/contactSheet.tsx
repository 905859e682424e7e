// The whole application with every symbol family registered, and the registry's list of types
// (with their default sizes) left on the window for the contact sheet to lay out.
import { registerAllSymbols } from '../../../../src/symbols/families';
import { symbolRegistry } from '../../../../src/symbols/registry';

registerAllSymbols();
const types = symbolRegistry.registeredTypes();
(window as unknown as { __contactSheet: unknown }).__contactSheet = {
  types,
  sizes: Object.fromEntries(types.map((type) => [type, symbolRegistry.defaultSize(type)])),
};

await import('../../../../src/main');
