import { describe, expect, it } from 'vitest';

import { ColourCache, cssOf, parseColour } from '../../../../src/canvas/render/colours';

const close = (actual: readonly number[], expected: number[]) => actual.forEach((v, i) => expect(v).toBeCloseTo(expected[i]!, 5));

describe('colour texts', () => {
  it.each([
    ['rgb(255, 0, 51)', [1, 0, 0.2, 1]],
    ['rgba(255,255,255,0.4)', [1, 1, 1, 0.4]],
    ['rgba(0, x, 255)', [0, 1, 0, 1]],
    ['#abc', [0xaa / 255, 0xbb / 255, 0xcc / 255, 1]],
    ['#10b981', [0x10 / 255, 0xb9 / 255, 0x81 / 255, 1]],
    ['#ff000080', [1, 0, 0, 0x80 / 255]],
    ['#12', [0, 0, 0, 0]],
    ['transparent', [0, 0, 0, 0]],
    ['red', [1, 0, 0, 1]],
    ['RebeccaPurple', [0x66 / 255, 0x33 / 255, 0x99 / 255, 1]],
    ['gray', [0x80 / 255, 0x80 / 255, 0x80 / 255, 1]],
    ['nocolour', [0, 0, 0, 0]],
    ['', [0, 0, 0, 0]],
    [undefined, [0, 0, 0, 0]],
  ])('%s', (text, expected) => {
    close(parseColour(text), expected);
  });

  it('keeps 2,000 texts: the 2,001st drops the oldest inserted', () => {
    const cache = new ColourCache();
    for (let i = 0; i < 2000; i++) cache.get(`rgb(${i % 256}, ${Math.floor(i / 256)}, 0)`);
    expect(cache.size).toBe(2000);
    expect(cache.has('rgb(0, 0, 0)')).toBe(true);
    // A hit does not refresh the entry: eviction follows insertion.
    cache.get('rgb(0, 0, 0)');
    cache.get('#123456');
    expect(cache.size).toBe(2000);
    expect(cache.has('rgb(0, 0, 0)')).toBe(false);
    expect(cache.has('rgb(1, 0, 0)')).toBe(true);
    expect(cache.has('#123456')).toBe(true);
  });

  it('writes channels scaled by 255 and truncated', () => {
    expect(cssOf(0.999, 0.5, 0.1, 0.25)).toBe('rgba(254,127,25,0.25)');
  });
});
