import { describe, expect, it } from 'vitest';

import { translate } from '../../../src/i18n/translate';
import { readOnlyReasonKey, type ReadOnlyFacts } from '../../../src/session/readOnly';

describe('why an editor is read-only', () => {
  const facts = (over: Partial<ReadOnlyFacts>): ReadOnlyFacts => ({ isEditMode: true, isDesktop: true, writesProjectFiles: true, hasFolder: true, ...over });
  it.each([
    [{}, null],
    [{ isEditMode: false }, 'road.readOnlyMonitoring'],
    [{ isDesktop: false }, 'road.cannotSave'],
    [{ isDesktop: false, isEditMode: false }, 'road.cannotSave'],
    [{ hasFolder: false }, 'road.readOnlyNoFolder'],
    [{ writesProjectFiles: false, isDesktop: false, hasFolder: false }, null],
    [{ writesProjectFiles: false, isDesktop: false, isEditMode: false }, 'road.readOnlyMonitoring'],
  ] as const)('%j -> %s', (over, want) => expect(readOnlyReasonKey(facts(over))).toBe(want));

  it.each(['road.readOnly', 'road.readOnlyMonitoring', 'road.cannotSave', 'road.readOnlyNoFolder'])('%s has both languages', (key) => {
    expect(translate('ko', key)).not.toBe(key);
    expect(translate('en', key)).not.toBe(translate('ko', key));
  });
});
