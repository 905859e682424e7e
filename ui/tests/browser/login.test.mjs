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

// A window with no session on the login screen, its clock driven by the test. `seen` gets each
// console message of the page and of its workers from the first script on.
async function loginPage(seen = () => {}) {
  const page = await browser.context.newPage();
  page.on('console', seen);
  page.on('worker', (worker) => worker.on('console', seen));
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
  it('ten wrong passwords lock the account on the server; another account logs in at once; an administrator unlocks it', async () => {
    // Accounts of this case alone, made through the back end's own route.
    for (const userId of ['op8', 'op9']) {
      const made = await api('/users', {
        method: 'POST',
        token: backend.token,
        body: { userId, password: `${userId}-pass-word`, permissions: { monitoring: true, control: false, admin: false } },
      });
      assert.equal((await made.json()).status, 'success');
    }
    const page = await loginPage();
    // The brand panel's figures are not measurements: they carry the sample mark.
    await page.getByTestId('sample-mark').waitFor();
    await page.screenshot({ path: path.join(kArtefacts, 'login-screen.png') });
    let requests = 0;
    page.on('request', (r) => r.url().endsWith('/api/login') && requests++);
    for (let n = 1; n <= 9; n++) {
      await submit(page, 'op9', `wrong-${n}`);
      await errorText(page).filter({ hasText: `(실패 횟수: ${n}/10)` }).waitFor();
    }
    await submit(page, 'op9', 'wrong-10');
    await errorText(page).filter({ hasText: '계정이 잠겨있습니다. 관리자에게 문의하세요.' }).waitFor();
    await page.screenshot({ path: path.join(kArtefacts, 'login-locked.png') });
    // The right password too: the server holds the lock, whatever the browser keeps.
    await page.evaluate(() => localStorage.clear());
    const answered = page.waitForResponse((r) => r.url().endsWith('/api/login'));
    await submit(page, 'op9', 'op9-pass-word');
    assert.equal((await answered).status(), 403);
    await errorText(page).filter({ hasText: '계정이 잠겨있습니다. 관리자에게 문의하세요.' }).waitFor();
    assert.equal(requests, 11);
    assert.equal(await page.evaluate(() => localStorage.getItem('scada_login_attempts')), null);

    // Nothing in the browser holds another account back.
    await submit(page, 'op8', 'op8-pass-word');
    await page.locator('.tv-app[data-mode="monitoring"]').waitFor();
    assert.equal(requests, 12);
    await page.close();

    // The administrator's unlock opens it again at once.
    const listed = await (await api('/users', { token: backend.token })).json();
    assert.equal(listed.users.find((u) => u.userId === 'op9')?.locked, true);
    assert.equal((await api('/users/op9/unlock', { method: 'POST', token: backend.token })).status, 200);
    const again = await loginPage();
    await submit(again, 'op9', 'op9-pass-word');
    await again.locator('.tv-app[data-mode="monitoring"]').waitFor();
    // The recent ids belong to the origin (local storage): the next cases start without them.
    await again.evaluate(() => localStorage.removeItem('recent_login_ids'));
    await again.close();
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
    // The frame's status polls may meet the 401 before the next heartbeat does, even before the
    // logout's own answer is read here; either ends it, so the refusal is watched for first.
    const refused = page.waitForResponse((r) => r.url().includes('/api/') && r.status() === 401);
    assert.equal((await api('/logout', { method: 'POST', token, body: { userId: 'op1', clientId: 'x' } })).status, 200);
    await page.clock.runFor(30000);
    await refused;
    await page.getByTestId('login-screen').waitFor();
    // The alert says what happened to the session.
    await page.getByTestId('alert-dialog').getByText('이 세션은 로그아웃되었습니다. 다시 로그인해 주세요.').waitFor();
    assert.equal(await page.getByTestId('confirm-dialog').count(), 0);
    const left = await page.evaluate(() => ({
      auth: sessionStorage.getItem('scada_auth'),
      token: sessionStorage.getItem('scada_session_token'),
      project: sessionStorage.getItem('scada_project'),
    }));
    assert.deepEqual(left, { auth: null, token: null, project: null });
    await page.close();
  });

  it('the administrator starts in edit; the mode switches to monitoring and back, and the heartbeat runs on edit routes', async () => {
    // Under the web server's content security policy nothing of the login screen and the frame is
    // refused: their scripts, styles and workers.
    const refusedByPolicy = [];
    const page = await loginPage((m) => /Content Security Policy/i.test(m.text()) && refusedByPolicy.push(m.text()));
    assert.match(await page.evaluate(() => fetch('/index.html').then((r) => r.headers.get('content-security-policy'))), /script-src 'self'/);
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
    // The administrator's browser opens the editor again from monitoring.
    assert.equal(await page.getByTestId('mode-button').textContent(), '편집모드(Studio) 열기');
    await page.getByTestId('mode-button').click();
    await page.locator('.tv-app[data-mode="edit"]').waitFor();
    assert.match(page.url(), /#\/edit\/graphic(\?page=[^#]*)?$/);
    assert.deepEqual(refusedByPolicy, []);
    await page.close();
  });
});
