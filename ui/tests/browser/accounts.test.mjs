// Accounts, the administrator check, the logs and the database viewer in Chromium against the
// real application: what the windows send, and what the user store and audit log then hold.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { sql, startBackend } from './backend.mjs';
import { launchChromium, loggedInPage } from './chromium.mjs';
import { controlTag, until } from './pageSeed.mjs';
import { kArtefacts } from './suite.mjs';

let backend;
let browser;
let adminPassword;

before(async () => {
  backend = await startBackend({
    tags: [
      { id: 'Pump1', name: 'Pump 1', type: 'BO', value: '0' },
      { id: 'SP1', name: 'Set point', type: 'AO', value: '20' },
    ],
  });
  browser = await launchChromium();
  mkdirSync(kArtefacts, { recursive: true });
  const credentials = readFileSync(path.join(backend.home, '.local/share/com.tavrix.scada/initial-credentials.txt'), 'utf8');
  adminPassword = /\(user "admin"\): (.*)/.exec(credentials)[1];
});

after(async () => {
  await browser?.close();
  await backend?.stop();
});

const role = (user) => sql(backend.dbPath, `SELECT role FROM users WHERE username = '${user}';`).trim();
const users = () => sql(backend.dbPath, 'SELECT username FROM users ORDER BY username;').trim().split('\n');

// A login on the web server as a peer would make one; its session ends at once.
async function logsIn(userId, password) {
  const reply = await fetch(`${backend.baseUrl}api/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ userId, password, clientId: 'test_peer', isDesktop: true, mode: 'monitoring' }),
  });
  const body = await reply.json();
  if (body.token) {
    await fetch(`${backend.baseUrl}api/logout`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${body.token}` },
      body: JSON.stringify({ userId, clientId: 'test_peer' }),
    });
  }
  return reply.status === 200 && body.status === 'success';
}

