import { describe, expect, it } from 'vitest';

import { readReportSettings } from '../../../../src/settings/reportSettings';

describe('stored report selections', () => {
  it.each([
    [{ tableViewMode: '2', tableSelectedModelIds: ['m1'], tableSelectedModelIds2: ['m2', 3] }, { tableViewMode: '2', tableSelectedModelIds: ['m1'], tableSelectedModelIds2: ['m2'] }],
    [{ tableViewMode: '4', tableSelectedModelIds: 'm1' }, {}],
    ['{}', {}],
    [null, {}],
  ])('%j reads as %j', (stored, want) => expect(readReportSettings(stored)).toEqual(want));
});
