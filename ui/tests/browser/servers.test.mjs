// The server screens and the assistant against the real application: the mobile server's start
// check, the exposure import and batch save, the token re-issue seen at the mobile server itself,
// the site registry look-up; the assistant's answers, limits and request from a stand-in proxy.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { read, utils, write } from '@e965/xlsx';

import { startBackend } from './backend.mjs';
import { launchChromium, loggedInPage } from './chromium.mjs';
import { deadline } from './deadline.mjs';
import { outsideService, setInstallSettings } from './outsideService.mjs';
import { until } from './pageSeed.mjs';
import { kArtefacts } from './suite.mjs';
import { recordTakenTags, tookRecord } from './takenTags.mjs';

const kTags = [
  { id: 'AI_1', name: '급기온도', type: 'AI', address: '40001', unit: '°C', scale: '1', description: 'AHU-1 supply', value: '23.5', alias: '', mobile_expose: '1', read_expr: 'x/10', priority: '8' },
  { id: 'AI_2', name: '환기온도', type: 'AI', address: '40002', unit: '°C', scale: '1', description: 'AHU-1 return', value: '21', alias: 'RAT', mobile_expose: '0', data_type: 'Float32', range_min: '0', range_max: '50' },
  { id: 'BO_1', name: '급기팬 기동', type: 'BO', address: '00001', description: 'fan', value: '0', alias: '', mobile_expose: '0', on_label: 'ON', off_label: 'OFF' },
];

let backend;
let browser;
let registry;
let proxy;
let systemPassword;

before(async () => {
  backend = await startBackend({ tags: kTags });
  browser = await launchChromium();
  const credentials = readFileSync(path.join(backend.home, '.local/share/com.tavrix.scada/initial-credentials.txt'), 'utf8');
  systemPassword = /default system password: (.*)/.exec(credentials)?.[1];
  assert.ok(systemPassword, 'the first start wrote the system password');
  registry = await outsideService({ 'GET /api/site': () => [200, { id: 'SITE-100' }] });
  proxy = await outsideService({ 'POST /agent/scada-chat': () => [200, { choices: [{ message: { content: 'ok' } }] }] });
  setInstallSettings(backend.home, { site_registry_url: registry.base });
});

after(async () => {
  await fetch(`http://127.0.0.1:${backend?.apiPort}/api/mobile-server/stop`, { method: 'POST' }).catch(() => undefined);
  await browser?.close();
  await registry?.close();
  await proxy?.close();
  await backend?.stop();
});

const loopback = (route, init) => fetch(`http://127.0.0.1:${backend.apiPort}/api${route}`, init).then((r) => r.json());
const tagRow = (id) => JSON.parse(execFileSync('sqlite3', ['-json', '-cmd', `.timeout ${deadline()}`, backend.dbPath, `SELECT * FROM tags WHERE id = '${id}';`], { encoding: 'utf8' }))[0];
// The back end runs its mobile server on a port the kernel picks; its status says which.
let mobilePort;
const mobileGet = (token) =>
  fetch(`http://127.0.0.1:${mobilePort}/api/tags/count`, { headers: token ? { Authorization: `Bearer ${token}` } : {} }).then((r) => r.status);

async function alertText(page) {
  const dialog = page.getByTestId('alert-dialog');
  await dialog.waitFor();
  const text = await dialog.locator('.tv-dialog-message').innerText();
  await dialog.getByRole('button', { name: '확인' }).click();
  await dialog.waitFor({ state: 'detached' });
  return text;
}

async function openMobile(page) {
  await page.getByTestId('mobile-server').click();
  const dialog = page.getByTestId('mobile-server-dialog');
  await dialog.waitFor();
  return dialog;
}

function workbook(rows) {
  const book = utils.book_new();
  utils.book_append_sheet(book, utils.aoa_to_sheet(rows), 'Sheet1');
  return Buffer.from(write(book, { type: 'buffer', bookType: 'xlsx' }));
}

