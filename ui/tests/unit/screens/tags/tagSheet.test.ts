import { describe, expect, it } from 'vitest';

import { parseCsv } from '../../../../src/kit/csv';
import { tagStatistics } from '../../../../src/screens/tags/rules/tagStatistics';
import {
  csvCodec,
  exportCells,
  importTags,
  rowsFromCells,
  sampleCells,
  kSampleForms,
  writeCsv,
} from '../../../../src/screens/tags/rules/tagSheet';

const context = { random: () => 0.4217 };

describe('import by the header aliases', () => {
  it.each([
    ['Tag ID', { 'Tag ID': 'k1' }, { key: 'k1', name: 'Imported_421', type: 'VA', address: 'virtual', value: '0', description: '' }],
    ['key first alias wins', { ID: 'second', '태그 ID (Key)': 'first' }, { key: 'first' }],
    ['Korean short headers', { 태그ID: 'k', 태그이름: 'N', 태그종류: 'AI', 주소: '30001', 초기값: '5', 설명: 'c', 통신포트: 'COM1' }, {
      key: 'k', name: 'N', type: 'AI', address: '30001', value: '5', description: 'c', comm_port: 'COM1',
    }],
    ['ranges and scale', { key: 'k', 'Range Min': 1, MAX: '9', ' 스케일 ': '0.1' }, { rangeMin: '1', rangeMax: '9', scale: '0.1' }],
    ['empty cells stay empty', { key: 'k', name: '', address: '', value: '', scale: '' }, { name: '', address: '', value: '', scale: '' }],
  ])('%s', (_name, row, want) => expect(importTags([row], context)[0]).toMatchObject(want));

  it('drops rows without a key and fills the BACnet device port only when none is given', () => {
    const tags = importTags([{ name: 'no key' }, { key: '' }, { key: 'a' }, { key: 'b', commport: '' }], { ...context, bacnetDeviceId: 1001 });
    expect(tags.map((t) => [t.key, t.comm_port])).toEqual([['a', 'bacnet:1001'], ['b', '']]);
  });
});

describe('export and the sheets', () => {
  const answer = {
    VA: { v1: { id: 'v1', name: 'V, "one"', type: 'VA', address: '', value: '1.5', scale: 1 } },
    AI: { a1: { id: 'a1', name: '온도', address: '30001', value: '20', quality: 'good', scale: 0.1 } },
    ZZ: { z: { id: 'z' } },
  };

  it('writes the columns in order, groups in order, and only the known groups', () => {
    const cells = exportCells(answer);
    expect(cells).toEqual([
      ['태그 ID (Key)', '태그 이름 (Name)', '태그 종류 (Type)', '하드웨어 주소 (Address)', '현재값 (Value)', '상태 (Quality)', '가상 소수점 (Scale)'],
      ['a1', '온도', 'AI', '30001', '20', 'good', '0.1'],
      ['v1', 'V, "one"', 'VA', '', '1.5', '', '1'],
    ]);
  });

  it('an exported sheet imports back with the same key, name, type, address, value and scale', () => {
    const cells = csvCodec.read(csvCodec.write('Tags', exportCells(answer)), 'x.csv');
    const tags = importTags(rowsFromCells(cells), context);
    expect(tags.map(({ key, name, type, address, value, scale }) => ({ key, name, type, address, value, scale }))).toEqual([
      { key: 'a1', name: '온도', type: 'AI', address: '30001', value: '20', scale: '0.1' },
      { key: 'v1', name: 'V, "one"', type: 'VA', address: '', value: '1.5', scale: '1' },
    ]);
  });

  it('reads CSV quoting, both line endings and a byte-order mark', () => {
    expect(parseCsv('\ufeffa,b\r\n"x,""y""",\n1,2', 'keep')).toEqual([['a', 'b'], ['x,"y"', ''], ['1', '2']]);
    expect(writeCsv([['a', 'b,c']])).toBe('\ufeffa,"b,c"\r\n');
    expect(rowsFromCells([['key', 'name'], ['k'], ['', '']])).toEqual([{ key: 'k', name: '' }]);
  });

  it('sample forms use the first four columns', () => {
    expect(sampleCells(kSampleForms[1]!)[0]).toEqual(['태그 ID (Key)', '태그 이름 (Name)', '태그 종류 (Type)', '하드웨어 주소 (Address)']);
    expect(importTags(rowsFromCells(sampleCells(kSampleForms[0]!)), context).map((t) => t.key)).toHaveLength(8);
  });
});

describe('tag statistics', () => {
  it('counts kinds, groups, alarm rules and collection models', () => {
    const answer = { data: { AI: { a: { type: 'ai' }, b: {} }, VA: { c: { type: 'VA' } }, SV: { d: {} }, BO: { e: {} }, note: 'x' } };
    expect(tagStatistics(answer, [{ type: 'AI' }, { type: 'BO' }, {}], [{}, {}])).toEqual({
      total: 5, real: 3, virtual: 2, analog: 3, digital: 1, text: 1, groups: 4, analogAlarms: 1, digitalAlarms: 2, collections: 2,
    });
  });
});
