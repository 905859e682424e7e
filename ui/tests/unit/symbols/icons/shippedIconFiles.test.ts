import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

import { describe, expect, it } from 'vitest';

import { kDrawnAs, kIconTypes, makerIconFiles, typeIconText } from '../../../../scripts/iconFiles.mjs';
import { hasOwnIcon, paletteIcon } from '../../../../src/symbols/icons/paletteIcons';
import { kVocabulary } from '../../../../src/symbols/vocabulary';

const kIcons = path.resolve(import.meta.dirname, '../../../../../resources/icons');
const kTankIcons = ['fire_water_tank.svg', 'septic_tank.svg', 'water_reservoir.svg'];
const kMakerIcons = 'ABCDEFGH'.split('').flatMap((m) => [`Maker${m}DDC.svg`, `Maker${m}PLC.svg`]);
const files = readdirSync(kIcons).filter((name) => name.endsWith('.svg')).sort();

interface SvgRoot {
  name: string;
  attributes: Record<string, string>;
}

// A strict reading of the XML the icons use: one root, every element closed in order, attributes
// quoted and not repeated, nothing but white space outside the root. Answers the root.
function parseSvg(text: string): SvgRoot {
  const stack: string[] = [];
  let root: SvgRoot | null = null;
  let at = 0;
  const token = /<(\/?)([A-Za-z][\w:.-]*)((?:\s+[A-Za-z_:][\w:.-]*\s*=\s*"[^"<]*")*)\s*(\/?)>|<!--[\s\S]*?-->|<\?xml[^?]*\?>/g;
  for (let m = token.exec(text); m; m = token.exec(text)) {
    const between = text.slice(at, m.index);
    if (between.includes('<') || between.includes('>')) throw new Error(`unreadable markup near ${at}`);
    if (stack.length === 0 && between.trim() !== '') throw new Error('text outside the root');
    at = m.index + m[0].length;
    if (m[2] === undefined) continue;
    const [, closing, name, attributeText, selfClosing] = m;
    if (closing) {
      if (stack.pop() !== name) throw new Error(`</${name}> closes nothing open`);
      continue;
    }
    const attributes: Record<string, string> = {};
    for (const a of attributeText!.matchAll(/([A-Za-z_:][\w:.-]*)\s*=\s*"([^"]*)"/g)) {
      if (Object.hasOwn(attributes, a[1]!)) throw new Error(`${a[1]} given twice on <${name}>`);
      attributes[a[1]!] = a[2]!;
    }
    if (stack.length === 0) {
      if (root) throw new Error('a second root');
      root = { name: name!, attributes };
    }
    if (!selfClosing) stack.push(name!);
  }
  if (text.slice(at).trim() !== '') throw new Error('unreadable tail');
  if (stack.length > 0) throw new Error(`<${stack.at(-1)}> never closed`);
  if (!root) throw new Error('no root element');
  return root;
}

describe('the XML reading of the test itself', () => {
  it.each([
    ['<svg><g></svg>', /never closed|closes nothing/],
    ['<svg></svg><svg></svg>', /second root/],
    ['<svg width=18></svg>', /unreadable/],
    ['<svg a="1" a="2"/>', /twice/],
    ['hello <svg/>', /outside the root/],
  ])('%j is refused', (text, error) => {
    expect(() => parseSvg(text)).toThrow(error);
  });
});

describe('shipped icons', () => {
  it('are the 86 type icons, the 16 maker controller icons and the three tank icons', () => {
    expect(kIconTypes).toHaveLength(86);
    expect(files).toEqual([...kIconTypes.map((type) => `${type}.svg`), ...kMakerIcons, ...kTankIcons].sort());
    expect(files).toHaveLength(105);
  });

  it.each(files)('%s parses as an 18 x 18 SVG on a 24 x 24 view box', (name) => {
    const text = readFileSync(path.join(kIcons, name), 'utf8');
    const root = parseSvg(text);
    expect(root.name).toBe('svg');
    expect(root.attributes).toMatchObject({ xmlns: 'http://www.w3.org/2000/svg', width: '18', height: '18', viewBox: '0 0 24 24' });
    // Shown as pictures: nothing that runs or reaches out.
    expect(text).not.toMatch(/<script|<foreignObject|\bon[a-z]+\s*=|href\s*=\s*"(?!#)/i);
  });

  it.each(kIconTypes)('%s is a known type, written from its palette icon as generated', (type) => {
    expect(kVocabulary.some((row) => row.type === type)).toBe(true);
    expect(hasOwnIcon(kDrawnAs[type] ?? type)).toBe(true);
    expect(readFileSync(path.join(kIcons, `${type}.svg`), 'utf8')).toBe(typeIconText(paletteIcon, hasOwnIcon, type));
  });

  it('the maker icons are as generated, each maker drawn its own way', () => {
    const generated = makerIconFiles();
    expect(generated.map(([name]) => name)).toEqual(kMakerIcons);
    for (const [name, text] of generated) expect(readFileSync(path.join(kIcons, name), 'utf8')).toBe(text);
    expect(new Set(generated.map(([, text]) => text)).size).toBe(16);
  });
});
