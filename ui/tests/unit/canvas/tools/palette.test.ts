import { describe, expect, it } from 'vitest';

import { translate } from '../../../../src/i18n/translate';
import { kNoVocabulary, paletteCatalogue as catalogueOf, type CatalogueInput } from '../../../../src/canvas/tools/palette/paletteCatalogue';
import { armedOf, isArmed, placementOf, type PaletteGroup, type SymbolEntry } from '../../../../src/canvas/tools/palette/paletteItems';
import { scrollIndicator, topGroupLabel } from '../../../../src/canvas/tools/palette/paletteScroll';
import { besideX, defaultPaletteBox, dockedBox, nearRightEdge, resizeBox, undocks } from '../../../../src/canvas/tools/palette/paletteWindow';
import { fitWithin, loadPicture, type PictureIo } from '../../../../src/canvas/tools/palette/pictureLoader';
import { parseRecentSearches, pushRecentSearch, removeRecentSearch } from '../../../../src/canvas/tools/palette/recentSearches';
import { userGraphicEntryId, userGraphicOf } from '../../../../src/canvas/tools/palette/userGraphics';

describe('recent searches', () => {
  it('searching "pump" twice keeps one entry at the front', () => {
    let list = pushRecentSearch([], 'pump');
    list = pushRecentSearch(list, 'valve');
    list = pushRecentSearch(list, 'pump');
    expect(list).toEqual(['pump', 'valve']);
  });

  it('an eleventh distinct search drops the oldest', () => {
    let list: string[] = [];
    for (let i = 1; i <= 11; i++) list = pushRecentSearch(list, `s${i}`);
    expect(list).toHaveLength(10);
    expect(list[0]).toBe('s11');
    expect(list).not.toContain('s1');
  });

  it.each([
    ['blank is not kept', ['a'], '   ', ['a']],
    ['empty is not kept', [], '', []],
  ])('%s', (_, list, text, want) => expect(pushRecentSearch(list, text)).toEqual(want));

  it.each([
    [null, []],
    ['not json', []],
    ['{"a":1}', []],
    ['["a", 3, "b"]', ['a', 'b']],
    [JSON.stringify(Array.from({ length: 14 }, (_, i) => `t${i}`)), Array.from({ length: 10 }, (_, i) => `t${i}`)],
  ])('stored %s reads as %j', (text, want) => expect(parseRecentSearches(text)).toEqual(want));

  it('removes one', () => expect(removeRecentSearch(['a', 'b', 'c'], 'b')).toEqual(['a', 'c']));
});

describe('palette window', () => {
  it('opens at x = width - 320, y = 110, 380 wide, min(0.8 h, 800) high', () => {
    expect(defaultPaletteBox(1280, 800)).toEqual({ x: 960, y: 110, width: 380, height: 640 });
    expect(defaultPaletteBox(1920, 1200)).toEqual({ x: 1600, y: 110, width: 380, height: 800 });
  });

  it('docks against the right edge below the top offset', () => {
    expect(dockedBox({ x: 10, y: 20, width: 380, height: 500 }, 1280, 96)).toEqual({ x: 900, y: 96, width: 380, height: 500 });
  });

  it.each([
    // right edge distance from the window's right edge
    [30, true],
    [60, true],
    [61, false],
    [-40, true],
    [400, false],
  ])('right edge %d px from the window edge: dock preview %s', (gap, want) => {
    expect(nearRightEdge({ x: 1280 - gap - 380, width: 380 }, 1280)).toBe(want);
  });

  it.each([
    // pointer x, palette width; the line is window width - 0.8 x palette width
    [977, 380, false],
    [976, 380, false],
    [975.9, 380, true],
    [600, 380, true],
    [1040, 300, false],
    [1039, 300, true],
  ])('pointer at %d with a %d px palette undocks: %s', (x, width, want) => expect(undocks(x, 1280, width)).toBe(want));

  const start = { x: 100, y: 100, width: 380, height: 600 };
  it.each([
    ['right', 50, 90, { width: 430, height: 600 }],
    ['bottom', 50, 90, { width: 380, height: 690 }],
    ['corner', 50, 90, { width: 430, height: 690 }],
    ['right', -230, 0, { width: 200, height: 600 }],
    ['corner', -500, -500, { width: 200, height: 200 }],
    ['bottom', 0, -450, { width: 380, height: 200 }],
  ] as const)('grip %s moved by (%d, %d)', (grip, dx, dy, want) => expect(resizeBox(start, grip, dx, dy)).toEqual({ ...start, ...want }));

  it('a palette resized to 150 wide stays 200 wide', () => {
    expect(resizeBox({ ...start, width: 380 }, 'right', 150 - 380, 0).width).toBe(200);
  });

  it.each([
    [{ left: 100, right: 180 }, 214, 1280, 188],
    [{ left: 1100, right: 1180 }, 214, 1280, 878],
    [{ left: 100, right: 1100 }, 214, 1280, 0],
  ])('a pop-up beside %j', (anchor, width, windowWidth, want) => expect(besideX(anchor, width, windowWidth)).toBe(want));
});

