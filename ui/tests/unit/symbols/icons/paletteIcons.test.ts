import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';

import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';

import { kPaletteGroupItems, kPaletteIconTypes } from '../../../../src/symbols/icons/paletteItemIds';
import { hasOwnIcon, kDrawnIconTypes, kOwnIconTypes, paletteIcon } from '../../../../src/symbols/icons/paletteIcons';
import { kCoolingTowerOutlet, kShippedIconPictures, kShippedPictureFiles, kTypePictures } from '../../../../src/symbols/icons/shippedIcons';

const kResources = path.resolve(import.meta.dirname, '../../../../../resources');
const markup = (type: string) => renderToStaticMarkup(paletteIcon(type));

describe('palette icon coverage', () => {
  it.each(kPaletteIconTypes)('%s has an icon of its own, not the circle', (type) => {
    expect(hasOwnIcon(type)).toBe(true);
    expect((paletteIcon(type).props as Record<string, unknown>)['data-icon']).toBe(type);
  });

  it('a type nobody drew shows the circle', () => {
    expect(hasOwnIcon('NoSuchType')).toBe(false);
    expect(markup('NoSuchType')).toMatch(/^<svg viewBox="0 0 20 20" data-icon=""[^>]*><circle /);
  });

  it('covers the group table and the choice menus only (no stray names)', () => {
    const known = new Set([...kPaletteIconTypes, ...Object.keys(kShippedIconPictures)]);
    expect(kOwnIconTypes.filter((type) => !known.has(type))).toEqual([]);
    expect(kPaletteGroupItems.hvacGraphic!.every((type) => kDrawnIconTypes.includes(type))).toBe(true);
  });

  it('every drawing is a 20 x 20 line drawing in the current colour, and no two look the same', () => {
    const seen = new Map<string, string>();
    for (const type of kDrawnIconTypes) {
      const svg = markup(type);
      expect(svg).toMatch(/^<svg viewBox="0 0 20 20" fill="none" stroke="currentColor"/);
      const art = svg.replace(/ data-icon="[^"]*"/, '');
      expect(seen.get(art), `${type} looks like ${seen.get(art)}`).toBeUndefined();
      seen.set(art, type);
    }
  });
});

describe('shipped pictures', () => {
  it.each([
    ['WaterReservoirAB', 'icons/water_reservoir.svg'],
    ['WaterTankPIDFull', 'icons/water_reservoir.svg'],
    ['DrainagePIDFull', 'icons/water_reservoir.svg'],
    ['FireWaterTankLP', 'icons/fire_water_tank.svg'],
    ['SepticTankLP', 'icons/septic_tank.svg'],
    ['BoosterPumpDetailed', 'graphics/webp/booster_pump_3d.webp'],
    ['CoolingTowerIsometric', 'graphics/Chillers/cooling_tower_isometric.svg'],
    ['AbsorptionChillerIsometric', 'graphics/Chillers/absorption-chiller.svg'],
  ])('%s shows %s as a picture', (type, file) => {
    expect(markup(type)).toContain(`<image href="${file}"`);
  });

  it.each(kShippedPictureFiles)('%s is shipped under resources/', (file) => {
    expect(existsSync(path.join(kResources, file))).toBe(true);
  });

  it.each(kShippedPictureFiles.filter((file) => file.endsWith('.webp')))('%s is a WebP file', (file) => {
    const head = readFileSync(path.join(kResources, file)).subarray(0, 12).toString('latin1');
    expect(head.slice(0, 4) + head.slice(8)).toBe('RIFFWEBP');
  });

  it.each(kShippedPictureFiles.filter((file) => file.endsWith('.svg')))('%s holds no script, event attribute or outside reference', (file) => {
    const svg = readFileSync(path.join(kResources, file), 'utf8');
    expect(svg).not.toMatch(/<script|<foreignObject|javascript:/i);
    expect(svg).not.toMatch(/\son[a-z]+\s*=/i);
    // References stay inside the file: href only to "#id", url() only of "#id".
    expect(svg.match(/href\s*=\s*"(?!#)[^"]*"/gi) ?? []).toEqual([]);
    expect(svg.match(/url\(\s*(?!#)[^)]*\)/gi) ?? []).toEqual([]);
    expect(svg).not.toMatch(/@import/i);
  });

  it('the cooling tower has its fan outlet where the overlay draws: top centre, flattened to 0.40625', () => {
    const svg = readFileSync(path.join(kResources, kTypePictures.coolingTower), 'utf8');
    const [, w, h] = /viewBox="0 0 (\d+) (\d+)"/.exec(svg)!.map(Number);
    const outlet = /<ellipse cx="([\d.]+)" cy="([\d.]+)" rx="([\d.]+)" ry="([\d.]+)"/.exec(svg)!.slice(1).map(Number);
    expect(outlet).toEqual([kCoolingTowerOutlet.cx * w!, kCoolingTowerOutlet.cy * h!, kCoolingTowerOutlet.rx * w!, kCoolingTowerOutlet.ry * h!]);
    expect(kCoolingTowerOutlet.ry / kCoolingTowerOutlet.rx).toBe(0.40625);
    expect(kCoolingTowerOutlet.cy).toBeLessThan(0.35);
  });
});
