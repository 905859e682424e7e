// Readers of the shipped picture files for the tests: an XML well-formedness check of SVG text
// (tags balanced, attributes quoted and unique, entities known) and the size of a WebP file.
const kEntities = new Set(['amp', 'lt', 'gt', 'quot', 'apos']);

export interface XmlRoot {
  name: string;
  attributes: Record<string, string>;
}

function checkText(text: string): void {
  for (const m of text.matchAll(/&([^;\s]*);?/g)) {
    const name = m[1]!;
    if (!m[0].endsWith(';') || !(kEntities.has(name) || /^#[0-9]+$/.test(name) || /^#x[0-9a-fA-F]+$/.test(name))) throw new Error(`bad entity ${m[0]}`);
  }
  if (text.includes('<')) throw new Error('stray <');
}

// The root element of well-formed XML; throws on the first fault.
export function parseXmlRoot(xml: string): XmlRoot {
  const body = xml.replace(/^\uFEFF/, '').replace(/^<\?xml[^?]*\?>/, '');
  const stack: string[] = [];
  let root: XmlRoot | undefined;
  let at = 0;
  const tag = /<(\/?)([A-Za-z_][\w.:-]*)((?:\s+[^\s=/>]+\s*=\s*(?:"[^"]*"|'[^']*'))*)\s*(\/?)>|<!--[\s\S]*?-->/g;
  for (let m = tag.exec(body); m; m = tag.exec(body)) {
    checkText(body.slice(at, m.index));
    at = m.index + m[0].length;
    if (m[0].startsWith('<!--')) continue;
    const [, closing, name, attrText, selfClosing] = m;
    if (closing) {
      if (stack.pop() !== name) throw new Error(`</${name}> closes nothing open`);
      continue;
    }
    if (root && stack.length === 0) throw new Error('a second root element');
    const attributes: Record<string, string> = {};
    for (const a of attrText!.matchAll(/([^\s=]+)\s*=\s*("([^"]*)"|'([^']*)')/g)) {
      if (a[1]! in attributes) throw new Error(`duplicate attribute ${a[1]} on <${name}>`);
      const value = a[3] ?? a[4] ?? '';
      checkText(value);
      attributes[a[1]!] = value;
    }
    root ??= { name: name!, attributes };
    if (!selfClosing) stack.push(name!);
  }
  if (body.slice(at).trim() !== '') throw new Error('text after the root element');
  if (stack.length > 0) throw new Error(`<${stack.at(-1)}> never closed`);
  if (!root) throw new Error('no element');
  return root;
}

// Width and height of a WebP file (RIFF container; lossy, lossless or extended), undefined when the
// bytes are not one.
export function webpSize(bytes: Uint8Array): { width: number; height: number } | undefined {
  const ascii = (from: number, n: number) => String.fromCharCode(...bytes.subarray(from, from + n));
  if (bytes.length < 30 || ascii(0, 4) !== 'RIFF' || ascii(8, 4) !== 'WEBP') return undefined;
  const riffSize = bytes[4]! | (bytes[5]! << 8) | (bytes[6]! << 16) | (bytes[7]! << 24);
  if (riffSize + 8 !== bytes.length) return undefined;
  const chunk = ascii(12, 4);
  const u24 = (i: number) => bytes[i]! | (bytes[i + 1]! << 8) | (bytes[i + 2]! << 16);
  if (chunk === 'VP8X') return { width: u24(24) + 1, height: u24(27) + 1 };
  if (chunk === 'VP8L' && bytes[20] === 0x2f) {
    const bits = bytes[21]! | (bytes[22]! << 8) | (bytes[23]! << 16) | (bytes[24]! << 24);
    return { width: (bits & 0x3fff) + 1, height: ((bits >>> 14) & 0x3fff) + 1 };
  }
  if (chunk === 'VP8 ' && bytes[23] === 0x9d && bytes[24] === 0x01 && bytes[25] === 0x2a) {
    return { width: (bytes[26]! | (bytes[27]! << 8)) & 0x3fff, height: (bytes[28]! | (bytes[29]! << 8)) & 0x3fff };
  }
  return undefined;
}