// The window's own heartbeat, with its own token and client id.
const heartbeat = (page) =>
  page.evaluate(async () => {
    const reply = await fetch('/api/heartbeat/session', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${sessionStorage.getItem('scada_session_token')}` },
      body: JSON.stringify({ userId: 'admin', clientId: sessionStorage.getItem('scada_client_id') }),
    });
    return reply.status;
  });

async function openFrame(mode) {
  const page = await loggedInPage(browser.context, { token: backend.token, mode });
  await page.goto(`${backend.baseUrl}index.html#/${mode === 'edit' ? 'edit' : 'monitor'}/graphic`);
  await page.getByTestId('status-bar').waitFor();
  return page;
}

async function menu(page, title, id) {
  await page.locator('.tv-menu-title', { hasText: title }).click();
  await page.locator(`.tv-menu-items [data-id="${id}"]`).click();
}

async function alerted(page, text) {
  const dialog = page.getByTestId('alert-dialog');
  await dialog.filter({ hasText: text }).waitFor();
  await dialog.getByRole('button', { name: '확인' }).click();
  await dialog.waitFor({ state: 'detached' });
}

const entry = (dialog, user) => dialog.locator(`[data-testid="account-entry"][data-user="${user}"]`);

describe('accounts', () => {
  it('adds, edits without a password, renames by the old id, and locks the top administrator; screenshot kept', async () => {
    const page = await openFrame('edit');
    const puts = [];
    page.on('request', (r) => {
      if (r.method() === 'PUT' && r.url().includes('/api/users/')) puts.push({ url: new URL(r.url()).pathname, body: r.postDataJSON() });
    });
    await menu(page, '도구(T)', 'tools_account');
    const dialog = page.getByTestId('account-manager');
    await dialog.waitFor();
    // The current user is selected once on opening.
    await until(async () => (await dialog.locator('#tv-acc-user').inputValue()) === 'admin', 'admin preselected');
    // Saving one's own account unchanged stores nothing (a PUT would end the window's session).
    await dialog.getByRole('button', { name: '저장' }).click();
    await dialog.getByText('좌측에서 계정을 선택하거나 새 계정을 추가하세요.').waitFor();
    assert.equal(puts.length, 0);
    assert.equal(await heartbeat(page), 200);

    await dialog.getByRole('button', { name: '계정 추가' }).click();
    await dialog.locator('#tv-acc-user').fill('op1');
    await dialog.locator('#tv-acc-password').fill('op1-pass');
    await dialog.locator('#tv-acc-confirm').fill('op1-pass');
    await dialog.getByRole('button', { name: '저장' }).click();
    await entry(dialog, 'op1').waitFor();
    assert.deepEqual(JSON.parse(role('op1')), { monitoring: true, control: false, admin: false });
    assert.equal(await logsIn('op1', 'op1-pass'), true);

    // Editing without a password sends none: op1 still logs in with its own.
    await entry(dialog, 'op1').click();
    await dialog.getByRole('switch', { name: '제어기능' }).click();
    await dialog.getByRole('button', { name: '저장' }).click();
    await dialog.getByText('좌측에서 계정을 선택하거나 새 계정을 추가하세요.').waitFor();
    assert.equal(puts.length, 1);
    assert.equal('password' in puts[0].body, false);
    assert.deepEqual(JSON.parse(role('op1')), { monitoring: true, control: true, admin: false });
    assert.equal(await logsIn('op1', 'op1-pass'), true);

    // A rename goes to the old id with the new one in the body.
    await entry(dialog, 'op1').click();
    await dialog.locator('#tv-acc-user').fill('op2');
    await dialog.getByRole('button', { name: '저장' }).click();
    await entry(dialog, 'op2').waitFor();
    assert.deepEqual(puts[1], { url: '/api/users/op1', body: { userId: 'op2', permissions: { monitoring: true, control: true, admin: false } } });
    assert.deepEqual(users().includes('op1'), false);
    assert.equal(await logsIn('op2', 'op1-pass'), true);

    // "Admin" counts as the top administrator: its id and rights locked, no delete.
    await dialog.getByRole('button', { name: '계정 추가' }).click();
    await dialog.locator('#tv-acc-user').fill('Admin');
    await dialog.locator('#tv-acc-password').fill('x-pass-88');
    await dialog.locator('#tv-acc-confirm').fill('x-pass-88');
    await dialog.getByRole('button', { name: '저장' }).click();
    await entry(dialog, 'Admin').click();
    assert.equal(await dialog.locator('#tv-acc-user').isDisabled(), true);
    for (const name of ['감시기능', '제어기능', '관리자기능']) assert.equal(await dialog.getByRole('switch', { name }).isDisabled(), true);
    await entry(dialog, 'Admin').getByRole('button', { name: '삭제' }).click();
    await alerted(page, '최고 관리자(admin) 계정은 삭제할 수 없습니다.');
    assert.equal(users().includes('Admin'), true);

    // A mismatch shows live and refuses the save.
    await entry(dialog, 'op2').click();
    await dialog.getByRole('button', { name: '▸ 비밀번호 변경' }).click();
    await dialog.locator('#tv-acc-password').fill('a');
    await dialog.locator('#tv-acc-confirm').fill('b');
    await dialog.getByText('비밀번호가 일치하지 않습니다.').waitFor();
    await page.screenshot({ path: path.join(kArtefacts, 'accounts.png') });
    await dialog.getByRole('button', { name: '저장' }).click();
    await alerted(page, '비밀번호가 일치하지 않습니다.');
    assert.equal(puts.length, 2);

    // Deleting an operator asks first.
    await entry(dialog, 'op2').getByRole('button', { name: '삭제' }).click();
    const confirm = page.getByTestId('confirm-dialog');
    await confirm.filter({ hasText: '정말로 이 계정을 삭제하시겠습니까?' }).waitFor();
    await confirm.getByRole('button', { name: '삭제' }).click();
    await entry(dialog, 'op2').waitFor({ state: 'detached' });
    assert.equal(users().includes('op2'), false);
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    await page.close();
  });

  it('a password is changed with the current one: the own by its user, another by the administrator; a locked account is unlocked from its entry', async () => {
    const made = await fetch(`${backend.baseUrl}api/users`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${backend.token}` },
      body: JSON.stringify({ userId: 'op5', password: 'op5-pass-word', permissions: { monitoring: true, control: false, admin: false } }),
    });
    assert.equal((await made.json()).status, 'success');

    // The operator's own change, from the user menu of its own session.
    const login = await fetch(`${backend.baseUrl}api/login`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ userId: 'op5', password: 'op5-pass-word', clientId: 'op5_window', mode: 'monitoring' }),
    });
    const { token } = await login.json();
    const own = await loggedInPage(browser.context, { user: 'op5', token, mode: 'monitoring' });
    await own.goto(`${backend.baseUrl}index.html#/monitor/graphic`);
    await own.getByTestId('status-bar').waitFor();
    await own.getByTestId('user-button').click();
    await own.getByRole('menuitem', { name: '비밀번호 변경 (Password)' }).click();
    const change = own.getByTestId('password-change');
    await change.getByPlaceholder('Current Password').fill('op5-pass-word');
    await change.getByPlaceholder('New Password', { exact: true }).fill('short');
    await change.getByPlaceholder('Confirm New Password').fill('short');
    await change.getByRole('button', { name: '변경' }).click();
    await change.getByTestId('password-error').filter({ hasText: '새 비밀번호는 8자 이상이어야 합니다.' }).waitFor();
    await change.getByPlaceholder('Current Password').fill('not-the-one');
    await change.getByPlaceholder('New Password', { exact: true }).fill('op5-own-word');
    await change.getByPlaceholder('Confirm New Password').fill('op5-own-word');
    await change.getByRole('button', { name: '변경' }).click();
    await change.getByTestId('password-error').filter({ hasText: '비밀번호가 일치하지 않습니다.' }).waitFor();
    await change.getByPlaceholder('Current Password').fill('op5-pass-word');
    await change.getByRole('button', { name: '변경' }).click();
    await change.getByTestId('password-done').waitFor();
    await own.close();
    assert.equal(await logsIn('op5', 'op5-own-word'), true);

    // The administrator changing op5's gives the administrator's own current password.
    const page = await openFrame('edit');
    await menu(page, '도구(T)', 'tools_account');
    const dialog = page.getByTestId('account-manager');
    await entry(dialog, 'op5').click();
    await dialog.getByRole('button', { name: '▸ 비밀번호 변경' }).click();
    await dialog.getByText('다른 계정의 비밀번호를 바꾸려면 로그인한 관리자 본인의 비밀번호를 입력하세요.').waitFor();
    await dialog.locator('#tv-acc-password').fill('op5-admin-word');
    await dialog.locator('#tv-acc-confirm').fill('op5-admin-word');
    await dialog.getByRole('button', { name: '저장' }).click();
    await alerted(page, '현재 비밀번호를 입력해주세요.');
    await dialog.locator('#tv-acc-current').fill('op5-own-word');  // op5's, not the administrator's
    await dialog.getByRole('button', { name: '저장' }).click();
    await alerted(page, '계정 저장 실패: 비밀번호가 일치하지 않습니다.');
    assert.equal(await logsIn('op5', 'op5-own-word'), true);
    await dialog.locator('#tv-acc-current').fill(adminPassword);
    await dialog.getByRole('button', { name: '저장' }).click();
    await dialog.getByText('좌측에서 계정을 선택하거나 새 계정을 추가하세요.').waitFor();
    assert.equal(await logsIn('op5', 'op5-admin-word'), true);

    // Ten failed logins lock op5 on the server: its entry shows it, and the unlock opens it.
    for (let n = 0; n < 10; n++) assert.equal(await logsIn('op5', `wrong-${n}`), false);
    assert.equal(await logsIn('op5', 'op5-admin-word'), false);
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    await menu(page, '도구(T)', 'tools_account');
    await entry(dialog, 'op5').getByTestId('account-locked-mark').waitFor();
    assert.equal(await entry(dialog, 'admin').getByTestId('account-locked-mark').count(), 0);
    await entry(dialog, 'op5').click();
    const notice = dialog.getByTestId('account-locked');
    await notice.filter({ hasText: '로그인 실패가 반복되어 잠긴 계정입니다.' }).waitFor();
    await page.screenshot({ path: path.join(kArtefacts, 'accounts-locked.png') });
    await notice.getByRole('button', { name: '잠금 해제' }).click();
    await entry(dialog, 'op5').getByTestId('account-locked-mark').waitFor({ state: 'detached' });
    assert.equal(await logsIn('op5', 'op5-admin-word'), true);
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    await page.close();
  });

  it('the administrator check: wrong then right opens the viewer, and the window keeps its session', async () => {
    const page = await openFrame('monitoring');
    const before = Number(sql(backend.dbPath, "SELECT COUNT(*) FROM audit_log WHERE action = 'LOGIN';"));
    await page.getByTestId('database-status').click();
    const check = page.getByTestId('admin-auth');
    await check.waitFor();
    await check.getByPlaceholder('Password').fill('wrong-password');
    await check.getByRole('button', { name: '확인' }).click();
    await check.getByTestId('admin-auth-error').filter({ hasText: '⚠️ ' }).waitFor();
    assert.equal(await check.getByPlaceholder('Password').inputValue(), '');
    assert.equal(await page.getByTestId('database-viewer').count(), 0);
    await check.getByPlaceholder('Password').fill(adminPassword);
    await check.getByRole('button', { name: '확인' }).click();
    const viewer = page.getByTestId('database-viewer');
    await viewer.waitFor();
    assert.equal(await check.count(), 0);
    assert.equal(await heartbeat(page), 200);
    // The check's own session ended at once: one LOGIN and one LOGOUT under its own client id.
    const rows = sql(backend.dbPath, `SELECT action, json_extract(details, '$.clientId') FROM audit_log WHERE id > 0 ORDER BY id;`).trim().split('\n');
    const checks = rows.filter((r) => r.includes('|check_'));
    assert.deepEqual(checks.map((r) => r.split('|')[0]), ['LOGIN', 'LOGOUT']);
    assert.equal(Number(sql(backend.dbPath, "SELECT COUNT(*) FROM audit_log WHERE action = 'LOGIN';")), before + 1);

    // The live tags, and the compaction's toast.
    await viewer.getByTestId('db-tags').getByText('Pump1').waitFor();
    await viewer.getByTestId('vacuum-button').click();
    await page.getByTestId('toast').filter({ hasText: '데이터베이스 최적화가 완료되었습니다.' }).waitFor();
    // Nothing invented: the alarm tab of a browser says where the list is.
    await viewer.getByRole('tab', { name: '경보 이력' }).click();
    await viewer.getByText('경보 이력은 데스크톱 앱에서만 조회할 수 있습니다.').waitFor();
    await viewer.getByRole('tab', { name: '이력 데이터' }).click();
    await viewer.getByText('최근 1시간 동안 저장된 이력이 없습니다.').waitFor();
    assert.equal(await page.getByTestId('sample-mark').count(), 0);
    await page.keyboard.press('Escape');
    await viewer.waitFor({ state: 'detached' });
    assert.match(page.url(), /#\/monitor\//);
    assert.equal(await heartbeat(page), 200);
    await page.close();
  });
});

describe('logs', () => {
  it('lists the logins and two control writes; screenshot kept', async () => {
    await controlTag(backend, 'BO', 'Pump1', 1);
    await controlTag(backend, 'AO', 'SP1', 22.5);
    const page = await openFrame('monitoring');
    await menu(page, '상태 이력(L)', 'tools_access_log');
    const dialog = page.getByTestId('audit-log');
    await dialog.waitFor();
    const access = dialog.getByTestId('access-log');
    await access.getByTestId('access-log-row').first().waitFor();
    const first = await access.getByTestId('access-log-row').allTextContents();
    assert.ok(first.some((r) => r.includes('로그인') && r.includes('admin')), first.join('\n'));
    await dialog.getByRole('combobox', { name: 'access-filter' }).selectOption('LOGOUT');
    const logouts = await access.getByTestId('access-log-row').allTextContents();
    assert.ok(logouts.length > 0 && logouts.every((r) => r.includes('로그아웃') && r.includes('—')), logouts.join('\n'));

    await dialog.getByRole('tab', { name: /제어 명령 기록/ }).click();
    const control = dialog.getByTestId('control-log');
    await control.getByTestId('control-log-row').nth(1).waitFor();
    const rows = await control.getByTestId('control-log-row').evaluateAll((trs) => trs.map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent.trim())));
    // Both writes fall in one second: the order among them is the back end's.
    assert.deepEqual(
      rows.map((r) => [r[2], r[3], r[5], r[6], r[7]]).sort(),
      [
        ['AO', 'SP1', '→', '22.5', 'TCP'],
        ['BO', 'Pump1', '→', 'ON', 'TCP'],
      ],
    );
    assert.equal(await dialog.getByTestId('logs-footer').textContent(), '최근 2건 표시 (최대 500건)');
    await dialog.getByPlaceholder('태그 ID, 사용자, 시간 검색...').fill('pump');
    assert.equal(await control.getByTestId('control-log-row').count(), 1);
    await dialog.getByPlaceholder('태그 ID, 사용자, 시간 검색...').fill('');
    await page.screenshot({ path: path.join(kArtefacts, 'logs.png') });
    await page.close();
  });
});

describe('help, About and profile', () => {
  it('F1 opens the help; the search counts; About reveals the OEM entry only after five quick Shift+clicks; screenshot kept', async () => {
    const page = await openFrame('monitoring');
    await page.keyboard.press('F1');
    const help = page.getByTestId('help-dialog');
    await help.waitFor();
    await help.getByText('Navigation: 시작하기 > Tavrix 소개').waitFor();
    await help.getByTestId('help-search').fill('디바이스 인스턴스');
    assert.equal(await help.getByTestId('help-results').textContent(), '검색 결과: 2건');
    assert.deepEqual(await help.getByTestId('help-category').evaluateAll((cs) => cs.map((c) => c.dataset.category)), ['통신 설정']);
    assert.deepEqual(await help.getByTestId('help-topic').allTextContents(), ['BACnet/IP 설정', 'BACnet MS/TP 설정']);
    await page.keyboard.press('Escape');
    await help.waitFor({ state: 'detached' });

    await page.clock.install();
    await menu(page, '시스템(S)', 'help_about');
    const about = page.getByTestId('about-dialog');
    await about.waitFor();
    const build = about.getByTestId('about-build');
    for (let i = 0; i < 4; i += 1) await build.click({ modifiers: ['Shift'] });
    await page.clock.runFor(3100);
    await build.click({ modifiers: ['Shift'] });
    assert.equal(await about.getByTestId('about-oem').count(), 0);
    for (let i = 0; i < 4; i += 1) {
      await page.clock.runFor(1000);
      await build.click({ modifiers: ['Shift'] });
    }
    await about.getByTestId('about-version').click();
    await about.getByTestId('about-notes').waitFor();
    await page.screenshot({ path: path.join(kArtefacts, 'about.png') });
    await about.getByTestId('about-oem').click();
    await about.getByTestId('branding-editor').waitFor();
    await about.getByRole('switch', { name: '커스텀 브랜딩 활성화' }).click();
    assert.equal(JSON.parse(await page.evaluate(() => localStorage.getItem('scada_odm_branding'))).enabled, true);
    await page.screenshot({ path: path.join(kArtefacts, 'about-branding.png') });
    await page.keyboard.press('Escape');
    await about.waitFor({ state: 'detached' });
    await page.close();
  });

  it('the network status lists the disabled row with counters at zero', async () => {
    const page = await openFrame('monitoring');
    await page.getByTestId('comm-server').click();
    const dialog = page.getByTestId('network-status');
    await dialog.waitFor();
    const cells = await dialog.getByTestId('network-row').locator('td').allTextContents();
    assert.deepEqual(cells.map((c) => c.trim()), ['(통신 비활성화)', '', '', '', '', '비활성', '0', '0', '0', '0']);
    assert.equal(await dialog.getByTestId('network-protocol').textContent(), '통신 비활성화');
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    await page.close();
  });

  it('the profile shows the stored rights and the newest LOGIN', async () => {
    const page = await openFrame('monitoring');
    await page.getByTestId('user-button').click();
    await page.getByRole('menuitem', { name: '계정 프로필 (Profile)' }).click();
    const profile = page.getByTestId('user-profile');
    await profile.waitFor();
    assert.equal(await profile.getByTestId('profile-role').textContent(), 'Administrator');
    const newest = sql(backend.dbPath, "SELECT timestamp FROM audit_log WHERE action = 'LOGIN' AND user_id = 'admin' ORDER BY timestamp DESC, id DESC LIMIT 1;").trim();
    assert.equal(await profile.getByTestId('profile-last-login').textContent(), `마지막 로그인: ${newest}`);
    await profile.getByRole('button', { name: '확인' }).click();
    await page.close();
  });

  it('a password change keeps the permissions and the window its session', async () => {
    const page = await openFrame('monitoring');
    const rights = role('admin');
    await page.getByTestId('user-button').click();
    await page.getByRole('menuitem', { name: '비밀번호 변경 (Password)' }).click();
    const dialog = page.getByTestId('password-change');
    await dialog.getByText('admin 계정의 비밀번호를 변경합니다.').waitFor();
    await dialog.getByPlaceholder('Current Password').fill('not-it');
    await dialog.getByPlaceholder('New Password', { exact: true }).fill('New-Pass-1');
    await dialog.getByPlaceholder('Confirm New Password').fill('New-Pass-2');
    await dialog.getByRole('button', { name: '변경' }).click();
    await dialog.getByTestId('password-error').filter({ hasText: '새 비밀번호가 일치하지 않습니다.' }).waitFor();
    await dialog.getByPlaceholder('Confirm New Password').fill('New-Pass-1');
    await dialog.getByRole('button', { name: '변경' }).click();
    await dialog.getByTestId('password-error').filter({ hasText: '비밀번호가 일치하지 않습니다.' }).waitFor();
    await dialog.getByPlaceholder('Current Password').fill(adminPassword);
    await dialog.getByRole('button', { name: '변경' }).click();
    await dialog.getByTestId('password-done').filter({ hasText: '비밀번호가 성공적으로 변경되었습니다.' }).waitFor();
    await dialog.waitFor({ state: 'detached' });
    assert.equal(role('admin'), rights);
    assert.equal(await logsIn('admin', 'New-Pass-1'), true);
    assert.equal(await logsIn('admin', adminPassword), false);
    assert.match(page.url(), /#\/monitor\//);
    assert.equal(await heartbeat(page), 200);
    await page.close();
  });
});