describe('the mobile server settings', () => {
  it('refuses to start without aliases, imports, saves only changes and re-issues the token', async () => {
    const page = await loggedInPage(browser.context, { token: backend.token, mode: 'edit' });
    const starts = [];
    const puts = [];
    page.on('request', (r) => {
      if (r.url().includes('/api/mobile-server/start')) starts.push(r.url());
      if (r.method() === 'PUT' && r.url().includes('/api/tags/')) puts.push(r.url());
    });
    await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
    const dialog = await openMobile(page);
    const box = await dialog.boundingBox();
    assert.deepEqual([Math.round(box.width), Math.round(box.height)], [1260, 780]);

    // AI_1 is exposed without alias and AI_2 has an alias but is off: nothing to serve.
    await dialog.getByRole('button', { name: '서버 시작' }).click();
    assert.equal(await alertText(page), "표준 Alias가 지정된 송출 대상 태그가 하나도 없습니다.\n'태그 송출 관리' 탭에서 송출할 태그에 먼저 표준 Alias를 지정하고 저장해주세요.");
    assert.deepEqual(starts, []);

    // An import row "o" without alias leaves BO_1 unexposed; saving then has nothing to send.
    await dialog.getByRole('button', { name: ' 태그 송출 관리' }).click();
    await dialog.locator('[data-key="BO_1"]').waitFor();
    await dialog.getByTestId('mobile-import-file').setInputFiles({
      name: 'exposure.xlsx',
      mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
      buffer: workbook([
        ['태그 키 (Key)', '표준 Alias', '모바일 송출 (O/X)'],
        ['BO_1', '', 'o'],
      ]),
    });
    assert.match(await alertText(page), /^총 1개의 태그 정보가 엑셀에서 성공적으로 반영되었습니다\./);
    assert.equal(await dialog.getByLabel('BO_1 모바일 송출').isChecked(), false);
    await dialog.getByRole('button', { name: '변경사항 일괄 저장' }).click();
    assert.equal(await alertText(page), '변경된 항목이 없습니다.');
    assert.deepEqual(puts, []);

    // The export: six columns with their widths.
    const [download] = await Promise.all([page.waitForEvent('download'), dialog.getByRole('button', { name: '내보내기' }).click()]);
    assert.equal(download.suggestedFilename(), 'MobileServer_Tags.xlsx');
    const book = read(readFileSync(await download.path()), { cellStyles: true });
    assert.deepEqual(book.SheetNames, ['MobileServerTags']);
    assert.deepEqual(book.Sheets.MobileServerTags['!cols'].map((c) => c.wch), [20, 35, 15, 20, 35, 15]);

    // One change: AI_2 exposed; every other column stays as stored.
    const before = tagRow('AI_2');
    await dialog.locator('[data-key="AI_2"]').click();
    await dialog.getByRole('button', { name: '변경사항 일괄 저장' }).click();
    assert.equal(await alertText(page), '1개 태그의 설정이 일괄 저장되었습니다.');
    assert.equal(puts.length, 1);
    const afterSave = tagRow('AI_2');
    assert.equal(Number(afterSave.mobile_expose), 1);
    // Columns never set (NULL) come back as empty texts, as every save through the tag route stores them.
    const columns = (row) => Object.fromEntries(Object.entries(row).map(([k, v]) => [k, k === 'mobile_expose' ? null : (v ?? '')]));
    assert.deepEqual(columns(afterSave), columns(before));

    // Now a tag with alias is served: the server starts.
    await dialog.getByRole('button', { name: ' 기본 설정' }).click();
    await dialog.getByRole('button', { name: '서버 시작' }).click();
    // Running, or the failure's message.
    const failed = page.getByTestId('alert-dialog');
    await dialog.getByTestId('mobile-state').filter({ hasText: '실행중 (Active)' }).or(failed).first().waitFor();
    if ((await failed.count()) > 0) assert.fail(`the mobile server did not start: ${await failed.innerText()}`);
    assert.equal(starts.length, 1);
    mobilePort = (await loopback('/mobile-server/status')).port;
    assert.ok(mobilePort > 0, `the listening port (${mobilePort})`);
    const oldToken = (await loopback('/mobile-server/token')).token;
    assert.equal(await dialog.getByTestId('mobile-token').innerText(), oldToken.slice(0, 12) + '•'.repeat(Math.min(oldToken.length - 12, 32)));
    await until(async () => (await mobileGet(oldToken)) === 200, 'the mobile server to take the token');
    assert.equal(await mobileGet(''), 401);

    // Re-issue: confirmation, the system password, then the old token is refused.
    await dialog.getByRole('button', { name: '재발급' }).click();
    await page.getByTestId('confirm-dialog').getByRole('button', { name: '확인' }).click();
    const prompt = page.getByTestId('system-password-prompt');
    await prompt.locator('input[type=password]').fill('wrong');
    await prompt.locator('input[type=password]').press('Enter');
    assert.equal(await alertText(page), '비밀번호가 일치하지 않습니다.');
    assert.equal((await loopback('/mobile-server/token')).token, oldToken);
    await dialog.getByRole('button', { name: '재발급' }).click();
    await page.getByTestId('confirm-dialog').getByRole('button', { name: '확인' }).click();
    await prompt.locator('input[type=password]').fill(systemPassword);
    await prompt.locator('input[type=password]').press('Enter');
    assert.equal(await alertText(page), '토큰이 재발급되었습니다.\n새 토큰을 외부 시스템에 반영하세요.');
    const newToken = (await loopback('/mobile-server/token')).token;
    assert.notEqual(newToken, oldToken);
    assert.equal(await mobileGet(oldToken), 401);
    assert.equal(await mobileGet(newToken), 200);
    assert.ok((await dialog.getByTestId('mobile-token').innerText()).startsWith(newToken.slice(0, 12)));

    await page.screenshot({ path: path.join(kArtefacts, 'mobile-server-general.png') });

    // The push topic is a site code of its own, never the token.
    await dialog.getByRole('button', { name: ' 푸시 알림 설정' }).click();
    const topic = await dialog.getByTestId('push-topic').inputValue();
    assert.match(topic, /^site-[0-9a-f]{20}$/);
    assert.equal(await page.evaluate(() => localStorage.getItem('scada_push_topic')), topic);
    await dialog.getByRole('button', { name: ' 태그 송출 관리' }).click();
    await page.screenshot({ path: path.join(kArtefacts, 'mobile-server.png') });

    await dialog.getByRole('button', { name: ' 기본 설정' }).click();
    await dialog.getByRole('button', { name: '서버 중지' }).click();
    await dialog.getByTestId('mobile-state').filter({ hasText: '중단됨 (Inactive)' }).waitFor();
    await page.close();
  });

  it('links the tunnel address through the site registry', async () => {
    const page = await loggedInPage(browser.context, { token: backend.token, mode: 'edit' });
    await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
    const dialog = await openMobile(page);
    const field = dialog.getByLabel('외부 접속용 터널링 주소');
    await dialog.getByRole('button', { name: '저장', exact: true }).click();
    assert.equal(await alertText(page), '터널링 주소를 먼저 입력해주세요.');
    await field.fill('https://site-a.example/x?y=1');
    assert.equal(await page.evaluate(() => localStorage.getItem('scada_tunnelAddress')), 'https://site-a.example/x?y=1');

    await dialog.getByRole('button', { name: '저장', exact: true }).click();
    assert.equal(await alertText(page), '성공적으로 Site ID 가 연동되어 저장되었습니다!');
    assert.equal(await page.evaluate(() => localStorage.getItem('scada_site_id')), 'SITE-100');
    assert.equal(registry.requests.at(-1).url, `/api/site?tunnelUrl=${encodeURIComponent('https://site-a.example/x?y=1')}`);

    registry.routes['GET /api/site'] = () => [404, { error: 'none' }];
    await dialog.getByRole('button', { name: '저장', exact: true }).click();
    assert.equal(await alertText(page), '이 터널링 주소로 등록된 현장이 없습니다.');
    registry.routes['GET /api/site'] = () => [500, { error: 'down' }];
    await dialog.getByRole('button', { name: '저장', exact: true }).click();
    assert.equal(await alertText(page), '중앙 서버 오류가 발생했습니다. (HTTP 500)');
    registry.routes['GET /api/site'] = () => [200, {}];
    await dialog.getByRole('button', { name: '저장', exact: true }).click();
    assert.equal(await alertText(page), '해당 터널링 주소로 등록된 현장을 찾을 수 없습니다.');
    assert.equal(await page.evaluate(() => localStorage.getItem('scada_site_id')), 'SITE-100');
    await page.close();
  });
});