describe('list scroll aids', () => {
  const headers = [
    { label: 'A', top: 0 },
    { label: 'B', top: 200 },
    { label: 'C', top: 500 },
  ];
  it.each([
    [0, 'A'],
    [139, 'A'],
    [140, 'B'],
    [439, 'B'],
    [440, 'C'],
    [2000, 'C'],
  ])('at scroll %d the caption is %s', (top, want) => expect(topGroupLabel(headers, top)).toBe(want));

  it('no header above: no caption', () => expect(topGroupLabel([{ label: 'A', top: 100 }], 0)).toBeNull());

  it.each([
    [0, 1000, 1000, null],
    [0, 2000, 500, { top: 0, height: 125 }],
    [1500, 2000, 500, { top: 375, height: 125 }],
    [750, 2000, 500, { top: 188, height: 125 }],
    [0, 100000, 500, { top: 0, height: 24 }],
  ])('indicator at %d of %d seen %d', (top, scroll, client, want) => expect(scrollIndicator(top, scroll, client)).toEqual(want));
});

describe('picture loader', () => {
  type FakeFile = { name: string; width?: number; height?: number; broken?: boolean };
  const io: PictureIo<FakeFile, FakeFile> = {
    readText: async (f) => `<svg id="${f.name}"/>`,
    readDataUrl: async (f) => `read:${f.name}`,
    decode: async (url) => {
      const f = files.find((x) => `read:${x.name}` === url)!;
      return f.broken ? null : { picture: f, width: f.width!, height: f.height! };
    },
    encodeWebp: async (f, w, h, q) => `webp:${f.name}:${w}x${h}@${q}`,
  };
  const files: FakeFile[] = [
    { name: 'tank.SVG' },
    { name: 'anim.gif', width: 4000, height: 3000 },
    { name: 'big.png', width: 4000, height: 3000 },
    { name: 'tall.jpeg', width: 300, height: 1234 },
    { name: 'small.bmp', width: 640, height: 480 },
    { name: 'odd.webp', width: 1001, height: 333 },
    { name: 'bad.png', broken: true },
  ];

  it.each([
    ['tank.SVG', 1000, { name: 'tank', fileName: 'tank.SVG', type: 'svg', content: '<svg id="tank.SVG"/>' }],
    ['anim.gif', 1000, { name: 'anim', fileName: 'anim.gif', type: 'image', src: 'read:anim.gif' }],
    ['big.png', 1000, { name: 'big', fileName: 'big.png', type: 'image', src: 'webp:big.png:1000x750@0.85' }],
    ['big.png', 800, { name: 'big', fileName: 'big.png', type: 'image', src: 'webp:big.png:800x600@0.85' }],
    ['tall.jpeg', 1000, { name: 'tall', fileName: 'tall.jpeg', type: 'image', src: 'webp:tall.jpeg:243x1000@0.85' }],
    ['small.bmp', 800, { name: 'small', fileName: 'small.bmp', type: 'image', src: 'webp:small.bmp:640x480@0.85' }],
    ['odd.webp', 1000, { name: 'odd', fileName: 'odd.webp', type: 'image', src: 'webp:odd.webp:1000x333@0.85' }],
    ['bad.png', 1000, { name: 'bad', fileName: 'bad.png', type: 'image', src: 'read:bad.png' }],
  ])('%s within %d', async (name, limit, want) => {
    expect(await loadPicture(files.find((f) => f.name === name)!, io, limit)).toEqual(want);
  });

  it('keeps the file as read when encoding fails', async () => {
    const failing = { ...io, encodeWebp: async () => null };
    expect((await loadPicture(files[2]!, failing, 800)).src).toBe('read:big.png');
  });

  it.each([
    [4000, 3000, 800, { width: 800, height: 600 }],
    [3000, 4000, 800, { width: 600, height: 800 }],
    [800, 800, 800, { width: 800, height: 800 }],
    [801, 10, 800, { width: 800, height: 10 }],
    [1920, 1081, 1000, { width: 1000, height: 563 }],
  ])('%d x %d within %d', (w, h, limit, want) => expect(fitWithin(w, h, limit)).toEqual(want));
});

