// A browser's template list: the served index, each file fetched by its encoded path, read as
// the shell's list gives it.
import { describe, expect, it } from 'vitest';

import { servedTemplates, templateFromText } from '../../../src/api/templates';

const kBase = 'http://plant.local:8080/index.html';

describe('served templates', () => {
  it.each([
    ['main-page/아파트메인.sgx', '{"name":"a","components":[]}', { name: 'a', components: [], filename: '아파트메인.sgx', folderCategory: 'main-page' }],
    ['top.sgx', '{"name":"t"}', { name: 't', filename: 'top.sgx' }],
    ['a/b/deep.sgx', '{}', { filename: 'deep.sgx', folderCategory: 'a/b' }],
    ['main-page/x.sgx', '<!doctype html><html></html>', null],
    ['main-page/x.sgx', '[1,2]', null],
  ])('%s %s', (relative, text, want) => expect(templateFromText(relative, text)).toEqual(want));

  it('fetches the index and every file by its encoded path; a file that does not read is left out', async () => {
    const files: Record<string, string> = {
      'http://plant.local:8080/templates/index.json': JSON.stringify(['mechanic-page/급기&배기.sgx', 'touch-page/터치_소형패널(7-11인치).sgx', 'main-page/gone.sgx', 7]),
      [`http://plant.local:8080/templates/mechanic-page/${encodeURIComponent('급기&배기.sgx')}`]: '{"name":"급기&배기"}',
      [`http://plant.local:8080/templates/touch-page/${encodeURIComponent('터치_소형패널(7-11인치).sgx')}`]: '{"name":"터치"}',
    };
    const asked: string[] = [];
    const get = async (url: string) => {
      asked.push(url);
      return { ok: url in files, text: async () => files[url] ?? '' };
    };
    const list = await servedTemplates(kBase, get);
    expect(list).toEqual([
      { name: '급기&배기', filename: '급기&배기.sgx', folderCategory: 'mechanic-page' },
      { name: '터치', filename: '터치_소형패널(7-11인치).sgx', folderCategory: 'touch-page' },
    ]);
    expect(asked).toHaveLength(4);
    await expect(servedTemplates(kBase, async () => ({ ok: false, text: async () => '' }))).rejects.toThrow();
  });
});
