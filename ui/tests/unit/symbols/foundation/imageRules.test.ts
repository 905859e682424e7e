import { describe, expect, it } from 'vitest';

import { animationOf, blinkOpacity, fillLevel, glows, imageOn, imageSrc, isCoolingTower, nextRotation, rgbOf, steamPuff } from '../../../../src/symbols/foundation/imageRules';

describe('image symbol rules', () => {
  it.each([
    [0, 0.04, false],
    [0, 0.05, true],
    [1, 0, true],
    ['0.0', '0.0', false],
    [0, -1, false],
    [0, 'abc', false],
  ])('sts %j, val %j: on %j', (sts, val, on) => {
    expect(imageOn(sts, val)).toBe(on);
  });

  it.each([
    [{ type: 'Image', src: 'a.svg', customRasterSrc: 'b.png' }, 0, 'a.svg'],
    [{ type: 'CustomImage', customRasterSrc: 'b.png', image: 'c.png' }, 0, 'b.png'],
    [{ type: 'Image', image: 'c.png' }, 0, 'c.png'],
    [{ type: 'WaterTankHeatingCoilFull' }, 1, 'graphics/webp/heating_coil_on.webp'],
    [{ type: 'WaterTankHeatingCoilFull' }, 2, 'graphics/webp/heating_coil_off.webp'],
    [{ type: 'CoolingTowerIsometric', src: 'x' }, 0, 'graphics/Chillers/cooling_tower_isometric.svg'],
    [{ type: 'AbsorptionChillerIsometric' }, 0, 'graphics/Chillers/absorption-chiller.svg'],
  ])('%j with sts %j shows %s', (record, sts, src) => {
    expect(imageSrc(record, sts)).toBe(src);
  });

  it.each([
    [{ isEquipment: true }, true, true],
    [{ tags: { sts: 't' } }, true, true],
    [{ tags: { val: 't' } }, true, true],
    [{ tags: { val: '' } }, true, false],
    [{ isEquipment: true }, false, false],
  ])('glow of %j when on %j: %j', (record, on, glow) => {
    expect(glows(record, on)).toBe(glow);
  });

  it.each([
    [0, 0.8, 0.8],
    [499, 0.8, 0.8],
    [500, 0.8, 0.24],
    [1000, 1, 1],
  ])('blink at %d ms from opacity %d: %d', (now, base, opacity) => {
    expect(blinkOpacity(now, base)).toBeCloseTo(opacity);
  });

  it('spin turns by its step, wrapping at 360', () => {
    expect([nextRotation(0, 3), nextRotation(357, 3), nextRotation(350, 12)]).toEqual([3, 0, 2]);
  });

  it.each([
    [80, 20, 80],
    [undefined, 150, 100],
    [undefined, -5, 0],
    [null, undefined, 0],
  ])('fill level lvl %j val %j: %d', (lvl, val, level) => {
    expect(fillLevel(lvl, val)).toBe(level);
  });

  it.each([
    ['#ff8000', [255, 128, 0]],
    ['#0f0', [0, 255, 0]],
    ['rgb(1, 2, 3)', [1, 2, 3]],
    ['nonsense', [16, 185, 129]],
  ])('tint of %s', (colour, rgb) => {
    expect(rgbOf(colour)).toEqual(rgb);
  });

  it('animations other than the four are none', () => {
    expect([animationOf({ animations: { type: 'spin' } }), animationOf({ animations: { type: 'wobble' } }), animationOf({})]).toEqual(['spin', 'none', 'none']);
  });

  it('the cooling tower is told by its label or address', () => {
    expect([isCoolingTower({ label: 'x_cooling_tower_isometric' }, undefined), isCoolingTower({}, 'graphics/Chillers/cooling_tower_isometric.svg'), isCoolingTower({}, 'a.svg')]).toEqual([true, true, false]);
  });

  it.each([
    [0, 0, { x: 0, y: -0, opacity: 0, scale: 1 }],
    [300, 0, { x: Math.sin(Math.PI / 5) * 0.2 * 100 * 0.1, y: -6, opacity: 0.25, scale: 1.15 }],
    [1500, 0, { x: Math.sin(Math.PI) * 0.2 * 100 * 0.5, y: -30, opacity: 0.3, scale: 1.75 }],
    [0, 1, { x: Math.sin(2 * Math.PI * 0.2 + 1) * 0.2 * 100 * 0.2, y: -12, opacity: 0.48, scale: 1.3 }],
  ])('steam puff at %d ms, k %d', (now, k, wanted) => {
    const puff = steamPuff(now, k, 100, 100);
    expect(puff.x).toBeCloseTo(wanted.x);
    expect(puff.y).toBeCloseTo(wanted.y);
    expect(puff.opacity).toBeCloseTo(wanted.opacity);
    expect(puff.scale).toBeCloseTo(wanted.scale);
  });
});
