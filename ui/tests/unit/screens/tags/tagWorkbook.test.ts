import { read, utils, write } from '@e965/xlsx';
import { describe, expect, it } from 'vitest';

import type { TagsApi } from '../../../../src/api/tags';
import { exportSheet, importSheet, type SheetDeps } from '../../../../src/screens/tags/tagSheetActions';
import { workbookCodec } from '../../../../src/screens/tags/workbookCodec';

// A tag list as the back end serves it, with empty and absent cells in several columns.
const kAnswer = {
  AI: {
    ai_1: { id: 'ai_1', name: '급기온도', type: 'AI', address: '30001', value: '21.5', quality: 'good', scale: 0.1 },
    ai_2: { id: 'ai_2', name: '', type: 'AI', address: '30002', value: '', scale: null },
  },
  BO: { bo_1: { id: 'bo_1', name: 'Pump, "main"', type: 'BO', address: '4', value: '1', scale: 1 } },
  VA: { v_1: { id: 'v_1', name: 'Calc', address: '', value: '0.25' } },
};

function harness(answer: Record<string, unknown>) {
  const saved: { name: string; bytes: Uint8Array }[] = [];
  const upserts: Record<string, unknown>[][] = [];
  const notes: string[] = [];
  const api = {
    list: async () => answer,
    upsert: async (tags: Record<string, unknown>[]) => (upserts.push(tags), { status: 'success' }),
  } as unknown as TagsApi;
  const deps: SheetDeps = {
    api,
    text: (key) => key,
    isDesktop: false,
    invoke: async () => undefined,
    toast: (type, message) => notes.push(`${type}:${message}`),
    showMessage: (message) => notes.push(`alert:${message}`),
    download: (name, bytes) => saved.push({ name, bytes }),
    setTimeout: (run) => run(),
    random: () => 0,
  };
  return { deps, saved, upserts, notes };
}

const fields = (tags: Record<string, unknown>[]) => tags.map(({ key, name, type, address, value, scale }) => ({ key, name, type, address, value, scale }));

describe('workbook export and import', () => {
  it('saves SCADA_Tags.xlsx with one sheet "Tags", and importing it gives back every row with its empty cells', async () => {
    const { deps, saved, upserts } = harness(kAnswer);
    await exportSheet(deps);
    expect(saved.map((s) => s.name)).toEqual(['SCADA_Tags.xlsx']);
    const book = read(saved[0]!.bytes, { type: 'array' });
    expect(book.SheetNames).toEqual(['Tags']);

    expect(await importSheet({ name: 'SCADA_Tags.xlsx', bytes: saved[0]!.bytes }, null, deps)).toBe(true);
    expect(fields(upserts[0]!)).toEqual([
      { key: 'ai_1', name: '급기온도', type: 'AI', address: '30001', value: '21.5', scale: '0.1' },
      { key: 'ai_2', name: '', type: 'AI', address: '30002', value: '', scale: '' },
      { key: 'bo_1', name: 'Pump, "main"', type: 'BO', address: '4', value: '1', scale: '1' },
      { key: 'v_1', name: 'Calc', type: 'VA', address: '', value: '0.25', scale: '' },
    ]);
  });

  it('reads the first sheet of an xls file, numbers as their texts and holes as empty', async () => {
    const book = utils.book_new();
    utils.book_append_sheet(book, utils.aoa_to_sheet([['Tag ID', 'Name', 'Address', 'Scale'], ['k1', 'One', 40001, 0.01], ['k2', undefined, undefined, 10]]), 'First');
    utils.book_append_sheet(book, utils.aoa_to_sheet([['key'], ['other']]), 'Second');
    const bytes = new Uint8Array(write(book, { type: 'array', bookType: 'biff8' }) as ArrayBuffer);
    const { deps, upserts } = harness({});
    expect(await importSheet({ name: 'old.xls', bytes }, null, deps)).toBe(true);
    expect(upserts[0]!.map(({ key, name, address, scale }) => ({ key, name, address, scale }))).toEqual([
      { key: 'k1', name: 'One', address: '40001', scale: '0.01' },
      { key: 'k2', name: '', address: '', scale: '10' },
    ]);
  });

  it('a CSV file is read as CSV, and bytes that are no workbook report the parse error', async () => {
    const { deps, upserts, notes } = harness({});
    const csv = new TextEncoder().encode('\ufeffkey,name\r\nc1,Csv one\r\n');
    expect(await importSheet({ name: 'tags.CSV', bytes: csv }, null, deps)).toBe(true);
    expect(fields(upserts[0]!)[0]).toMatchObject({ key: 'c1', name: 'Csv one' });
    expect(() => workbookCodec.read(new Uint8Array([0x50, 0x4b, 3, 4, 9, 9, 9]), 'broken.xlsx')).toThrow();
    expect(await importSheet({ name: 'broken.xlsx', bytes: new Uint8Array([0x50, 0x4b, 3, 4, 9, 9, 9]) }, null, deps)).toBe(false);
    expect(notes.at(-1)).toBe('error:tags.sheet.parseError');
  });
});
