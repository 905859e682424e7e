import { describe, expect, it } from 'vitest';

import { hasRole, typesWithRole } from '../../../src/canvas/symbol';
import { kGroupSpecs, kPseudoMembers } from '../../../src/canvas/tools/palette/paletteCatalogue';
import { en } from '../../../src/i18n/en/index';
import { koGraphics } from '../../../src/i18n/ko/graphics';
import { ko } from '../../../src/i18n/ko/index';
import { kUnbuiltFamilies, registerAllSymbols } from '../../../src/symbols/families';
import { DEFAULT_SIZES, symbolRegistry } from '../../../src/symbols/registry';
import { groupItems, kTypeRows, kVocabulary, kVocabularyTypes, labelKey, type SymbolFamily } from '../../../src/symbols/vocabulary';
import { hasOwnIcon } from '../../../src/symbols/icons/paletteIcons';

registerAllSymbols();

const kGroupItems = groupItems();
// Every built-in palette item and every tile of the pseudo-items' menus.
const kPaletteTypes = [...new Set([...Object.values(kGroupItems).flat(), ...Object.values(kPseudoMembers).flat()])];
const familyOf = (type: string): SymbolFamily => kTypeRows.get(type)!.family;
const unbuilt = (family: SymbolFamily) => kUnbuiltFamilies.includes(family);

// How a palette item comes to be drawn; undefined when it would wrongly show the placeholder.
function drawnBy(type: string): string | undefined {
  if (hasRole(type, 'canvasLine')) return 'canvas';
  const family = familyOf(type);
  if (family === 'menu') return kPseudoMembers[type]!.every((m) => drawnBy(m) !== undefined) ? 'members' : undefined;
  if (family === 'placeholder') return symbolRegistry.lookup(type) === undefined ? 'placeholder' : undefined;
  if (unbuilt(family)) return `not yet: ${family}`;
  return symbolRegistry.lookup(type) ? family : undefined;
}

describe('vocabulary', () => {
  it('holds 226 type strings; a type listed in two groups agrees with itself', () => {
    expect(kVocabularyTypes).toHaveLength(226);
    for (const r of kVocabulary) expect([r.type, kTypeRows.get(r.type)!.size, kTypeRows.get(r.type)!.family]).toEqual([r.type, r.size, r.family]);
    expect(kVocabulary.filter((r) => r.group !== null && kVocabulary.filter((o) => o.type === r.type && o.group !== null).length > 1).map((r) => `${r.type}:${r.group}`)).toEqual([
      'LampDome:basic',
      'TCV:heat',
      'TCV:hvac',
      'Flow:hvac',
      'Flow:flowmeter',
      'LampDome:lamp',
    ]);
  });

  it('fills every group of the table but the library-only one', () => {
    expect(kGroupSpecs.map((s) => s.key).filter((k) => !kGroupItems[k])).toEqual(['webp']);
    expect(kGroupItems.hvacGraphic).toHaveLength(32);
  });

  it('the line-like types are exactly the rows the canvas draws', () => {
    expect(kVocabulary.filter((r) => r.family === 'line').map((r) => r.type).sort()).toEqual(typesWithRole('canvasLine').filter((t) => t !== 'ConnectedPipe').sort());
  });

  it.each([
    ['LampLED', { w: 40, h: 40 }],
    ['LampDome', { w: 50, h: 80 }],
    ['Arrow', { w: 150, h: 30 }],
    ['Text', { w: 100, h: 20 }],
    ['Pipe', { w: 150, h: 10 }],
    ['Image', { w: 100, h: 100 }],
    ['ComprehensiveMapFull', { w: 1500, h: 800 }],
    ['Trend', { w: 60, h: 60 }],
    ['NoSuchType', { w: 60, h: 60 }],
  ])('default size of %s', (type, want) => expect(symbolRegistry.defaultSize(type)).toEqual(want));

  it('DEFAULT_SIZES keeps its default entry', () => expect(DEFAULT_SIZES.default).toEqual({ w: 60, h: 60 }));
});

describe('coverage of the palette', () => {
  it.each(kPaletteTypes)('%s is drawn, and labelled in both languages', (type) => {
    expect(drawnBy(type)).toBeDefined();
    expect(ko[labelKey(type)]).toMatch(/\S/);
    expect(en[labelKey(type)]).toMatch(/\S/);
  });

  it('the placeholder types are the ten without a drawing', () => {
    expect(kVocabulary.filter((r) => r.family === 'placeholder').map((r) => r.type)).toEqual(['Trend', 'AlarmSummary', 'UserEventLog', 'DataSheet', 'Chart', 'ScreenCall', 'Part', 'Comment', 'RealtimeGraph', 'PumpSub']);
  });

  it('every type of a built family has its drawing', () => {
    const missing = kVocabularyTypes.filter((t) => !['line', 'menu', 'placeholder'].includes(familyOf(t)) && !unbuilt(familyOf(t)) && !symbolRegistry.lookup(t));
    expect(missing).toEqual([]);
  });

  it('each family still listed as unbuilt has a type without a drawing (else take it off the list)', () => {
    const done = kUnbuiltFamilies.filter((f) => kVocabulary.filter((r) => r.family === f).every((r) => symbolRegistry.lookup(r.type)));
    expect(done).toEqual([]);
  });

  it('labels only the types the palette names (and the shipped library graphics)', () => {
    const labelled = Object.keys(ko).filter((k) => k.startsWith('symbol.')).map((k) => k.slice('symbol.'.length));
    expect(labelled.filter((t) => !kTypeRows.has(t) && !(`symbol.${t}` in koGraphics))).toEqual([]);
    expect(Object.keys(en).filter((k) => k.startsWith('symbol.')).sort()).toEqual(labelled.map(labelKey).sort());
  });

  it('gives each built-in item and menu tile its own icon, not the circle', () => {
    expect(kPaletteTypes.filter((type) => !hasOwnIcon(type))).toEqual([]);
  });
});
