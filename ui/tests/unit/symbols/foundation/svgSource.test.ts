import { describe, expect, it } from 'vitest';

import { decodeSvgDataUrl, imageAddress, kSvgUtf8Prefix, stripSvgTexts } from '../../../../src/symbols/foundation/svgSource';

const kSvg = '<svg xmlns="http://www.w3.org/2000/svg"><rect width="10" height="10"/><text x="1" y="9">냉각탑 1호기</text></svg>';
const base64 = (text: string) => btoa(String.fromCharCode(...new TextEncoder().encode(text)));
const decoded = (url: string) => decodeURIComponent(url.slice(kSvgUtf8Prefix.length));

describe('SVG data URLs', () => {
  it.each([
    ['URI encoded with the charset prefix', `${kSvgUtf8Prefix}${encodeURIComponent(kSvg)}`],
    ['Base64 holding Korean (UTF-8)', `data:image/svg+xml;base64,${base64(kSvg)}`],
    ['URI encoded without a charset', `data:image/svg+xml,${encodeURIComponent(kSvg)}`],
  ])('%s decodes to the SVG text', (_, url) => {
    expect(decodeSvgDataUrl(url)).toBe(kSvg);
  });

  it.each([
    ['broken percent escape', `${kSvgUtf8Prefix}%E0%A4%A`],
    ['not Base64', 'data:image/svg+xml;base64,@@@not base64@@@'],
    ['Base64 of bytes that are not UTF-8', `data:image/svg+xml;base64,${btoa('\xff\xfe\xfd')}`],
    ['no comma', 'data:image/svg+xml;base64'],
  ])('%s is a failed load, not an exception', (_, url) => {
    expect(decodeSvgDataUrl(url)).toBeNull();
    expect(imageAddress(url, true)).toEqual({ ok: false });
  });

  it.each(['graphics/Chillers/absorption-chiller.svg', 'data:image/png;base64,iVBORw0KGgo=', 'https://127.0.0.1/a.svg'])('%s is loaded unchanged', (src) => {
    expect(decodeSvgDataUrl(src)).toBeUndefined();
    expect(imageAddress(src, false)).toEqual({ ok: true, url: src });
  });

  it('the caption goes with showLabel false and stays otherwise; the SVG is reloaded URI-encoded', () => {
    const src = `data:image/svg+xml;base64,${base64(kSvg)}`;
    const kept = imageAddress(src, true);
    const stripped = imageAddress(src, false);
    expect(kept.ok && decoded(kept.url)).toBe(kSvg);
    expect(stripped.ok && decoded(stripped.url)).toBe('<svg xmlns="http://www.w3.org/2000/svg"><rect width="10" height="10"/></svg>');
  });

  it.each([
    ['<svg><text>a</text><g><text x="1"><tspan>b</tspan></text></g></svg>', '<svg><g></g></svg>'],
    ['<svg><TEXT>a</TEXT><text/><textPath/></svg>', '<svg><textPath/></svg>'],
    ['<svg>\n<text>two\nlines</text>\n</svg>', '<svg>\n\n</svg>'],
  ])('text elements of %j are removed', (svg, left) => {
    expect(stripSvgTexts(svg)).toBe(left);
  });
});
