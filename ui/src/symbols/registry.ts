// The application's one symbol table: the symbol families register their drawings here when the
// graphics load, and the canvas receives it from the application.
import type { ComponentType, ReactNode } from 'react';

import type { PaletteVocabulary } from '../canvas/tools/palette/paletteCatalogue';
import { createSymbolRegistry, kDefaultSymbolSize, type HtmlSymbolOptions, type HtmlSymbolProps, type SymbolOptions, type SymbolRenderer, type SymbolSize } from '../canvas/symbol';
import { declareSymbolPlacements } from './placements';
import { declareSymbolRoles } from './roles';
import { groupItems, labelKey, vocabularySizes } from './vocabulary';

// Default sizes of new components by type, from the vocabulary; every type without an entry takes `default`.
export const DEFAULT_SIZES: Record<string, SymbolSize> = {
  default: kDefaultSymbolSize,
  ...vocabularySizes(),
};

export const symbolRegistry = createSymbolRegistry<ReactNode>(DEFAULT_SIZES);
declareSymbolRoles(symbolRegistry);
declareSymbolPlacements(symbolRegistry);

export function registerSymbol(type: string, renderer: SymbolRenderer<ReactNode>, options?: SymbolOptions): void {
  symbolRegistry.registerSymbol(type, renderer, options);
}

export function registerHtmlSymbol(type: string, component: ComponentType<HtmlSymbolProps>, options?: HtmlSymbolOptions): void {
  symbolRegistry.registerHtmlSymbol(type, component, options);
}

const kVocabularyItems = groupItems();

// The palette's built-in items: the vocabulary's, then each type defined with a palette place
// (read when the palette lists them, so definitions made after start-up are listed too).
export const paletteVocabulary: PaletteVocabulary = {
  labelKey,
  get groupItems() {
    const defined = symbolRegistry.paletteEntries();
    if (defined.length === 0) return kVocabularyItems;
    const out: Partial<Record<string, string[]>> = Object.fromEntries(Object.entries(kVocabularyItems).map(([g, items]) => [g, [...items]]));
    for (const { type, group } of defined) if (!out[group]?.includes(type)) (out[group] ??= []).push(type);
    return out;
  },
};
