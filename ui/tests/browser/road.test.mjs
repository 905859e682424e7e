// What a browser says about itself, in Chromium against the real application through its web
// server: it offers what it can do and says plainly what it cannot (it writes no project file),
// shows nothing it did not measure, keeps its session over a reload, and its frame tells the
// real state. The window's side of the same findings is in tests/desktop.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';

import { startBackend } from './backend.mjs';
import { deadline } from './deadline.mjs';
import { kAppVersion, launchChromium, loggedInPage } from './chromium.mjs';
import { seedPages, until } from './pageSeed.mjs';
import { startSuite, stopSuite } from './suite.mjs';

const kTemplates = path.resolve(import.meta.dirname, '../../../resources/templates');
const kShipped = readdirSync(kTemplates, { withFileTypes: true })
  .filter((d) => d.isDirectory())
  .flatMap((d) => readdirSync(path.join(kTemplates, d.name)).map((file) => ({ folder: d.name, file })));

const kText = {
  ko: {
    cannotSave: '브라우저에서는 저장할 수 없습니다 — 데스크톱 창에서 편집하세요.',
    desktopOnly: '브라우저에서는 할 수 없습니다 — 데스크톱 창에서 사용하세요.',
    unreadable: '프로젝트 파일 pages.spg을(를) 읽을 수 없습니다. 이 파일의 내용은 표시되지 않습니다.',
    webRunning: (address) => `웹 서버: 실행중 (${address})`,
    loggedOut: '이 세션은 로그아웃되었습니다. 다시 로그인해 주세요.',
    accountChanged: '계정 정보가 변경되어 세션이 종료되었습니다. 다시 로그인해 주세요.',
  },
  en: {
    cannotSave: 'A browser cannot save — edit in the desktop window.',
    desktopOnly: 'Not available in a browser — use the desktop window.',
    unreadable: 'The project file pages.spg cannot be read. Its content is not shown.',
    webRunning: (address) => `Web server: Running (${address})`,
    loggedOut: 'This session was logged out. Please log in again.',
    accountChanged: 'The account was changed, so its session ended. Please log in again.',
  },
};

let backend;
let browser;
let adminPassword;

before(async () => {
  ({ backend, browser } = await startSuite());
  const credentials = readFileSync(path.join(backend.home, '.local/share/com.tavrix.scada/initial-credentials.txt'), 'utf8');
  adminPassword = /\(user "admin"\): (.*)/.exec(credentials)[1];
});

after(() => stopSuite(backend, browser));

// Each case starts from the back end's empty project.
afterEach(() => seedPages(backend, [{ id: 'main', name: '새 화면', components: [] }]));

const api = (route, { method = 'GET', body, token = backend.token } = {}) =>
  fetch(`${backend.baseUrl}api${route}`, {
    method,
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });

// The language is the origin's (local storage): every page names its own.
async function frame(mode, lang = 'ko') {
  const page = await loggedInPage(browser.context, { token: backend.token, mode, lang });
  await page.goto(`${backend.baseUrl}index.html#/${mode === 'edit' ? 'edit' : 'monitor'}/graphic`);
  await page.locator(`.tv-app[data-mode="${mode}"]`).waitFor();
  return page;
}

const menuItem = (page, id) => page.locator(`.tv-menu-item[data-id="${id}"]`);
async function openMenu(page, menu) {
  await page.locator(`.tv-menu[data-menu="${menu}"] .tv-menu-title`).click();
  await page.locator('.tv-menu-items').waitFor();
}

// A login through the login screen, as a user does; the window shows the frame it lands in.
async function logIn(page, user, password, { lang = 'ko', base = backend.baseUrl } = {}) {
  await page.addInitScript(
    ({ version, lang }) => {
      localStorage.setItem('tavrix_last_seen_release_notes', version);
      localStorage.setItem('scada_language', lang);
    },
    { version: kAppVersion, lang },
  );
  await page.goto(`${base}index.html#/login`);
  await page.getByTestId('login-status').filter({ hasText: lang === 'ko' ? '서버 통신 정상' : 'Server connection OK' }).waitFor();
  await page.getByTestId('login-user').fill(user);
  await page.getByTestId('login-password').fill(password);
  await page.getByTestId('login-submit').click();
  await page.locator('.tv-app[data-mode]').waitFor();
}

