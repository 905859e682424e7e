// The communication dialog in Chromium against the real back end and two pymodbus TCP slaves.
import assert from 'node:assert/strict';
import { mkdirSync, rmSync } from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { startBackend, staticServer } from './backend.mjs';
import { launchChromium } from './chromium.mjs';
import { buildHarness } from './harness/build.mjs';
import { startSlave } from './modbusSlave.mjs';
import { until } from './pageSeed.mjs';
import { kArtefacts } from './suite.mjs';

// A loopback port nobody listens on: taken from the kernel, then released.
function closedPort() {
  return new Promise((resolve) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

let backend;
let browser;
let served;
let out;
const slaves = [];
let records;

const api = async (method, route, body) => {
  const reply = await fetch(`http://127.0.0.1:${backend.apiPort}/api${route}`, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return reply.json();
};

const storedConfigs = async () => (await api('GET', '/configs')).data;

before(async () => {
  backend = await startBackend();
  slaves.push(await startSlave(), await startSlave());
  const closed = await closedPort();
  records = [slaves[0].port, closed, slaves[1].port].map((port) => ({ ip: '127.0.0.1', port: String(port), slaveId: '1', interval: '2000' }));
  out = await buildHarness('comm', { root: 'comm' });
  served = await staticServer(out, backend.apiPort);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  served?.server.close();
  for (const s of slaves) s.stop();
  await backend?.stop();
  if (out) rmSync(out, { recursive: true, force: true });
});

// The page with the state stored as given, every toast recorded with the time it appeared.
async function openPage(configs, lang = 'ko') {
  assert.equal((await api('POST', '/configs', configs)).status, 'success');
  const page = await browser.context.newPage();
  await page.addInitScript((l) => localStorage.setItem('scada_language', l), lang);
  await page.addInitScript(() => {
    window.__toasts = [];
    new MutationObserver((changes) => {
      for (const change of changes)
        for (const node of change.addedNodes)
          if (node instanceof HTMLElement && node.matches('[data-testid="toast"]'))
            window.__toasts.push({ text: node.querySelector('.tv-toast-message')?.textContent ?? '' });
    }).observe(document, { childList: true, subtree: true });
    // When each toast was asked for: a toast's drawing may come a moment later, by a varying lag.
    window.__toastCalls = [];
    window.addEventListener('show-toast', (e) => window.__toastCalls.push({ text: e.detail.message, at: performance.now() }));
  });
  await page.goto(`http://127.0.0.1:${served.port}/index.html`);
  await page.locator('#loaded', { hasText: 'true' }).waitFor();
  return page;
}

const stateOf = async (page) => JSON.parse(await page.textContent('#state'));

describe('communication settings', () => {
  it('tests three TCP records in order with pauses between them and one summary', async () => {
    const page = await openPage({ ui_commType: 'tcp', commType: null, tcpConfig: records });
    await page.click('#open');
    const dialog = page.getByTestId('comm-settings-dialog');
    await dialog.getByTestId('comm-tcp-page').waitFor();
    assert.equal(await dialog.getByTestId('comm-card').count(), 3);
    mkdirSync(kArtefacts, { recursive: true });
    await page.screenshot({ path: path.join(kArtefacts, 'comm-tcp-page.png') });

    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    await page.click('#test-all');
    await page.locator('.tv-toast-message', { hasText: '⚠️' }).waitFor();
    const toasts = await page.evaluate(() => window.__toasts);
    const texts = toasts.map((t) => t.text);
    const [a, b, c] = records.map((r, i) => `[#${i + 1} 127.0.0.1]`);
    assert.deepEqual(texts.slice(0, 4), ['총 3개 장치의 연결 테스트를 순차적으로 시작합니다...', `${a} 연결 시도 중...`, `${a} 연결 테스트 성공`, `${b} 연결 시도 중...`]);
    // The cause once, in Korean: no second "연결 실패:", no English socket text.
    assert.equal(texts[4], `${b} 연결 실패: 장치가 연결을 거부했습니다 (해당 IP/포트에서 응답하는 장치가 없음). 장치 전원과 포트 번호를 확인하세요.`);
    assert.deepEqual(texts.slice(5), [`${c} 연결 시도 중...`, `${c} 연결 테스트 성공`, '⚠️ 총 3개 중 2개 성공, 1개 실패']);
    // The pauses sit between one record's result and the next record's attempt.
    const calls = await page.evaluate(() => window.__toastCalls);
    assert.deepEqual(calls.map((t) => t.text), texts);
    const at = (i) => calls[i].at;
    const pauses = [at(3) - at(2), at(5) - at(4)];
    for (const p of pauses) assert.ok(p >= 590, `pause of ${p} ms`);
    assert.ok(pauses[0] + pauses[1] >= 1190, `pauses ${pauses}`);
    // Testing stores nothing and enables nothing.
    assert.equal((await storedConfigs()).commType, null);
    await page.close();
  });

  it('cancel after only switching the protocol on asks, and closing without saving restores it', async () => {
    const page = await openPage({ ui_commType: 'tcp', commType: null, tcpConfig: records });
    await page.click('#open');
    const dialog = page.getByTestId('comm-settings-dialog');
    await dialog.getByTestId('comm-enable').getByRole('switch').click();
    assert.equal((await stateOf(page)).commType, 'tcp');
    assert.equal((await stateOf(page)).tcpConfig.length, 3);

    await dialog.getByRole('button', { name: '취소', exact: true }).click();
    const ask = page.getByTestId('confirm-dialog');
    assert.equal(await ask.locator('.tv-dialog-title').textContent(), '저장하지 않고 닫으시겠습니까?');
    await ask.getByRole('button', { name: '취소 (돌아가기)' }).click();
    assert.equal(await dialog.count(), 1);
    assert.equal((await stateOf(page)).commType, 'tcp');

    await dialog.getByRole('button', { name: '취소', exact: true }).click();
    await ask.getByRole('button', { name: '닫기 (저장 안 함)' }).click();
    await dialog.waitFor({ state: 'detached' });
    const state = await stateOf(page);
    assert.equal(state.commType, null);
    assert.equal(state.ui_commType, 'tcp');
    assert.deepEqual(state.tcpConfig, records);
    assert.equal((await storedConfigs()).commType, null);
    await page.close();
  });

  it('looking at another page loses nothing: the dialog closes without asking and the page is put back', async () => {
    const page = await openPage({ ui_commType: 'tcp', commType: null, tcpConfig: records });
    await page.click('#open');
    const dialog = page.getByTestId('comm-settings-dialog');
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });

    for (const close of [() => page.keyboard.press('Escape'), () => dialog.getByRole('button', { name: '취소', exact: true }).click()]) {
      await page.click('#open');
      await dialog.locator('[data-page="rtu"]').click();
      await dialog.getByTestId('comm-rtu-page').waitFor();
      await close();
      await dialog.waitFor({ state: 'detached' });
      assert.equal(await page.getByTestId('confirm-dialog').count(), 0);
      assert.equal((await stateOf(page)).ui_commType, 'tcp');
    }
    await page.close();
  });

  it('confirm refuses duplicate addresses, then saves the lists as lists', async () => {
    const dup = [records[0], { ...records[2], ip: ' 127.0.0.1 ', port: records[0].port }];
    const page = await openPage({ ui_commType: 'tcp', commType: 'tcp', tcpConfig: dup });
    await page.click('#open');
    const dialog = page.getByTestId('comm-settings-dialog');
    await dialog.getByRole('button', { name: '확인', exact: true }).click();
    const alert = page.getByTestId('alert-dialog');
    await alert.getByText('중복된 IP 주소가 있습니다. 각 장치의 IP 주소는 고유해야 합니다.').waitFor();
    await alert.getByRole('button', { name: '확인' }).click();
    assert.deepEqual((await storedConfigs()).tcpConfig, dup);

    await dialog.locator('input[name="ip"]').nth(1).fill('127.0.0.2');
    await dialog.getByRole('button', { name: '확인', exact: true }).click();
    await dialog.waitFor({ state: 'detached' });
    await page.locator('.tv-toast-message', { hasText: '설정이 저장되었습니다.' }).waitFor();
    const stored = await storedConfigs();
    assert.deepEqual(stored.tcpConfig, [dup[0], { ...dup[1], ip: '127.0.0.2' }]);
    assert.equal(stored.commType, 'tcp');
    const recent = await page.evaluate(() => JSON.parse(localStorage.getItem('scada_recent_ips')));
    assert.deepEqual(recent, ['127.0.0.1', '127.0.0.2']);
    // Nothing left enabled for the tests after this one.
    assert.equal((await api('POST', '/configs', { commType: null })).status, 'success');
    await page.close();
  });
});

// Last: the language is kept in the origin's storage.
describe('communication settings in English', () => {
  it('a refused connection says its cause in English, once', async () => {
    const page = await openPage({ ui_commType: 'tcp', commType: null, tcpConfig: [records[1]] }, 'en');
    await page.click('#test-all');
    // As recorded when it appeared (a toast goes after a few seconds).
    const failed = await until(
      () => page.evaluate(() => window.__toastCalls.find((t) => t.text.includes('connection failed'))?.text),
      'the failure toast',
    );
    assert.equal(failed, 'connection failed: The device refused the connection (nothing answers at that IP/port). Check the device power and the port number.');
    await page.evaluate(() => localStorage.setItem('scada_language', 'ko'));
    await page.close();
  });
});
