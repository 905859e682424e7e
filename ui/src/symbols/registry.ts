// The application's one symbol table: the symbol families register their drawings here when the
// graphics load, and the canvas receives it from the application.
import type { ComponentType, ReactNode } from 'react';

import { createSymbolRegistry, kDefaultSymbolSize, type HtmlSymbolOptions, type HtmlSymbolProps, type SymbolOptions, type SymbolRenderer, type SymbolSize } from '../canvas/symbol';
import { declareSymbolRoles } from './roles';
import { vocabularySizes } from './vocabulary';

// Default sizes of new components by type, from the vocabulary; every type without an entry takes `default`.
export const DEFAULT_SIZES: Record<string, SymbolSize> = {
  default: kDefaultSymbolSize,
  ...vocabularySizes(),
};

export const symbolRegistry = createSymbolRegistry<ReactNode>(DEFAULT_SIZES);
declareSymbolRoles(symbolRegistry);

export function registerSymbol(type: string, renderer: SymbolRenderer<ReactNode>, options?: SymbolOptions): void {
  symbolRegistry.registerSymbol(type, renderer, options);
}

export function registerHtmlSymbol(type: string, component: ComponentType<HtmlSymbolProps>, options?: HtmlSymbolOptions): void {
  symbolRegistry.registerHtmlSymbol(type, component, options);
}
