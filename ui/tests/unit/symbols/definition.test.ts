// A symbol type defined by one record from a test of its own, with no other file knowing it: the
// palette lists it in its group, new components take its size, the canvas finds its drawing, the
// property editor offers its tabs, the themes adapt it and monitoring takes its clicks.
import { describe, expect, it } from 'vitest';

import { placement } from '../../../src/canvas/editor/commands/placementRules';
import { hasRole, type SymbolRenderer } from '../../../src/canvas/symbol';
import { isClickable, showsHand } from '../../../src/canvas/runtime/clickActions';
import type { RuntimeComponent } from '../../../src/canvas/runtime/componentInputs';
import { adaptToTheme } from '../../../src/canvas/runtime/themeAdapt';
import { paletteCatalogue } from '../../../src/canvas/tools/palette/paletteCatalogue';
import { translate } from '../../../src/i18n/translate';
import { firstTab, tabsFor } from '../../../src/screens/properties/rules/tabs';
import { styleSections } from '../../../src/screens/properties/rules/styleSections';
import { paletteVocabulary, symbolRegistry } from '../../../src/symbols/registry';

const kType = 'FixtureGauge';
const draw: SymbolRenderer<never> = () => null;
const gauge = (fields: Record<string, unknown> = {}) => ({ id: 'g1', type: kType, ...fields }) as RuntimeComponent;

symbolRegistry.defineSymbol({
  type: kType,
  draw,
  size: { w: 90, h: 70 },
  roles: ['clickable', 'handCursor', 'themedShape'],
  placement: { drop: ({ w }) => ({ style: { fontSize: w / 6 } }), click: (_size, t) => ({ text: t('palette.text') }) },
  palette: { group: 'basic' },
});

const basicItems = () =>
  paletteCatalogue({ library: [], userGraphics: [], vocabulary: paletteVocabulary, text: (key) => translate('ko', key) })
    .system.find((g) => g.key === 'basic')!
    .items.map((i) => i.key);

describe('a symbol type defined by its own record', () => {
  it('is listed last in its palette group and placed at its own size with its own first fields', () => {
    const items = basicItems();
    expect(items.at(-1)).toBe(kType);
    expect(items.slice(0, -1)).not.toContain(kType);
    expect(symbolRegistry.defaultSize(kType)).toEqual({ w: 90, h: 70 });
    expect(symbolRegistry.defaultSize('Boiler')).toEqual({ w: 120, h: 200 });
    const place = (mode: 'drop' | 'click') => {
      const ctx = { mode, page: [], canvas: { width: 1920, height: 1080 }, sizeOf: (type: string) => symbolRegistry.defaultSize(type), t: (key: string) => translate('ko', key), now: 1 };
      const placed = placement({ componentType: kType }, { x: 500, y: 500 }, ctx);
      return placed?.kind === 'component' ? placed.component : placed;
    };
    expect(place('drop')).toMatchObject({ type: kType, x: 455, y: 465, width: 90, height: 70, style: { fontSize: 15 } });
    expect(place('click')).toMatchObject({ type: kType, width: 90, height: 70, text: translate('ko', 'palette.text') });
  });

  it('is drawn by its renderer and edited with the tag, behaviour and style tabs', () => {
    expect(symbolRegistry.lookup(kType)).toBe(draw);
    expect(symbolRegistry.registeredTypes()).toContain(kType);
    expect(tabsFor(kType)).toEqual(['tag', 'behavior', 'style']);
    expect(firstTab(kType)).toBe('tag');
    expect(styleSections({ id: 'g1', type: kType }).length).toBeGreaterThan(0);
  });

  it('is themed and clickable as its roles say', () => {
    expect(hasRole(kType, 'themedShape')).toBe(true);
    expect(adaptToTheme(gauge(), 'dark').color).toBe('#ffffff');
    expect(adaptToTheme(gauge({ color: '#000000' }), 'light').color).toBe('#000000');
    expect(isClickable(gauge(), false)).toBe(true);
    expect(isClickable(gauge(), true)).toBe(false);
    expect(showsHand(gauge())).toBe(true);
  });

  it('a type defined again takes its new record whole', () => {
    symbolRegistry.defineSymbol({ type: 'FixtureTwice', draw, size: { w: 10, h: 20 }, roles: ['clickable'], palette: { group: 'lamp' } });
    symbolRegistry.defineSymbol({ type: 'FixtureTwice', draw, roles: ['handCursor'], palette: { group: 'switch' } });
    expect(hasRole('FixtureTwice', 'clickable')).toBe(false);
    expect(hasRole('FixtureTwice', 'handCursor')).toBe(true);
    expect(symbolRegistry.defaultSize('FixtureTwice')).toEqual({ w: 60, h: 60 });
    expect(symbolRegistry.paletteEntries().filter((e) => e.type === 'FixtureTwice')).toEqual([{ type: 'FixtureTwice', group: 'switch' }]);
  });
});