describe('catalogue', () => {
  const paletteCatalogue = (input: Omit<CatalogueInput, 'text' | 'vocabulary'>) => catalogueOf({ ...input, vocabulary: kNoVocabulary, text: (key) => translate('ko', key) });
  const library: SymbolEntry[] = [
    { id: 'pump_a', filename: 'pump_a.svg', type: 'svg', category: 'Pumps', content: '<svg/>' },
    { id: 'loose', filename: 'loose.png', type: 'raster', category: 'Uncategorized', src: 'data:image/png;base64,AA' },
  ];
  const shape = (groups: PaletteGroup[]) => groups.map((g) => [g.key, g.label, g.items.map((i) => i.key)]);

  it('lists user graphics by category in name order', () => {
    const graphics = [
      userGraphicOf({ name: 'zeta', fileName: 'zeta.png', type: 'image', src: 'data:z' }, 1, () => 0),
      userGraphicOf({ name: 'pic10', fileName: 'pic10.png', type: 'image', src: 'data:p10' }, 1, () => 0),
      userGraphicOf({ name: 'pic2', fileName: 'pic2.png', type: 'image', src: 'data:p2' }, 1, () => 0),
      userGraphicOf({ name: 'alpha', fileName: 'alpha.svg', type: 'svg', content: '<svg/>' }, 2, () => 0),
      { ...userGraphicOf({ name: 'loose', fileName: 'loose.png', type: 'image', src: 'data:l' }, 3, () => 0), category: 'Uncategorized' },
    ];
    expect(shape(paletteCatalogue({ library: [], userGraphics: graphics }).custom)).toEqual([
      ['user_Uncategorized', '기타 이미지', ['custom_loose']],
      ['user_사용자 추가 이미지', '사용자 추가 이미지', ['custom_alpha', 'custom_pic2', 'custom_pic10', 'custom_zeta']],
    ]);
  });

  it('user graphic ids and records', () => {
    expect(userGraphicEntryId(1700000000000, 'valve', () => 0.5)).toBe('user_1700000000000_iiiiiii_valve');
    expect(userGraphicOf({ name: 'v', fileName: 'v.svg', type: 'svg', content: '<svg/>' }, 5, () => 0)).toEqual({
      id: 'user_5_0000000_v',
      name: 'v',
      type: 'svg',
      content: '<svg/>',
      isCustom: true,
      category: '사용자 추가 이미지',
    });
  });

  it('hands the canvas the type, or the image with its SVG text or picture', () => {
    const system = paletteCatalogue({ library, userGraphics: [] }).system;
    const pumps = system.flatMap((g) => g.groups ?? []).find((g) => g.key === 'pump')!;
    const etc = system.find((g) => g.key === 'etc')!;
    expect(placementOf(pumps.items[0]!)).toEqual({ componentType: 'CustomImage', customImageName: 'pump_a', customSvgContent: '<svg/>' });
    expect(placementOf(etc.items[0]!)).toEqual({ componentType: 'CustomImage', customImageName: 'loose', customRasterSrc: 'data:image/png;base64,AA' });
    const builtin = { kind: 'builtin' as const, key: 'Boiler', id: 'Boiler', label: '보일러' };
    expect(placementOf(builtin)).toEqual({ componentType: 'Boiler' });
    expect(armedOf(etc.items[0]!)).toEqual({ type: 'CustomImage', customImageName: 'loose', customRasterSrc: 'data:image/png;base64,AA' });
    expect(isArmed(armedOf(builtin), builtin)).toBe(true);
    expect(isArmed(armedOf(builtin), pumps.items[0]!)).toBe(false);
    expect(isArmed(null, builtin)).toBe(false);
  });
});