describe('what a browser cannot do', () => {
  for (const lang of ['ko', 'en']) {
    it(`(${lang}) edit mode says a browser cannot save: the banner, the refused entries and both save keys; nothing is written`, async () => {
      const text = kText[lang];
      seedPages(backend, [{ id: 'kept', name: 'Kept', components: [] }]);
      const before = readFileSync(path.join(backend.home, 'pages.spg'), 'utf8');
      const page = await frame('edit', lang);
      await page.getByTestId('road-banner').waitFor();
      await openMenu(page, 'file');
      for (const [id, reason] of [
        ['file_save', text.cannotSave],
        ['file_save_as', text.cannotSave],
        ['file_save_all', text.cannotSave],
        ['file_open_proj', text.desktopOnly],
        ['file_new_proj', text.desktopOnly],
        ['file_exit', text.desktopOnly],
      ]) {
        assert.equal(await menuItem(page, id).getAttribute('aria-disabled'), 'true', id);
        assert.equal(await menuItem(page, id).getAttribute('title'), reason, id);
      }
      // Chosen anyway, the entry says why instead of failing at the shell (a click as a user's on
      // an element marked aria-disabled, which Playwright would otherwise refuse to make).
      await menuItem(page, 'file_save').click({ force: true });
      const said = (reason) => page.getByTestId('toast').filter({ hasText: reason });
      await said(text.cannotSave).waitFor();
      await page.evaluate(() => window.dispatchEvent(new Event('clear-toasts')));
      await said(text.cannotSave).waitFor({ state: 'detached' });
      for (const keys of ['Control+s', 'Control+Shift+S']) {
        await page.keyboard.press(keys);
        await said(text.cannotSave).waitFor();
        await page.evaluate(() => window.dispatchEvent(new Event('clear-toasts')));
        await said(text.cannotSave).waitFor({ state: 'detached' });
      }
      assert.equal(readFileSync(path.join(backend.home, 'pages.spg'), 'utf8'), before);
      await page.close();
    });

    it(`(${lang}) the system log and the security monitor say they need the desktop window instead of a clean bill`, async () => {
      const text = kText[lang];
      const page = await frame('edit', lang);
      await openMenu(page, 'system');
      await menuItem(page, 'help_system_log').click();
      const log = page.getByTestId('system-log');
      assert.equal(await log.getByTestId('system-log-failed').textContent(), text.desktopOnly);
      await page.keyboard.press('Escape');
      await log.waitFor({ state: 'detached' });

      await openMenu(page, 'system');
      await menuItem(page, 'tools_security_dashboard').click();
      const monitor = page.getByTestId('security-monitor');
      await monitor.getByTestId('security-telemetry-problem').filter({ hasText: text.desktopOnly }).waitFor();
      assert.equal(await monitor.getByTestId('security-cpu').textContent(), '—');
      assert.equal(await monitor.getByTestId('security-memory').textContent(), '—');
      assert.equal(await monitor.getByTestId('security-integrity-problem').textContent(), text.desktopOnly);
      await page.close();
    });

    it(`(${lang}) an unreadable pages.spg is warned of, not shown as an empty project`, async () => {
      writeFileSync(path.join(backend.home, 'pages.spg'), '{"truncated": [');
      const page = await frame('monitoring', lang);
      await page.getByTestId('toast').filter({ hasText: kText[lang].unreadable }).waitFor();
      await page.close();
    });

    it(`(${lang}) the status bar names the address the web server answers on`, async () => {
      const page = await frame('monitoring', lang);
      await page.getByTestId('web-server').filter({ hasText: kText[lang].webRunning(`127.0.0.1:${backend.webPort}`) }).waitFor();
      await page.close();
    });
  }

  it('the administrator moves between the modes; unsaved drawing asks first, says it cannot be saved, and switches on its own button', async () => {
    seedPages(backend, [{ id: 'drawn', name: 'Drawn', components: [{ id: 'p1', type: 'Pump', label: 'Pump1', x: 200, y: 200, width: 100, height: 60 }] }]);
    const page = await frame('monitoring');
    await page.getByTestId('mode-button').click();
    await page.locator('.tv-app[data-mode="edit"]').waitFor();
    await page.locator('[data-testid="active-page"][data-rendered-page="drawn"]').waitFor();

    // The component selected on the canvas, then deleted from the edit menu.
    const drawn = () => page.evaluate(() => window.Konva.stages.at(-1).find('.canvas-item').map((n) => n.id()));
    await until(async () => (await drawn()).includes('p1'), 'the pump drawn');
    const box = await page.evaluate(() => {
      const stage = window.Konva.stages.at(-1);
      const r = stage.findOne('#p1').getClientRect();
      const c = stage.container().getBoundingClientRect();
      return { x: c.left + r.x + r.width / 2, y: c.top + r.y + r.height / 2 };
    });
    await page.mouse.click(box.x, box.y);
    await until(async () => (await page.evaluate(() => window.Konva.stages.at(-1).findOne('Transformer')?.nodes().length ?? 0)) === 1, 'the pump selected');
    await openMenu(page, 'edit');
    await menuItem(page, 'edit_delete').click();
    await until(async () => !(await drawn()).includes('p1'), 'the pump deleted');

    await page.getByTestId('mode-button').click();
    const ask = page.getByTestId('confirm-dialog');
    await ask.getByText(kText.ko.cannotSave).waitFor();
    assert.deepEqual(await ask.getByRole('button').allTextContents(), ['취소', '감시 모드로 전환']);
    await ask.getByRole('button', { name: '취소' }).click();
    await ask.waitFor({ state: 'detached' });
    assert.equal(await page.locator('.tv-app[data-mode="edit"]').count(), 1);
    await page.getByTestId('mode-button').click();
    await ask.getByRole('button', { name: '감시 모드로 전환' }).click();
    await page.locator('.tv-app[data-mode="monitoring"]').waitFor();
    assert.equal(await page.getByTestId('mode-button').textContent(), '편집모드(Studio) 열기');
    await page.close();
  });
});