describe('the mobile server monitor', () => {
  it('opens from the status bar in monitoring and times its status polls', async () => {
    const page = await loggedInPage(browser.context, { token: backend.token });
    await page.goto(backend.baseUrl + 'index.html#/monitor/graphic');
    await page.getByTestId('mobile-server').click();
    const monitor = page.getByTestId('mobile-monitor');
    await monitor.waitFor();
    await monitor.getByTestId('monitor-state').filter({ hasText: '서버 중단됨' }).waitFor();
    await until(async () => Number(await monitor.getByTestId('monitor-bars').getAttribute('data-count')) >= 1, 'a timed poll');
    await monitor.getByRole('button', { name: '송신태그' }).click();
    await monitor.getByText('총 ').first().waitFor();
    await monitor.getByRole('button', { name: '닫기' }).click();
    await monitor.waitFor({ state: 'detached' });
    await page.close();
  });
});

describe('the assistant', () => {
  it('sends the seeded tag values, shows answers as text, and reports the daily limit', async () => {
    const page = await loggedInPage(browser.context, { token: backend.token });
    await page.addInitScript((base) => {
      localStorage.setItem('scada_ai_assistant_enabled', 'true');
      localStorage.setItem('scada_ai_proxy_base_url', base);
      if (!sessionStorage.getItem('seeded-usage')) {
        sessionStorage.setItem('seeded-usage', '1');
        localStorage.setItem('scada_ai_daily_usage', JSON.stringify({ date: '2000-01-01', count: 7 }));
      }
    }, proxy.base);
    await recordTakenTags(page);
    await page.goto(backend.baseUrl + 'index.html#/monitor/graphic');
    await page.getByTestId('status-bar').waitFor();
    // The poller has the seeded values before the question goes out.
    await tookRecord(page, 'AI_1');

    await page.getByTestId('assistant-button').click();
    const chat = page.getByTestId('assistant-chat');
    await chat.waitFor();
    assert.equal(await chat.getByTestId('assistant-usage').innerText(), '오늘 질문 횟수: 0회');

    const markup = '<b>굵게</b><img src=x onerror="window.__pwned=1">';
    proxy.routes['POST /agent/scada-chat'] = () => [200, { choices: [{ message: { content: markup } }], limit: 20, remaining: 19 }];
    const input = chat.getByLabel('무엇이든 물어보세요...');
    await input.fill('냉동기 상태는?');
    await input.press('Enter');
    const answer = chat.locator('[data-role="assistant"] .tv-ai-text').last();
    await until(async () => (await answer.innerText()) === markup, 'the answer as text');
    assert.equal(await chat.locator('.tv-ai-text b, .tv-ai-text img').count(), 0);
    assert.equal(await page.evaluate(() => window.__pwned), undefined);
    assert.equal(await chat.getByTestId('assistant-usage').innerText(), '오늘 남은 질문: 19/20');
    const usage = JSON.parse(await page.evaluate(() => localStorage.getItem('scada_ai_daily_usage')));
    assert.deepEqual(usage, { date: new Date().toISOString().slice(0, 10), count: 1 });

    const sent = JSON.parse(proxy.requests.at(-1).body).messages;
    assert.equal(sent[0].role, 'system');
    assert.match(sent[0].content, /급기온도\(AI_1\): 23\.5/);
    assert.match(sent[0].content, /환기온도\(AI_2\): 21/);
    assert.match(sent[0].content, /현장명\(프로젝트명\): default_project/);
    assert.deepEqual(sent.at(-1), { role: 'user', content: '냉동기 상태는?' });
    // The greeting is the only earlier message.
    assert.equal(sent.length, 3);

    proxy.routes['POST /agent/scada-chat'] = () => [429, {}];
    await input.fill('또 질문');
    await input.press('Enter');
    await chat.locator('[data-role="system"]').filter({ hasText: '[오류 발생] 하루 질문 한도를 초과했습니다.' }).waitFor();
    await page.getByText('AI 응답을 받아오는데 실패했습니다.').first().waitFor();
    await page.screenshot({ path: path.join(kArtefacts, 'assistant-chat.png') });
    await page.close();
  });
});

