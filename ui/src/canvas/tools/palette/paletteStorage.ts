// The palette's remembered choices: view, tab and each tab's scroll position.
import { readLocal, readSession, writeLocal, writeSession } from '../../../platform/storage';
import { kPaletteTabs, type PaletteTab } from './paletteCatalogue';

export type PaletteView = 'grid' | 'list';
export const kPaletteViewKey = 'scada_palette_view';
export const kPaletteTabKey = 'scada_palette_tab';
export const kPaletteScrollPrefix = 'scada_palette_scroll_';
export const kPaletteCategoryKey = 'scada_palette_category';

export const readPaletteView = (): PaletteView => (readLocal(kPaletteViewKey) === 'list' ? 'list' : 'grid');
export const writePaletteView = (view: PaletteView) => writeLocal(kPaletteViewKey, view);

export function readPaletteTab(): PaletteTab {
  const stored = readSession(kPaletteTabKey);
  return (kPaletteTabs as readonly string[]).includes(stored ?? '') ? (stored as PaletteTab) : 'system';
}
export const writePaletteTab = (tab: PaletteTab) => writeSession(kPaletteTabKey, tab);

export function readPaletteScroll(tab: PaletteTab): number {
  const n = Number(readSession(kPaletteScrollPrefix + tab));
  return Number.isFinite(n) && n > 0 ? n : 0;
}
export const writePaletteScroll = (tab: PaletteTab, top: number) => writeSession(kPaletteScrollPrefix + tab, String(Math.round(top)));

// The floating form's category choice; nothing chosen yet reads as "".
export const readPaletteCategory = (): string => readSession(kPaletteCategoryKey) ?? '';
export const writePaletteCategory = (key: string) => writeSession(kPaletteCategoryKey, key);
