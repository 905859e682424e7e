import { describe, expect, it } from 'vitest';

import {
  choiceFromCard,
  kNoPrefixes,
  planFolder,
  planMultiple,
  planSingle,
  prefixFields,
  uniqueName,
  withUrl,
} from '../../../../src/screens/pageCreate/rules/createPlan';
import { pluginUrlAccepted } from '../../../../src/screens/pageCreate/rules/pluginUrl';
import { applySelection, singleFrom } from '../../../../src/screens/pageCreate/rules/selection';
import { pageNameOfFile } from '../../../../src/screens/pageCreate/rules/sgxFiles';
import { kBuiltInEntries } from '../../../../src/screens/pageCreate/rules/templateEntries';
import type { TemplateCard } from '../../../../src/screens/pageCreate/rules/types';

const pages = [
  { id: 'p1', name: 'Main' },
  { id: 'p2', name: '공조기' },
  { id: 'p3', name: '공조기 (1)' },
  { id: 'f1', name: '지하', isFolder: true },
];

function card(id: string, label: string, extra: Partial<TemplateCard> = {}): TemplateCard {
  return { id, label, labelKey: label, category: '기계설비', isDynamic: true, icon: 'Wind', components: [{ id: 'c', type: 'Fan', tags: { val: 'a' } }], ...extra };
}

const plugin: TemplateCard = { ...kBuiltInEntries.find((e) => e.id === 'external_plugin')!, label: '외부 웹 URL 플러그인' };

describe('multiple mode', () => {
  it('names each page after its card, made unique against the pages and this run', () => {
    const items = planMultiple(pages, [card('a', '공조기'), card('b', '급탕'), card('a2', '공조기'), card('c', 'Main'), card('d', '급탕')], 'f1');
    expect(items.map((item) => item.page.name)).toEqual(['공조기 (2)', '급탕', '공조기 (3)', 'Main (1)', '급탕 (1)']);
    expect(items.every((item) => item.page.parentId === 'f1' && item.page.icon === 'Wind')).toBe(true);
  });

  it('copies the components, so the new pages share nothing with the template', () => {
    const source = card('a', 'A');
    const [item] = planMultiple([], [source], null);
    (item!.page.components![0]!.tags as Record<string, string>).val = 'changed';
    expect(source.components[0]!.tags).toEqual({ val: 'a' });
  });

  it.each([
    ['x', [], 'x'],
    ['x', ['x'], 'x (1)'],
    ['x', ['x', 'x (1)', 'x (2)'], 'x (3)'],
  ])('%s against %j is %s', (label, taken, want) => expect(uniqueName(label, new Set(taken))).toBe(want));
});

describe('single page and folder', () => {
  it.each([
    ['  ', { ok: false, refusal: 'blankName' }],
    ['Main', { ok: false, refusal: 'nameTaken' }],
  ])('page name %j is refused', (name, want) => expect(planSingle(pages, name, card('a', 'A'), 'Wind', null, kNoPrefixes)).toEqual(want));

  it.each([
    ['', 'blankFolder'],
    ['지하', 'nameTaken'],
  ])('folder name %j is refused', (name, refusal) => expect(planFolder(pages, name)).toEqual({ ok: false, refusal }));

  it('a folder has no components, the folder icon and no parent', () => {
    expect(planFolder(pages, ' 1층 ')).toEqual({
      ok: true,
      value: { name: '1층', options: { components: [], icon: 'Folder', parentId: null, basePrefix: '', prefixOptions: '', fixedPrefix: '', isFolder: true } },
    });
  });

  it('the plug-in card asks for its address, which goes into the first component', () => {
    const plan = planSingle(pages, 'Web', plugin, 'Layout', 'f1', kNoPrefixes);
    expect(plan.ok && plan.value.needsUrl).toBe(true);
    expect(withUrl(plan.ok ? plan.value.options.components! : [], 'http://localhost:3000/')).toEqual([
      { id: 'plugin_root', type: '_plugin_iframe', url: 'http://localhost:3000/' },
    ]);
    expect(kBuiltInEntries.find((e) => e.id === 'external_plugin')!.components[0]).toEqual({ id: 'plugin_root', type: '_plugin_iframe' });
  });
});

describe('prefixes', () => {
  const withList = card('t', 'AHU', { canvasSettings: { basePrefix: 'AHU_1F', prefixOptions: ' AHU_1F, AHU_2F ,,AHU_3F' } });

  it('a template list chooses its first prefix and names the page after it', () => {
    const choice = choiceFromCard(withList);
    expect([choice.name, choice.icon, choice.prefixes.prefixList, choice.prefixes.chosenPrefix, choice.prefixes.offered]).toEqual([
      'AHU (AHU_1F)',
      'Wind',
      ['AHU_1F', 'AHU_2F', 'AHU_3F'],
      'AHU_1F',
      true,
    ]);
  });

  it.each([
    ['fixed', { basePrefix: 'AHU_1F', prefixOptions: '', fixedPrefix: 'AHU_2F' }],
    ['multi', { basePrefix: 'AHU_1F', prefixOptions: ' AHU_1F, AHU_2F ,,AHU_3F', fixedPrefix: '' }],
  ] as const)('%s mode', (mode, want) => {
    const { prefixes } = choiceFromCard(withList);
    expect(prefixFields({ ...prefixes, mode, chosenPrefix: 'AHU_2F' })).toEqual(want);
  });

  it('without a list the typed options are taken; without a base prefix no box is offered', () => {
    const { prefixes } = choiceFromCard(card('t', 'AHU', { canvasSettings: { basePrefix: 'B1' } }));
    expect(prefixes.offered).toBe(true);
    expect(prefixFields({ ...prefixes, typedOptions: 'B1,B2' })).toEqual({ basePrefix: 'B1', prefixOptions: 'B1,B2', fixedPrefix: '' });
    expect(choiceFromCard(card('t', 'AHU', { canvasSettings: { prefixOptions: 'a,b' } })).prefixes.offered).toBe(false);
  });
});

describe('plug-in address', () => {
  it.each([
    ['http://localhost:3000/', 'http://localhost:3000/'],
    ['  https://127.0.0.1:8443/panel  ', 'https://127.0.0.1:8443/panel'],
    ['/plugins/meter/index.html', '/plugins/meter/index.html'],
    ['javascript:alert(1)', null],
    [' JavaScript:alert(1)', null],
    ['java\tscript:alert(1)', null],
    ['data:text/html,<b>x</b>', null],
    ['file:///etc/passwd', null],
    ['vbscript:msgbox', null],
    ['', null],
    ['http://', null],
  ])('%j -> %j', (typed, want) => expect(pluginUrlAccepted(typed)).toBe(want));
});

describe('selection and files', () => {
  it('deselecting the last card selects the empty page; leaving multiple mode keeps the first', () => {
    let selection = applySelection(['empty'], 'a', 'select');
    selection = applySelection(selection, 'b', 'select');
    selection = applySelection(selection, 'b', 'select');
    expect(selection).toEqual(['empty', 'a', 'b']);
    expect(singleFrom(applySelection(selection, 'empty', 'deselect'))).toEqual(['a']);
    expect(applySelection(['a'], 'a', 'deselect')).toEqual(['empty']);
  });

  it.each([
    ['/home/u/Templates/공조기.SGX', '공조기'],
    ['C:\\t\\a.b.sgx', 'a.b'],
    ['plain', 'plain'],
  ])('%s names the page %s', (path, want) => expect(pageNameOfFile(path)).toBe(want));
});
