import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { inflateSync } from 'node:zlib';

import { describe, expect, it } from 'vitest';

import { woffToTtf } from '../../../../src/screens/report/woffFont';

const require = createRequire(import.meta.url);
const inflate = async (d: Uint8Array) => new Uint8Array(inflateSync(d));

function tables(ttf: Uint8Array): Map<string, { offset: number; length: number }> {
  const view = new DataView(ttf.buffer, ttf.byteOffset, ttf.byteLength);
  const out = new Map<string, { offset: number; length: number }>();
  for (let i = 0; i < view.getUint16(4); i++) {
    const at = 12 + i * 16;
    out.set(String.fromCharCode(...ttf.subarray(at, at + 4)), { offset: view.getUint32(at + 8), length: view.getUint32(at + 12) });
  }
  return out;
}

describe('the bundled Korean face as TrueType', () => {
  it.each(['400', '700'])('weight %s: a TrueType file with outlines, aligned tables and the PDF library accepts it', async (weight) => {
    const woff = readFileSync(require.resolve(`@fontsource/noto-sans-kr/files/noto-sans-kr-korean-${weight}-normal.woff`));
    const ttf = await woffToTtf(new Uint8Array(woff), inflate);
    expect(new DataView(ttf.buffer).getUint32(0)).toBe(0x00010000);
    const dir = tables(ttf);
    for (const tag of ['glyf', 'loca', 'cmap', 'head', 'hmtx']) expect(dir.has(tag), tag).toBe(true);
    for (const { offset, length } of dir.values()) {
      expect(offset % 4).toBe(0);
      expect(offset + length).toBeLessThanOrEqual(ttf.length);
    }
    const { jsPDF } = await import('jspdf');
    const doc = new jsPDF();
    doc.addFileToVFS('kr.ttf', Buffer.from(ttf).toString('base64'));
    doc.addFont('kr.ttf', 'KR', 'normal');
    doc.setFont('KR');
    doc.text('운전 보고서 1.25', 10, 10);
    expect(doc.output()).toContain('/FontFile2');
  });

  it('refuses a file that is not WOFF', async () => {
    await expect(woffToTtf(new Uint8Array(64), inflate)).rejects.toThrow('not a WOFF file');
  });
});