describe('a browser session', () => {
  it('a reload keeps the session: the frame comes back without a login or a message', async () => {
    const page = await browser.context.newPage();
    await logIn(page, 'admin', adminPassword);
    const token = await page.evaluate(() => sessionStorage.getItem('scada_session_token'));
    const beat = page.waitForResponse((r) => r.url().endsWith('/api/heartbeat/session'));
    await page.reload();
    assert.equal((await beat).status(), 200);
    await page.locator('.tv-app[data-mode="edit"]').waitFor();
    assert.equal(await page.getByTestId('alert-dialog').count(), 0);
    assert.equal(await page.getByTestId('login-screen').count(), 0);
    assert.equal(await page.evaluate(() => sessionStorage.getItem('scada_session_token')), token);
    // The session the page let go of on unloading is taken back, not ended.
    assert.equal((await api('/configs', { token })).status, 200);
    await page.close();
  });

  it('the login screen asks the server nothing it would refuse', async () => {
    const page = await browser.context.newPage();
    const refused = [];
    page.on('response', (r) => r.status() === 401 && refused.push(new URL(r.url()).pathname));
    await logIn(page, 'admin', adminPassword);
    await page.getByTestId('web-server').waitFor();
    assert.deepEqual(refused, []);
    await page.close();
  });

  for (const [lang, cause] of [
    ['ko', 'loggedOut'],
    ['en', 'loggedOut'],
    ['ko', 'accountChanged'],
    ['en', 'accountChanged'],
  ]) {
    it(`(${lang}) a session the server ended says why: ${cause}`, async () => {
      const user = `op_${lang}_${cause}`;
      assert.equal(
        (await (await api('/users', { method: 'POST', body: { userId: user, password: 'op-pass-word', permissions: { monitoring: true, control: false, admin: false } } })).json()).status,
        'success',
      );
      const page = await browser.context.newPage();
      await page.clock.install();
      await logIn(page, user, 'op-pass-word', { lang });
      const token = await page.evaluate(() => sessionStorage.getItem('scada_session_token'));
      if (cause === 'loggedOut') assert.equal((await api('/logout', { method: 'POST', token, body: {} })).status, 200);
      else assert.equal((await (await api(`/users/${user}`, { method: 'PUT', body: { userId: user, permissions: { monitoring: true, control: true, admin: false } } })).json()).status, 'success');
      // The next call of the window (a poll, at the latest the heartbeat) is refused.
      await page.clock.runFor(30000);
      await page.getByTestId('login-screen').waitFor();
      await page.getByTestId('alert-dialog').getByText(kText[lang][cause]).waitFor();
      await page.close();
    });
  }

  it('a password change never logs the window out, even when a heartbeat of the old token is refused while the new login is held back', async () => {
    // An administrator of its own (its account route is an administrator's), not the one the other cases log in as.
    const user = 'admin_password';
    await api('/users', { method: 'POST', body: { userId: user, password: 'old-pass-word', permissions: { monitoring: true, control: true, admin: true } } });
    const page = await browser.context.newPage();
    await page.clock.install();
    await logIn(page, user, 'old-pass-word');
    const oldToken = await page.evaluate(() => sessionStorage.getItem('scada_session_token'));
    // A heartbeat of the old token waits before it reaches the server, and the window's new login
    // (the first login after the change, which itself carries the current password) until that
    // heartbeat is refused.
    // Waiting for a gate to be reached is bounded like any other wait: a request that never
    // comes fails the case instead of holding the whole file.
    const gate = (what) => {
      let open;
      const opened = new Promise((resolve) => (open = resolve));
      let reached;
      const came = new Promise((resolve) => (reached = resolve));
      let timer;
      const arrived = Promise.race([
        came,
        new Promise((_, reject) => (timer = setTimeout(() => reject(new Error(`${what} never came`)), deadline()))),
      ]).finally(() => clearTimeout(timer));
      return { open, opened, reached, arrived };
    };
    const beatGate = gate('the heartbeat of the old token');
    const loginGate = gate("the window's new login");
    let holdBeat = true;
    await page.route('**/api/heartbeat/session', async (route) => {
      if (holdBeat) {
        holdBeat = false;
        beatGate.reached();
        await beatGate.opened;
      }
      await route.continue();
    });
    let logins = 0;
    await page.route('**/api/login', async (route) => {
      if (++logins === 1) {
        loginGate.reached();
        await loginGate.opened;
      }
      await route.continue();
    });
    await page.clock.runFor(30000);
    await beatGate.arrived;

    await page.getByTestId('user-button').click();
    await page.getByRole('menuitem', { name: '비밀번호 변경 (Password)' }).click();
    const dialog = page.getByTestId('password-change');
    await dialog.getByPlaceholder('Current Password').fill('old-pass-word');
    await dialog.getByPlaceholder('New Password', { exact: true }).fill('New-Pass-1');
    await dialog.getByPlaceholder('Confirm New Password').fill('New-Pass-1');
    await dialog.getByRole('button', { name: '변경' }).click();
    await loginGate.arrived;
    // The change ended the old session: the held heartbeat is refused during the renewal.
    const refusedBeat = page.waitForResponse((r) => r.url().endsWith('/api/heartbeat/session'));
    beatGate.open();
    assert.equal((await refusedBeat).status(), 401);
    loginGate.open();
    await dialog.getByTestId('password-done').waitFor();
    const newToken = await page.evaluate(() => sessionStorage.getItem('scada_session_token'));
    assert.notEqual(newToken, oldToken);
    const beat = page.waitForResponse((r) => r.url().endsWith('/api/heartbeat/session'));
    await page.clock.runFor(30000);
    assert.equal((await beat).status(), 200);
    assert.equal(await page.locator('.tv-app[data-mode]').count(), 1);
    assert.equal(await page.getByTestId('login-screen').count(), 0);
    assert.equal(await page.getByTestId('alert-dialog').count(), 0);
    assert.equal((await api('/configs', { token: newToken })).status, 200);
    await page.close();
  });
});

