// An operator's round in Chromium against the real application, in Korean and in English:
// monitor a page, write a set-point, see an alarm raised, acknowledge it, look at the trend,
// export the alarm rules and read the access log. Every step names tags by their names and says
// what happened in the UI language; in English no Korean shows outside the user's own data.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { sql } from './backend.mjs';
import { loggedInPage } from './chromium.mjs';
import { menu, seedPages, until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

const kTags = [
  { id: 'room_temp', name: 'Room temp', type: 'AI', address: 'AI:virtual', value: '21', unit: '°C' },
  { id: 'supply_sp', name: 'Supply setpoint', type: 'AO', address: 'AO:virtual', value: '20', unit: '°C' },
];

const kRule = {
  id: 'room_high',
  name: 'Room high',
  tagName: 'room_temp',
  condition: '>',
  threshold: 30,
  severity: '위험',
  message: 'Room too warm',
  enabled: true,
  sound: 'none',
  customSoundName: '',
  customSoundData: '',
  soundDuration: 1,
};

const kTexts = {
  ko: {
    yes: '예',
    applied: /^Supply setpoint 25\.0( °C)? 적용완료$/,
    raised: '🚨 경보 발생: Room too warm',
    cleared: '✅ 경보 해제: Room too warm',
    alarmMenu: '경보(A)',
    historyMenu: '상태 이력(L)',
    login: '로그인',
  },
  en: {
    yes: 'Yes',
    applied: /^Supply setpoint set to 25\.0( °C)?$/,
    raised: '🚨 Alarm raised: Room too warm',
    cleared: '✅ Alarm cleared: Room too warm',
    alarmMenu: 'Alarm(A)',
    historyMenu: 'Status History(L)',
    login: 'Login',
  },
};

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: kTags, allowControl: true }));
  writeFileSync(path.join(backend.home, 'alarms.alrm'), JSON.stringify([kRule]));
  seedPages(backend, [{ id: 'plant', name: 'Plant', components: [{ id: 'set', type: 'SettingButton', x: 40, y: 140, width: 160, height: 45, tags: { action: 'supply_sp' } }] }]);
});

after(() => stopSuite(backend, browser));

