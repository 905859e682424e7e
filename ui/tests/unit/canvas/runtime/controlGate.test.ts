import { describe, expect, it } from 'vitest';

import { controlRefusal, readRights, webSwitchForPage, type SessionRights } from '../../../../src/canvas/runtime/controlGate';
import { translate } from '../../../../src/i18n/translate';

describe('the write gate', () => {
  const text = (key: string) => translate('en', key);
  it.each([
    ['a monitoring-only account, desktop', true, { monitoring: true, control: false, admin: false }, true, 'The account "op2" is for monitoring only'],
    ['a monitoring-only account, browser', false, { monitoring: true }, true, 'The account "op2" is for monitoring only'],
    ['a control account, browser, switch off', false, { monitoring: true, control: true }, false, 'This web server runs in monitoring-only mode'],
    ['an administrator, browser, switch off', false, { admin: true }, false, 'This web server runs in monitoring-only mode'],
    ['an administrator, desktop, switch off', true, { admin: true }, false, null],
    ['a control account, browser, switch on', false, { control: true }, true, null],
    ['a login that named no rights, switch unknown', false, null, undefined, null],
  ] as const)('%s', async (_n, isDesktop, rights, allowed, want) => {
    const refusal = await controlRefusal({
      isDesktop,
      rights: () => rights as SessionRights | null,
      user: () => 'op2',
      webControlAllowed: async () => allowed,
      text,
    });
    if (want === null) expect(refusal).toBeNull();
    else expect(refusal).toContain(want);
  });

  it('reads the stored rights, and nothing else', () => {
    expect([readRights('{"control":true}'), readRights(null), readRights('[1]'), readRights('not json')]).toEqual([{ control: true }, null, null, null]);
  });

  it('takes the web server\'s switch only for a page that server serves', () => {
    expect([
      webSwitchForPage({ isRunning: true, port: 8080, allowControl: false }, '8080'),
      webSwitchForPage({ isRunning: true, port: 8080, allowControl: true }, '8080'),
      webSwitchForPage({ isRunning: true, port: 8080, allowControl: false }, '5173'),
      webSwitchForPage({ isRunning: false, port: 8080, allowControl: false }, '8080'),
      webSwitchForPage({ isRunning: true, port: 8080 }, '8080'),
      webSwitchForPage(null, '8080'),
    ]).toEqual([false, true, undefined, undefined, undefined, undefined]);
  });
});