describe('the frame tells the real state', () => {
  it('the sidebar\'s protocol follows the communication settings as soon as they are saved', async () => {
    const loopback = (body) =>
      fetch(`http://127.0.0.1:${backend.apiPort}/api/configs`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
    await loopback({ ui_commType: 'tcp', commType: null, tcpConfig: [{ ip: '127.0.0.1', port: '1', slaveId: '1', interval: '2000' }] });
    const page = await frame('edit');
    const sidebar = page.getByTestId('edit-sidebar');
    await sidebar.filter({ hasText: '프로토콜 설정 필요' }).waitFor();
    await page.getByTestId('side-comm').click();
    const dialog = page.getByTestId('comm-settings-dialog');
    await dialog.getByTestId('comm-tcp-page').waitFor();
    await dialog.getByTestId('comm-enable').getByRole('switch').click();
    await dialog.getByRole('button', { name: '확인', exact: true }).click();
    await dialog.waitFor({ state: 'detached' });
    const summary = page.getByTestId('protocol-summary');
    await summary.filter({ hasText: 'Modbus TCP' }).waitFor();
    assert.equal(await summary.locator('.tv-protocol-detail').textContent(), '127.0.0.1:1');
    await loopback({ ui_commType: 'rtu', commType: null, tcpConfig: [] });
    await page.close();
  });

  it('no "no pages" notice shows while the project is read, after login or a mode switch', async () => {
    seedPages(backend, [{ id: 'one', name: 'One', components: [] }]);
    const page = await browser.context.newPage();
    await page.addInitScript(() => {
      window.__noPagesSeen = false;
      new MutationObserver(() => {
        if (document.querySelector('[data-testid="no-pages"]')) window.__noPagesSeen = true;
      }).observe(document, { childList: true, subtree: true });
    });
    await logIn(page, 'admin', adminPassword);
    await page.locator('[data-testid="active-page"][data-rendered-page="one"]').waitFor();
    assert.equal(await page.evaluate(() => window.__noPagesSeen), false, 'after login');
    for (const mode of ['monitoring', 'edit']) {
      await page.getByTestId('mode-button').click();
      await page.locator(`.tv-app[data-mode="${mode}"]`).waitFor();
      await page.locator('[data-testid="active-page"][data-rendered-page="one"]').waitFor();
    }
    assert.equal(await page.evaluate(() => window.__noPagesSeen), false);
    await page.close();
  });

  it('Escape closes what is on top: an open menu, the tag manager, a question before its dialog', async () => {
    const page = await frame('edit');
    await openMenu(page, 'tools');
    await page.keyboard.press('Escape');
    await page.locator('.tv-menu-items').waitFor({ state: 'detached' });

    await openMenu(page, 'tools');
    await menuItem(page, 'tools_tag').click();
    await page.getByTestId('tag-manager').waitFor();
    await page.keyboard.press('Escape');
    await page.getByTestId('tag-manager').waitFor({ state: 'detached' });

    // A question over a dialog: Escape is its cancel, and the dialog stays.
    await page.getByTestId('side-comm').click();
    const dialog = page.getByTestId('comm-settings-dialog');
    await dialog.locator('[data-page="tcp"]').click();
    await dialog.getByTestId('comm-enable').getByRole('switch').click();
    await dialog.getByRole('button', { name: '취소', exact: true }).click();
    const ask = page.getByTestId('confirm-dialog');
    await ask.waitFor();
    await page.keyboard.press('Escape');
    await ask.waitFor({ state: 'detached' });
    assert.equal(await dialog.count(), 1);
    await dialog.getByRole('button', { name: '취소', exact: true }).click();
    await ask.getByRole('button', { name: '닫기 (저장 안 함)' }).click();
    await dialog.waitFor({ state: 'detached' });
    await page.close();
  });

  it('every shipped template is served under /templates/ and listed by the page dialog', async () => {
    for (const { folder, file } of kShipped) {
      const reply = await fetch(`${backend.baseUrl}templates/${folder}/${encodeURIComponent(file)}`);
      assert.equal(reply.status, 200, file);
      assert.deepEqual(await reply.json(), JSON.parse(readFileSync(path.join(kTemplates, folder, file), 'utf8')), file);
    }
    const page = await frame('edit');
    await openMenu(page, 'file');
    await menuItem(page, 'file_new_page').click();
    const dialog = page.getByTestId('page-create-dialog');
    await dialog.waitFor();
    await until(async () => (await dialog.locator('[data-entry-id^="dyn_"]').count()) > 0 || (await dialog.locator('.tv-pc-category-head[aria-expanded="false"]').count()) > 0, 'the template cards');
    for (const head of await dialog.locator('.tv-pc-category-head[aria-expanded="false"]').all()) await head.click();
    // A template named like a built-in card is that card; every other one has its own.
    const builtIn = new Set(
      (await dialog.locator('[data-entry-id]:not([data-entry-id^="dyn_"])').allTextContents()).map((label) => label.replace(/[\s_]/g, '')),
    );
    const expected = kShipped.filter(({ file }) => !builtIn.has(file.replace(/\.sgx$/, '').replace(/[\s_]/g, ''))).map(({ file }) => `dyn_${file}`);
    const shown = await until(async () => {
      const ids = await dialog.locator('[data-entry-id^="dyn_"]').evaluateAll((cards) => cards.map((c) => c.getAttribute('data-entry-id')));
      return ids.length >= expected.length ? ids : null;
    }, 'every template card');
    assert.deepEqual([...shown].sort(), [...expected].sort());
    assert.ok(expected.length >= kShipped.length - 9, `${expected.length} of ${kShipped.length}`);
    await page.close();
  });
});

// The cases that change the server under the other cases: their own back end.
describe('a browser and its server', () => {
  let own;
  before(async () => {
    own = await startBackend();
  });
  after(() => own?.stop());

  it('the header names the server\'s project, and a session another project\'s opening ended says so', async () => {
    const credentials = readFileSync(path.join(own.home, '.local/share/com.tavrix.scada/initial-credentials.txt'), 'utf8');
    const password = /\(user "admin"\): (.*)/.exec(credentials)[1];
    const open = async (name) => {
      const reply = await fetch(`http://127.0.0.1:${own.apiPort}/api/configure-project`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ path: path.join(own.home, 'Documents/Tavrix/projects', name) }),
      });
      assert.equal((await reply.json()).status, 'success');
    };
    await open('Plant B');
    const page = await browser.context.newPage();
    await page.clock.install();
    await logIn(page, 'admin', password, { base: own.baseUrl });
    assert.equal((await page.getByTestId('project-name').textContent()).trim(), 'Plant B');

    await open('Plant C');
    // The next call of the window (a poll, at the latest the heartbeat) is refused.
    await page.clock.runFor(30000);
    await page.getByTestId('alert-dialog').getByText('서버에서 다른 프로젝트가 열려 세션이 종료되었습니다. 다시 로그인해 주세요.').waitFor();
    await page.getByTestId('alert-dialog').getByRole('button').first().click();
    await page.getByTestId('alert-dialog').waitFor({ state: 'detached' });
    await page.getByTestId('login-user').fill('admin');
    await page.getByTestId('login-password').fill(password);
    await page.getByTestId('login-submit').click();
    await page.locator('.tv-app[data-mode]').waitFor();
    assert.equal((await page.getByTestId('project-name').textContent()).trim(), 'Plant C');
    await page.close();
  });

  it('stopping the web server from a browser asks first, then says this browser is cut off and offers no start', async () => {
    // The previous case switched the project: this page's session is a new login.
    const credentials = readFileSync(path.join(own.home, '.local/share/com.tavrix.scada/initial-credentials.txt'), 'utf8');
    const password = /\(user "admin"\): (.*)/.exec(credentials)[1];
    const login = await fetch(`${own.baseUrl}api/login`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ userId: 'admin', password }) });
    const page = await loggedInPage(browser.context, { token: (await login.json()).token });
    await page.goto(`${own.baseUrl}index.html#/monitor/graphic`);
    await page.locator('.tv-app[data-mode="monitoring"]').waitFor();
    await page.getByTestId('web-server').click();
    const dialog = page.getByTestId('web-server-dialog');
    await dialog.getByTestId('web-server-state').filter({ hasText: String(own.webPort) }).waitFor();
    await dialog.getByTestId('web-server-toggle').click();
    const ask = page.getByTestId('confirm-dialog');
    await ask.getByText('이 브라우저는 웹 서버를 통해 연결되어 있습니다.', { exact: false }).waitFor();
    await ask.getByRole('button', { name: '취소' }).click();
    await ask.waitFor({ state: 'detached' });
    assert.equal((await fetch(`http://127.0.0.1:${own.apiPort}/api/web-server/status`).then((r) => r.json())).isRunning, true);

    await dialog.getByTestId('web-server-toggle').click();
    await ask.getByRole('button', { name: '중단' }).click();
    await dialog.getByRole('alert').filter({ hasText: '이 브라우저는 더 이상 서버에 연결되지 않습니다' }).waitFor();
    assert.equal(await dialog.getByTestId('web-server-toggle').isDisabled(), true);
    assert.equal(await dialog.getByTestId('web-server-toggle').getAttribute('title'), '브라우저에서는 중단된 웹 서버를 시작할 수 없습니다 — 데스크톱 창에서 시작하세요.');
    assert.equal((await fetch(`http://127.0.0.1:${own.apiPort}/api/web-server/status`).then((r) => r.json())).isRunning, false);
    await page.close();
  });
});
