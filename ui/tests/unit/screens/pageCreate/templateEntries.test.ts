import { describe, expect, it } from 'vitest';

import { ko } from '../../../../src/i18n/ko/index';
import { iconForName, pageIconOrDefault } from '../../../../src/screens/pageCreate/rules/pageIcons';
import {
  cardMatches,
  dynamicEntries,
  dynamicEntry,
  groupMechanical,
  kBuiltInEntries,
  orderedCategories,
} from '../../../../src/screens/pageCreate/rules/templateEntries';
import type { TemplateCard } from '../../../../src/screens/pageCreate/rules/types';

const text = (key: string) => ko[key] ?? key;
const builtInLabels = kBuiltInEntries.map((entry) => text(entry.labelKey));

describe('entries from the shipped templates', () => {
  it.each([
    // template, id, label, category, icon
    [{ filename: 'AHU.sgx', folderCategory: 'mechanic-page', name: '공조기' }, 'dyn_AHU.sgx', 'AHU', '기계설비', 'Wind'],
    [{ filename: '수배전.SGX', folderCategory: 'energe-page', name: '수배전반' }, 'dyn_수배전.SGX', '수배전', '전력설비', 'LayoutTemplate'],
    [{ filename: 'e.sgx', folderCategory: 'energy-page', name: '전력 감시' }, 'dyn_e.sgx', 'e', '전력설비', 'Zap'],
    [{ filename: '펌프 종합.sgx', folderCategory: 'main-page' }, 'dyn_펌프 종합.sgx', '펌프 종합', '메인화면', 'LayoutTemplate'],
    [{ filename: 'l.sgx', folderCategory: 'lighting-page', name: '조명' }, 'dyn_l.sgx', 'l', '조명제어', 'LayoutTemplate'],
    [{ filename: 'x.sgx', folderCategory: 'site/b1', name: '보일러실' }, 'dyn_x.sgx', 'x', 'site/b1', 'Thermometer'],
    [{ filename: 'p.sgx', name: '배수펌프' }, 'dyn_p.sgx', 'p', '기계설비', 'Droplets'],
    [{ filename: 'm.sgx', name: '냉동기 관제' }, 'dyn_m.sgx', 'm', '메인화면', 'LayoutTemplate'],
    [{ filename: 'k.sgx', name: '에너지' }, 'dyn_k.sgx', 'k', '전력설비', 'Zap'],
    [{ filename: 'q.sgx', name: '전등 회로' }, 'dyn_q.sgx', 'q', '조명제어', 'LayoutTemplate'],
    // The first keyword group wins: 펌프 before 냉각.
    [{ filename: '냉각수펌프.sgx' }, 'dyn_냉각수펌프.sgx', '냉각수펌프', '기계설비', 'Droplets'],
    [{ name: '칠러' }, 'dyn_', '칠러', '기계설비', 'Snowflake'],
  ])('%j', (template, id, label, category, icon) => {
    const entry = dynamicEntry(template);
    expect([entry.id, entry.labelKey, entry.category, entry.icon, entry.isDynamic]).toEqual([id, label, category, icon, true]);
  });

  it('carries the components and the prefix settings of the file', () => {
    const entry = dynamicEntry({ filename: 'a.sgx', components: [{ id: 'c1' }], canvasSettings: { basePrefix: 'AHU_1F', prefixOptions: 'AHU_1F,AHU_2F' } });
    expect(entry.components).toEqual([{ id: 'c1' }]);
    expect(entry.canvasSettings).toEqual({ basePrefix: 'AHU_1F', prefixOptions: 'AHU_1F,AHU_2F' });
    expect(dynamicEntry({ filename: 'b.sgx', components: 'broken' }).components).toEqual([]);
  });

  it('drops repeated files and those named like a built-in card; main pages first, then by label', () => {
    const list = dynamicEntries(
      [
        { filename: '급탕.sgx', name: '급탕' },
        { filename: '공조기.sgx', name: '공조기' },
        { filename: '급탕.sgx', name: '다른 급탕' },
        { filename: '종합화면.sgx', folderCategory: 'main-page' },
        { filename: '사이버_매트릭스 대시보드.sgx' },
        { filename: ' 미래형홀로그램 메인 .sgx' },
        'not an object',
        null,
      ],
      builtInLabels,
    );
    expect(list.map((entry) => [entry.labelKey, entry.category])).toEqual([
      ['종합화면', '메인화면'],
      ['공조기', '기계설비'],
      ['급탕', '기계설비'],
    ]);
  });
});

describe('page icons', () => {
  it.each([
    ['Zap', 'Zap'],
    ['Folder', 'LayoutTemplate'],
    [undefined, 'LayoutTemplate'],
  ])('%s is created as %s', (icon, want) => expect(pageIconOrDefault(icon)).toBe(want));

  it('the wizard knows operator panels after the other keywords', () => {
    expect(iconForName('터치 패널')).toBe('LayoutTemplate');
    expect(iconForName('터치 패널', true)).toBe('Panel');
    expect(iconForName('펌프 조작반', true)).toBe('Droplets');
  });
});

function card(id: string, label: string, category: string): TemplateCard {
  return { id, label, labelKey: label, category, isDynamic: true, icon: 'LayoutTemplate', components: [] };
}

describe('categories, groups and search', () => {
  it('fixed categories first, then the others alphabetically, "기타" for none', () => {
    expect(orderedCategories([card('a', 'a', 'zeta'), card('b', 'b', ''), card('c', 'c', 'alpha'), card('d', 'd', '기계설비')])).toEqual([
      '기본',
      '메인화면',
      '기계설비',
      '조명제어',
      '전력설비',
      '플러그인',
      'alpha',
      'zeta',
      '기타',
    ]);
  });

  it('mechanical cards under their sub-titles, empty groups left out', () => {
    const groups = groupMechanical([card('1', '배수펌프', '기계설비'), card('2', '공조기', '기계설비'), card('3', '냉각수', '기계설비')]);
    expect(groups.map((part) => [part.group.titleKey, part.cards.map((c) => c.label)])).toEqual([
      ['pageCreate.group.hvac', ['공조기']],
      ['pageCreate.group.plumbing', ['배수펌프']],
      ['pageCreate.group.other', ['냉각수']],
    ]);
  });

  it.each([
    ['', '급탕', '기계설비', true],
    ['  AHU ', 'ahu 1F', '기계설비', true],
    ['plumbing', '수조설비', '기계설비', true],
    ['plumbing', '수조설비', '기타', false],
    ['hvac', '배수펌프', '기계설비', false],
    ['xyz', '급탕', '기계설비', false],
  ])('query %j finds %s in %s: %s', (query, label, category, want) => {
    expect(cardMatches(card('x', label, category), query, text)).toBe(want);
  });
});
