import { describe, expect, it } from 'vitest';

import { en as enTable } from '../../../src/i18n/en/index';
import { ko as koTable } from '../../../src/i18n/ko/index';
import { langFromEvent, storedLang, translate } from '../../../src/i18n/translate';

describe('dictionary lookup', () => {
  const tables = { ko: { a: '가', onlyKo: '한국어만' }, en: { a: 'A' } };
  it.each([
    ['ko', 'a', '가'],
    ['en', 'a', 'A'],
    ['en', 'onlyKo', '한국어만'],
    ['en', 'login.clear', 'login.clear'],
    ['ko', 'page.pageIcon', 'page.pageIcon'],
  ] as const)('%s %s -> %s', (lang, key, want) => expect(translate(lang, key, tables)).toBe(want));

  it('the real tables: Korean by default, English beside it', () => {
    expect(translate('ko', 'app.tab.graphic')).toBe('통합 감시');
    expect(translate('en', 'app.tab.graphic')).toBe('Monitoring');
    expect(translate('en', 'settings.invalidValue')).toBe('Only numbers can be entered.');
    expect(translate('en', 'help.updateError')).toBe('Failed to check for updates: ');
  });

  it.each([
    [null, 'ko'],
    ['en', 'en'],
    ['fr', 'ko'],
  ])('stored %s reads as %s', (stored, want) => expect(storedLang(() => stored)).toBe(want));

  it.each([
    ['en', undefined, 'en'],
    [{ senderId: 0 }, 'en', 'en'],
    ['ko', 42, 'ko'],
    [{}, undefined, undefined],
  ])('lang-changed %j %j -> %s', (first, second, want) => expect(langFromEvent(first, second)).toBe(want));
});

describe('feature tables', () => {
  it('every Korean text has an English one', () => {
    expect(Object.keys(koTable).filter((key) => !(key in enTable))).toEqual([]);
  });

  it('no key is defined by two feature files of one language', async () => {
    const { koFeatures } = await import('../../../src/i18n/ko/index');
    const { enFeatures } = await import('../../../src/i18n/en/index');
    for (const features of [koFeatures, enFeatures]) {
      const seen = new Set<string>();
      const twice: string[] = [];
      for (const table of features) for (const key of Object.keys(table)) if (seen.has(key)) twice.push(key); else seen.add(key);
      expect(twice).toEqual([]);
    }
  });
});
