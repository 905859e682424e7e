// The login screen in Chromium against the real application through its web server.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { startBackend } from './backend.mjs';
import { launchChromium } from './chromium.mjs';
import { kArtefacts } from './suite.mjs';

const kAppVersion = /kAppVersion = "([^"]+)"/.exec(readFileSync(new URL('../../../src/core/app_version.h', import.meta.url), 'utf8'))[1];
const kOperator = { userId: 'op1', password: 'op1-pass-word' };

let backend;
let browser;
let adminPassword;

const api = (route, { method = 'GET', body, token } = {}) =>
  fetch(`http://127.0.0.1:${backend.webPort}/api${route}`, {
    method,
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });

before(async () => {
  backend = await startBackend();
  browser = await launchChromium();
  assert.equal(backend.servedBy, 'web server');
  const credentials = readFileSync(path.join(backend.home, '.local/share/com.tavrix.scada/initial-credentials.txt'), 'utf8');
  adminPassword = /\(user "admin"\): (.*)/.exec(credentials)[1];
  // A monitoring-only account, made through the back end's own route.
  const made = await api('/users', {
    method: 'POST',
    token: backend.token,
    body: { ...kOperator, permissions: { monitoring: true, control: false, admin: false } },
  });
  assert.equal((await made.json()).status, 'success');
  mkdirSync(kArtefacts, { recursive: true });
});

after(async () => {
  await browser?.close();
  await backend?.stop();
});

// A window with no session on the login screen, its clock driven by the test.
async function loginPage() {
  const page = await browser.context.newPage();
  await page.addInitScript((version) => localStorage.setItem('tavrix_last_seen_release_notes', version), kAppVersion);
  await page.clock.install();
  await page.goto(backend.baseUrl + 'index.html#/login');
  await page.getByTestId('login-status').filter({ hasText: '서버 통신 정상' }).waitFor();
  return page;
}

async function submit(page, user, password) {
  await page.getByTestId('login-user').fill(user);
  await page.getByTestId('login-password').fill(password);
  await page.getByTestId('login-submit').click();
}

const errorText = (page) => page.getByTestId('login-error');

describe('login screen', () => {
  it('ten wrong passwords lock the form for 30 minutes; inside the lock no request goes out', async () => {
    const page = await loginPage();
    // The brand panel's figures are not measurements: they carry the sample mark.
    await page.getByTestId('sample-mark').waitFor();
    await page.screenshot({ path: path.join(kArtefacts, 'login-screen.png') });
    let requests = 0;
    page.on('request', (r) => r.url().endsWith('/api/login') && requests++);
    for (let n = 1; n <= 9; n++) {
      await submit(page, 'intruder', `wrong-${n}`);
      await errorText(page).filter({ hasText: `(실패 횟수: ${n}/10)` }).waitFor();
    }
    await submit(page, 'intruder', 'wrong-10');
    await errorText(page).filter({ hasText: '비밀번호를 10회 틀려 로그인이 30분간 제한됩니다.' }).waitFor();
    assert.equal(requests, 10);
    await page.screenshot({ path: path.join(kArtefacts, 'login-locked.png') });

    await submit(page, 'intruder', 'wrong-11');
    await errorText(page).filter({ hasText: '로그인 시도 횟수를 초과했습니다. 30분 후에 다시 시도해주세요.' }).waitFor();
    await page.clock.fastForward('10:30');
    await page.getByTestId('login-submit').click();
    await errorText(page).filter({ hasText: '로그인 시도 횟수를 초과했습니다. 20분 후에 다시 시도해주세요.' }).waitFor();
    assert.equal(requests, 10);
    assert.equal(await page.evaluate(() => localStorage.getItem('scada_login_attempts')), null);
    // The lock belongs to the origin (local storage): the next cases log in from it.
    await page.evaluate(() => localStorage.removeItem('scada_login_lock_until'));
    await page.close();
  });

  it('an operator logs in to monitoring; when the server ends the session, the next heartbeat logs out without asking', async () => {
    const page = await loginPage();
    await submit(page, kOperator.userId, kOperator.password);
    await page.locator('.tv-app[data-mode="monitoring"]').waitFor();
    assert.match(page.url(), /#\/monitor\/graphic/);
    const token = await page.evaluate(() => sessionStorage.getItem('scada_session_token'));
    assert.ok(token && token.length >= 43, `token ${token}`);
    assert.deepEqual(await page.evaluate(() => JSON.parse(localStorage.getItem('recent_login_ids'))), ['op1']);
    // The token is the window's session on the web server.
    assert.equal((await api('/configs', { token })).status, 200);

    // The heartbeat keeps it alive.
    const beat = page.waitForResponse((r) => r.url().endsWith('/api/heartbeat/session'));
    await page.clock.runFor(30000);
    assert.equal((await beat).status(), 200);

    // Ended on the server (as another client's logout, the idle time or a project switch would).
    assert.equal((await api('/logout', { method: 'POST', token, body: { userId: 'op1', clientId: 'x' } })).status, 200);
    // The frame's status polls may meet the 401 before the next heartbeat does; either ends it.
    const refused = page.waitForResponse((r) => r.url().includes('/api/') && r.status() === 401);
    await page.clock.runFor(30000);
    await refused;
    await page.getByTestId('login-screen').waitFor();
    await page.getByTestId('alert-dialog').getByText('이미 다른 기기 또는 브라우저에서 로그인되어 있습니다.').waitFor();
    assert.equal(await page.getByTestId('confirm-dialog').count(), 0);
    const left = await page.evaluate(() => ({
      auth: sessionStorage.getItem('scada_auth'),
      token: sessionStorage.getItem('scada_session_token'),
      project: sessionStorage.getItem('scada_project'),
    }));
    assert.deepEqual(left, { auth: null, token: null, project: null });
    await page.close();
  });

  it('the administrator starts in edit; the mode switches to monitoring, and the heartbeat runs on edit routes', async () => {
    const page = await loginPage();
    await submit(page, 'admin', adminPassword);
    await page.locator('.tv-app[data-mode="edit"]').waitFor();
    assert.match(page.url(), /#\/edit\/graphic(\?page=[^#]*)?$/);

    const beat = page.waitForRequest((r) => r.url().endsWith('/api/heartbeat/session'));
    await page.clock.runFor(30000);
    const sent = await beat;
    assert.equal(sent.headers().authorization, `Bearer ${await page.evaluate(() => sessionStorage.getItem('scada_session_token'))}`);
    assert.equal(JSON.parse(sent.postData()).userId, 'admin');

    await page.getByTestId('mode-button').click();
    await page.locator('.tv-app[data-mode="monitoring"]').waitFor();
    assert.match(page.url(), /#\/monitor\/graphic(\?page=[^#]*)?$/);
    // A browser's monitoring frame has no mode button: only the desktop's opens the studio again.
    assert.equal(await page.getByTestId('mode-button').count(), 0);
    await page.close();
  });
});