describe('the maintenance log', () => {
  it('counts the days, ticks, signs and resets keeping the start date', async () => {
    const page = await loggedInPage(browser.context, { token: backend.token });
    await page.addInitScript(() => {
      localStorage.setItem('scada_maintenance_widget_enabled', 'true');
      if (!sessionStorage.getItem('seeded-start')) {
        sessionStorage.setItem('seeded-start', '1');
        localStorage.setItem('scada_maintenance_start_date', '2999-01-01');
      }
    });
    await page.goto(backend.baseUrl + 'index.html#/monitor/graphic');
    await page.getByTestId('maintenance-button').click();
    const panel = page.getByTestId('maintenance-log');
    assert.equal(await panel.getByTestId('maintenance-days').innerText(), '0일 째 무사고 운전');
    assert.equal(await panel.getByRole('button', { name: '일일 점검 완료 서명' }).isDisabled(), true);
    await panel.getByText('냉동기 및 냉각수 루프 운전 압력 점검').click();
    await panel.getByText('소방 펌프 누수 여부 및 감시 제어반 확인').click();
    assert.equal(await panel.getByTestId('maintenance-percent').innerText(), '40% 완료');
    await panel.getByRole('button', { name: '일일 점검 완료 서명' }).click();
    await panel.getByLabel('서명자 성명 입력').fill('김관리');
    await panel.getByRole('button', { name: '서명', exact: true }).click();
    await panel.getByTestId('maintenance-signed').filter({ hasText: '김관리 님 서명 완료' }).waitFor();
    await panel.getByText('수배전반 전압 및 전류 정상 확인 (Volt/Ampere)').click();
    await page.getByText('이미 점검 완료 서명을 마쳤습니다. 수정하려면 초기화해 주세요.').waitFor();
    assert.equal(await panel.getByTestId('maintenance-percent').innerText(), '40% 완료');

    await panel.getByRole('button', { name: '로그 초기화' }).click();
    await page.getByTestId('confirm-dialog').getByRole('button', { name: '확인' }).click();
    await page.getByText('일일 점검 일지와 서명이 초기화되었습니다.').waitFor();
    const stored = await page.evaluate(() => ['scada_maintenance_start_date', 'scada_maintenance_checked_items', 'scada_maintenance_signature', 'scada_maintenance_signature_date'].map((k) => localStorage.getItem(k)));
    assert.deepEqual(stored, ['2999-01-01', null, null, null]);
    assert.equal(await panel.getByTestId('maintenance-percent').innerText(), '0% 완료');
    await page.close();
  });
});