async function feedback(id, value) {
  const reply = await fetch(`http://127.0.0.1:${backend.apiPort}/api/control-feedback`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${backend.token}`, 'X-User-Id': 'admin' },
    body: JSON.stringify({ type: 'AI', id, value }),
  });
  assert.equal(reply.status, 200, `control-feedback ${id}: ${await reply.text()}`);
}

const stored = (id) => sql(backend.dbPath, `SELECT value FROM tags WHERE id = '${id}';`).trim();

// Korean text the page shows, in its text and the attributes a person reads; the project's own
// default page name is the user's data.
const koreanOn = (page) =>
  page.evaluate(() => {
    const hangul = /[\uAC00-\uD7A3]/;
    const found = new Set();
    const visible = (el) => !!el && el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      if (hangul.test(n.nodeValue) && visible(n.parentElement) && !n.parentElement.closest('script,style')) found.add(n.nodeValue.trim());
    }
    for (const el of document.body.querySelectorAll('[title],[placeholder],[aria-label]')) {
      if (!visible(el)) continue;
      for (const a of ['title', 'placeholder', 'aria-label']) {
        const v = el.getAttribute(a);
        if (v && hangul.test(v)) found.add(`[${a}] ${v}`);
      }
    }
    return [...found].filter((t) => !/^새 화면$/.test(t));
  });

describe("an operator's round", () => {
  for (const lang of ['ko', 'en']) {
    it(`monitor, write, alarm, acknowledge, trend, export and logs say what happened (${lang})`, async () => {
      const said = kTexts[lang];
      const seen = [];
      const look = async (page, where) => {
        if (lang !== 'en') return;
        for (const text of await koreanOn(page)) seen.push(`${where}: ${text}`);
      };
      await feedback('room_temp', 21);
      sql(backend.dbPath, "UPDATE tags SET value = '20' WHERE id = 'supply_sp';");
      const page = await loggedInPage(browser.context, { token: backend.token, lang });
      // Every toast asked for, in order (one on screen goes after a few seconds).
      await page.addInitScript(() => {
        window.__toasts = [];
        window.addEventListener('show-toast', (e) => window.__toasts.push(e.detail.message));
      });
      const toldOnce = (pattern, what) =>
        until(async () => (await page.evaluate(() => window.__toasts)).some((m) => pattern.test(m)), what);
      try {
        await page.goto(`${backend.baseUrl}index.html#/monitor/graphic`);
        await page.locator('[data-testid="active-page"][data-rendered-page="plant"]').waitFor();
        // The tag list has come: the field shows the set-point's value.
        const field = page.locator('[data-html-symbol="set"]').getByTestId('setting-field');
        await until(async () => (await field.textContent()).startsWith('20.0'), 'the set-point read');
        await look(page, 'monitor');

        // Write: the keypad, then one question naming the tag and the value, then the toast that
        // names the value written.
        await field.click();
        const keypad = page.getByTestId('numeric-keypad');
        await keypad.waitFor();
        await look(page, 'keypad');
        for (const key of ['2', '5', 'ENTER']) await keypad.locator(`[data-key="${key}"]`).click();
        const confirm = page.getByTestId('setting-confirm');
        await confirm.waitFor();
        assert.equal(await confirm.getByTestId('confirm-tag').textContent(), 'Supply setpoint');
        await look(page, 'confirmation');
        await confirm.getByRole('button', { name: said.yes, exact: true }).click();
        await toldOnce(said.applied, 'the value written').catch(async (error) => {
          throw new Error(`${error.message}: ${JSON.stringify(await page.evaluate(() => window.__toasts))}`);
        });
        await until(() => stored('supply_sp') === '25', 'the set-point stored');
        assert.equal(await page.getByTestId('control-approval-dialog').count(), 0);
        await look(page, 'write toast');

        // Alarm: raised as the poll brings the value, then acknowledged from its history: the
        // toast and the banner go. The toasts shown so far have gone first: one leaving moves the
        // stack under the pointer, and the click would land beside the alarm's toast.
        await page.getByTestId('toast').first().waitFor({ state: 'detached' });
        await feedback('room_temp', 50);
        const toast = page.getByTestId('toast').filter({ hasText: said.raised });
        await toast.waitFor();
        const ticker = page.getByTestId('alarm-ticker');
        await ticker.waitFor();
        assert.match(await ticker.textContent(), /Room too warm/);
        await look(page, 'alarm');
        await toast.click();
        const history = page.getByTestId('alarm-history');
        await history.waitFor();
        await look(page, 'alarm history');
        await history.locator('[data-testid="alarm-row"][data-acked="false"]').first().getByTestId('alarm-row-ack').click();
        await ticker.waitFor({ state: 'detached' });
        await toast.waitFor({ state: 'detached' });
        await page.keyboard.press('Escape');
        await history.waitFor({ state: 'detached' });
        await feedback('room_temp', 21);
        await toldOnce(new RegExp(`^${said.cleared}$`), 'the clear');

        // Export: the alarm rules as CSV from the (read-only in a browser) rule editor.
        await menu(page, said.alarmMenu, 'alarm_settings');
        const editor = page.getByTestId('alarm-rule-editor');
        await editor.waitFor();
        await look(page, 'alarm rules');
        const [file] = await Promise.all([page.waitForEvent('download'), editor.getByTestId('alarm-export').click()]);
        const csv = readFileSync(await file.path(), 'utf8').slice(1).split('\n');
        assert.ok(csv.some((line) => line.startsWith('room_high,"Room high",room_temp,>,30,')), csv.join('\n'));
        await page.keyboard.press('Escape');
        await editor.waitFor({ state: 'detached' });

        // Logs: the access log's rows in the UI language.
        await menu(page, said.historyMenu, 'tools_access_log');
        const rows = page.getByTestId('audit-log').getByTestId('access-log-row');
        await rows.first().waitFor();
        assert.ok((await rows.allTextContents()).some((r) => r.includes(`${said.login}admin`)));
        await look(page, 'access log');
        await page.keyboard.press('Escape');
        await page.getByTestId('audit-log').waitFor({ state: 'detached' });

        // Trend: the screen in the UI language.
        await page.goto(`${backend.baseUrl}index.html#/monitor/trend`);
        await page.getByTestId('trend-screen').waitFor();
        await look(page, 'trend');
        await page.screenshot({ path: path.join(kArtefacts, `round-${lang}.png`) });
        assert.deepEqual(seen, []);
      } finally {
        // The language is the origin's: leave it Korean.
        await page.evaluate(() => localStorage.setItem('scada_language', 'ko')).catch(() => undefined);
        await page.close();
      }
    });
  }
});
