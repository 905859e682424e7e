// The log window in Chromium against the real application: an administrator's browser login is
// recorded in the mode the session starts in, the table headers are readable in every theme, and
// the rows say their values in the UI language.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { sql } from './backend.mjs';
import { kAppVersion, loggedInPage } from './chromium.mjs';
import { menu } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

let backend;
let browser;
let adminPassword;

before(async () => {
  ({ backend, browser } = await startSuite());
  const credentials = readFileSync(path.join(backend.home, '.local/share/com.tavrix.scada/initial-credentials.txt'), 'utf8');
  adminPassword = /\(user "admin"\): (.*)/.exec(credentials)[1];
});

after(() => stopSuite(backend, browser));

// WCAG contrast of an element's text against its own background.
const contrastOf = (locator) =>
  locator.evaluate((el) => {
    const rgb = (text) => text.match(/[\d.]+/g).slice(0, 3).map(Number);
    const lum = ([r, g, b]) => {
      const ch = (c) => ((c /= 255) <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
      return 0.2126 * ch(r) + 0.7152 * ch(g) + 0.0722 * ch(b);
    };
    const style = getComputedStyle(el);
    const [a, b] = [lum(rgb(style.color)), lum(rgb(style.backgroundColor))].sort((x, y) => y - x);
    return (a + 0.05) / (b + 0.05);
  });

describe('log window', () => {
  it('records an administrator’s browser login in edit mode, and its headers are readable in every theme', async () => {
    const page = await browser.context.newPage();
    await page.addInitScript((version) => localStorage.setItem('tavrix_last_seen_release_notes', version), kAppVersion);
    await page.goto(`${backend.baseUrl}index.html#/login`);
    await page.getByTestId('login-user').fill('admin');
    await page.getByTestId('login-password').fill(adminPassword);
    await page.getByTestId('login-submit').click();
    await page.locator('.tv-app[data-mode="edit"]').waitFor();
    const [mode] = sql(backend.dbPath, "SELECT json_extract(details, '$.mode') FROM audit_log WHERE action = 'LOGIN' ORDER BY id DESC LIMIT 1;").trim().split('\n');
    assert.equal(mode, 'edit');

    await menu(page, '도구(T)', 'tools_access_log');
    const dialog = page.getByTestId('audit-log');
    const access = dialog.getByTestId('access-log');
    const row = access.getByTestId('access-log-row').first();
    await row.waitFor();
    assert.match(await row.textContent(), /로그인admin편집Browser$/);
    for (const theme of ['dark', 'light', 'cyber']) {
      await page.evaluate((t) => document.documentElement.setAttribute('data-theme', t), theme);
      for (const head of await access.locator('th').all()) {
        const ratio = await contrastOf(head);
        assert.ok(ratio >= 4.5, `${theme}: header "${await head.textContent()}" contrast ${ratio.toFixed(2)}`);
      }
    }
    await page.screenshot({ path: path.join(kArtefacts, 'logs-headers.png') });
    await page.close();
  });

  it('in English the rows say login, logout and the mode in English', async () => {
    // One login and one logout of a peer, in monitoring mode.
    const reply = await fetch(`${backend.baseUrl}api/login`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ userId: 'admin', password: adminPassword, clientId: 'peer', isDesktop: false, mode: 'monitoring' }),
    });
    const { token } = await reply.json();
    await fetch(`${backend.baseUrl}api/logout`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
      body: JSON.stringify({ userId: 'admin', clientId: 'peer' }),
    });
    const page = await loggedInPage(browser.context, { token: backend.token, mode: 'monitoring', lang: 'en' });
    await page.goto(`${backend.baseUrl}index.html#/monitor/graphic`);
    await page.getByTestId('status-bar').waitFor();
    await menu(page, 'Status History(L)', 'tools_access_log');
    const dialog = page.getByTestId('audit-log');
    const rows = dialog.getByTestId('access-log-row');
    await rows.first().waitFor();
    const texts = await rows.allTextContents();
    assert.ok(texts.some((r) => r.endsWith('LogoutadminBrowser') || r.includes('Logoutadmin—')), texts.join('\n'));
    assert.ok(texts.some((r) => r.includes('Loginadmin') && r.includes('Monitoring')), texts.join('\n'));
    assert.ok(texts.some((r) => r.includes('Loginadmin') && r.includes('Edit')), texts.join('\n'));
    assert.doesNotMatch(await dialog.innerText(), /[\uAC00-\uD7A3]/);
    await page.close();
  });
});
