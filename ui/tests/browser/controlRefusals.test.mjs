// Writes a window may not make, in Chromium against the real application whose web server runs
// monitoring-only: a monitoring-only account logged in through the login screen, and an
// administrator in a browser, are told why at the first touch of a set-point or a switch, in the
// UI language, before any keypad, confirmation or countdown; nothing is written.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { sql } from './backend.mjs';
import { kAppVersion } from './chromium.mjs';
import { openPage, seedPages, until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

const kViewer = { userId: 'viewer', password: 'viewer-pass-word' };

const kTags = [
  { id: 'sp', name: 'Supply setpoint', type: 'AO', address: 'AO:virtual', value: '20' },
  { id: 'pump', name: 'Pump command', type: 'DV', address: 'DV:virtual', value: '0' },
];

const kComponents = [
  { id: 'set', type: 'SettingButton', x: 40, y: 140, width: 160, height: 45, tags: { action: 'sp' } },
  { id: 'tg', type: 'ToggleSwitch', x: 40, y: 40, width: 80, height: 40, tags: { sts: 'pump' } },
];

const kTexts = {
  ko: {
    viewer: '"viewer" 계정은 감시 전용 계정이라 제어할 수 없습니다. 제어 권한은 관리자에게 요청하세요.',
    web: '이 웹 서버는 감시 전용으로 실행 중이라 브라우저에서는 제어할 수 없습니다. 원격 제어는 관리자가 웹 서버 설정에서 허용해야 합니다.',
  },
  en: {
    viewer: 'The account "viewer" is for monitoring only and may not control. Ask an administrator for control rights.',
    web: 'This web server runs in monitoring-only mode, so browsers may not control. An administrator must allow remote control in the web server settings.',
  },
};

let backend;
let browser;

before(async () => {
  // The web server's control switch stays off.
  ({ backend, browser } = await startSuite({ tags: kTags }));
  const made = await fetch(`${backend.baseUrl}api/users`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${backend.token}` },
    body: JSON.stringify({ ...kViewer, permissions: { monitoring: true, control: false, admin: false } }),
  });
  assert.equal((await made.json()).status, 'success');
});

after(() => stopSuite(backend, browser));

beforeEach(() => seedPages(backend, [{ id: 'ctl', name: 'Controls', components: kComponents }]));

const stored = (id) => sql(backend.dbPath, `SELECT value FROM tags WHERE id = '${id}';`).trim();

// The viewer through the login screen, as an operator logs in; the page opens on the controls.
async function viewerPage(lang) {
  const page = await browser.context.newPage();
  await page.addInitScript(kToastRecorder);
  await page.addInitScript(
    ({ version, lang }) => {
      localStorage.setItem('tavrix_last_seen_release_notes', version);
      localStorage.setItem('scada_language', lang);
    },
    { version: kAppVersion, lang },
  );
  await page.goto(`${backend.baseUrl}index.html#/login`);
  await page.getByTestId('login-user').fill(kViewer.userId);
  await page.getByTestId('login-password').fill(kViewer.password);
  await page.getByTestId('login-submit').click();
  await page.locator('.tv-app[data-mode="monitoring"]').waitFor();
  await page.locator('[data-testid="active-page"][data-rendered-page="ctl"]').waitFor();
  return page;
}

async function switchAt(page) {
  return page.evaluate(() => {
    const stage = window.Konva.stages.at(-1);
    const box = stage.container().getBoundingClientRect();
    const r = stage.findOne('#tg').getClientRect();
    return { x: box.left + r.x + r.width / 2, y: box.top + r.y + r.height / 2 };
  });
}

// Every toast asked for, in order (a toast on screen goes after a few seconds).
const kToastRecorder = () => {
  window.__toasts = [];
  window.addEventListener('show-toast', (e) => window.__toasts.push(e.detail.message));
};

async function saidTimes(page, said, times) {
  await until(async () => (await page.evaluate((text) => window.__toasts.filter((m) => m === text).length, said)) === times, `refusal ${times}`);
}

// The refusal is the first thing said: no keypad, no confirmation, no approval countdown, and
// the tags keep their values.
async function refusedAtOnce(page, said, shot) {
  await page.locator('[data-html-symbol="set"]').getByTestId('setting-field').click();
  await saidTimes(page, said, 1);
  assert.equal(await page.getByTestId('numeric-keypad').count(), 0);
  assert.equal(await page.getByTestId('setting-confirm').count(), 0);
  await page.screenshot({ path: path.join(kArtefacts, `${shot}.png`) });

  await page.locator('[data-html-symbol="set"]').getByTestId('setting-apply').click();
  await saidTimes(page, said, 2);
  assert.equal(await page.getByTestId('setting-confirm').count(), 0);

  const at = await switchAt(page);
  await page.mouse.click(at.x, at.y);
  await saidTimes(page, said, 3);
  assert.equal(await page.getByTestId('control-approval-dialog').count(), 0);
  assert.equal(await page.getByTestId('setting-confirm').count(), 0);
  assert.deepEqual([stored('sp'), stored('pump')], ['20', '0']);
  for (const text of await page.evaluate(() => window.__toasts)) assert.doesNotMatch(text, /통신 문제|Permission denied|제어 실패/);
}

describe('writes refused before asking', () => {
  for (const lang of ['ko', 'en']) {
    it(`a monitoring-only account is told so at the first touch (${lang})`, async () => {
      const page = await viewerPage(lang);
      await refusedAtOnce(page, kTexts[lang].viewer, `control-refused-viewer-${lang}`);
      await page.close();
    });

    it(`an administrator in a browser is told the web server is monitoring-only (${lang})`, async () => {
      const beforeGo = async (p) => {
        await p.addInitScript(kToastRecorder);
        await p.addInitScript((l) => localStorage.setItem('scada_language', l), lang);
      };
      const page = await openPage(browser, backend, { pageId: 'ctl', mode: 'monitoring', beforeGo });
      await refusedAtOnce(page, kTexts[lang].web, `control-refused-web-${lang}`);
      await page.close();
    });
  }
});
