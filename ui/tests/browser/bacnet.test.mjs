// BACnet discovery in Chromium against the real application and the npm BACnet device: the
// Who-Is explorer of the communication settings, the tag manager's device views and the object
// download. The Who-Is is a broadcast, so the whole file runs in a network namespace of its own
// (only a loopback), where the application, Chromium and the device meet.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { isDeepStrictEqual } from 'node:util';
import { after, before, describe, it } from 'node:test';

import { until } from './pageSeed.mjs';
import { kArtefacts } from './suite.mjs';

const kInside = 'TAVRIX_BACNET_NAMESPACE';
const kDevice = path.resolve(import.meta.dirname, '../../../tests/peers/bacnet/device.js');

if (process.env[kInside] !== '1') {
  // The outer run: this file again, inside a new network namespace with its loopback up and a
  // route for the limited broadcast over it.
  it('runs the BACnet cases inside a network namespace of its own', async () => {
    const env = { ...process.env, [kInside]: '1' };
    delete env.NODE_TEST_CONTEXT;
    const script = 'ip link set lo up && ip route add 255.255.255.255/32 dev lo src 127.0.0.1 && exec "$0" --test --test-reporter=spec "$1"';
    const flags = process.getuid?.() === 0 ? ['-n'] : ['-r', '-n'];
    const child = spawn('unshare', [...flags, 'sh', '-c', script, process.execPath, fileURLToPath(import.meta.url)], { env, stdio: ['ignore', 'inherit', 'inherit'] });
    const code = await new Promise((resolve) => child.on('exit', (c, signal) => resolve(c ?? signal)));
    assert.equal(code, 0, 'the BACnet cases failed inside their namespace (or the namespace could not be made)');
  });
} else {
  const { startBackend } = await import('./backend.mjs');
  const { launchChromium, loggedInPage } = await import('./chromium.mjs');

  // Within the Who-Is range of the explorer's defaults (1000-1030).
  const kDeviceId = 1010;
  // The device's library ignores requests from 127.0.0.1 on the BACnet port, so the adapter binds
  // another loopback address (its "서버 IP (Local PC IP)").
  const kAdapter = { ip: '127.0.0.2', port: '47808', localIp: '127.0.0.3' };
  const kEndpoint = { ip: '127.0.0.2', port: '47808', deviceId: String(kDeviceId), networkNumber: '0', macAddress: '', isEndpoint: true };

  let backend;
  let browser;
  let device;
  let slow;

  const kDeviceSettings = {
    address: '127.0.0.2',
    port: 47808,
    deviceId: kDeviceId,
    objects: [
      { type: 0, instance: 1, value: 21.5 },
      { type: 3, instance: 2, value: 1, kind: 'enum' },
    ],
  };
  // A device whose objects never answer: its scan waits out each read's time-out, a few rounds
  // of them, so that it can be cancelled while it runs.
  const kSlowId = 1011;
  const kSlowSettings = {
    address: '127.0.0.4',
    port: 47808,
    deviceId: kSlowId,
    objects: Array.from({ length: 200 }, (_, i) => ({ type: 0, instance: i + 1, value: 1, reply: 'silent' })),
  };
  const kSlowEndpoint = { ip: '127.0.0.4', port: '47808', deviceId: String(kSlowId), networkNumber: '0', macAddress: '', isEndpoint: true };

  function startDevice(settings) {
    const child = spawn('node', [kDevice, JSON.stringify(settings)], { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    return new Promise((resolve, reject) => {
      const onData = (chunk) => {
        out += chunk;
        if (out.includes('LISTENING ')) resolve({ stop: () => child.kill('SIGTERM') });
      };
      child.stdout.on('data', onData);
      child.stderr.on('data', onData);
      child.on('exit', (code) => reject(new Error(`BACnet device ended (${code}):\n${out}`)));
    });
  }

  const api = async (method, route, body) => {
    const reply = await fetch(`http://127.0.0.1:${backend.apiPort}/api${route}`, {
      method,
      headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    return reply.json();
  };
  const storedConfigs = async () => (await api('GET', '/configs')).data;
  const storedTags = async () => {
    const flat = {};
    for (const records of Object.values(await api('GET', '/tags?all=true'))) for (const [id, record] of Object.entries(records)) flat[id] = record;
    return flat;
  };
  before(async () => {
    backend = await startBackend();
    device = await startDevice(kDeviceSettings);
    slow = await startDevice(kSlowSettings);
    assert.equal((await api('POST', '/configs', { ui_commType: 'bacnet_ip', commType: 'bacnet_ip', bacnetIpConfig: [kAdapter] })).status, 'success');
    browser = await launchChromium();
    mkdirSync(kArtefacts, { recursive: true });
  });

  after(async () => {
    await browser?.close();
    device?.stop();
    slow?.stop();
    await backend?.stop();
  });

  async function framePage() {
    const page = await loggedInPage(browser.context, { token: backend.token, mode: 'edit' });
    await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
    await page.locator('.tv-app[data-mode="edit"]').waitFor();
    return page;
  }
  async function openTool(page, label, testId) {
    await page.locator('.tv-menu-title', { hasText: '도구(T)' }).click();
    await page.locator('.tv-menu-item', { hasText: label }).click();
    const dialog = page.getByTestId(testId);
    await dialog.waitFor();
    return dialog;
  }
  async function acceptAlert(page, text) {
    const alert = page.getByTestId('alert-dialog');
    await alert.getByText(text, { exact: true }).waitFor();
    await alert.getByRole('button', { name: '확인' }).click();
    await alert.waitFor({ state: 'detached' });
  }

  describe('BACnet explorer of the communication settings', () => {
    it('finds the device, registers it once, and keeps it when the dialog closes unsaved', async () => {
      const page = await framePage();
      const dialog = await openTool(page, '통신 설정(C)...', 'comm-settings-dialog');
      await dialog.getByTestId('comm-bacnet-page').waitFor();
      await dialog.getByRole('button', { name: '탐색기 열기' }).click();
      const explorer = page.getByTestId('bacnet-explorer');
      await explorer.getByText('검색된 디바이스가 없습니다.').waitFor();
      assert.equal(await explorer.locator('input[name="low"]').inputValue(), '1000');
      assert.equal(await explorer.locator('input[name="high"]').inputValue(), '1030');
      await explorer.locator('input[name="high"]').fill('1020');
      await explorer.getByRole('button', { name: '네트워크 탐색 (Who-Is)' }).click();
      await explorer.getByRole('button', { name: '탐색 중지 (Stop)' }).waitFor();
      const row = explorer.getByTestId('bacnet-device-row');
      await row.filter({ hasText: String(kDeviceId) }).waitFor();
      // The scan runs its ten seconds; the status ends it and the explorer says so.
      await page.locator('.tv-toast-message', { hasText: '탐색 완료! 총 1개의 디바이스가 발견되었습니다.' }).waitFor();
      await explorer.getByRole('button', { name: '네트워크 탐색 (Who-Is)' }).waitFor();
      assert.deepEqual(await row.locator('td').allTextContents(), ['', String(kDeviceId), '0', '']);
      await row.click();
      await explorer.getByText('1개 디바이스 선택됨').waitFor();
      await page.screenshot({ path: path.join(kArtefacts, 'bacnet-explorer.png') });

      await explorer.getByRole('button', { name: '선택 디바이스 등록' }).click();
      await acceptAlert(page, '선택된 1개의 DDC 디바이스가 등록되었습니다.');
      await explorer.waitFor({ state: 'detached' });
      let stored;
      await until(async () => isDeepStrictEqual((stored = (await storedConfigs()).bacnetIpConfig), [kAdapter, kEndpoint]), () => `the registered device in bacnetIpConfig: ${JSON.stringify(stored)}`);

      // Again: the inputs were kept, the list was not; the same device is refused.
      await dialog.getByRole('button', { name: '탐색기 열기' }).click();
      await explorer.getByText('검색된 디바이스가 없습니다.').waitFor();
      assert.equal(await explorer.locator('input[name="high"]').inputValue(), '1020');
      await explorer.locator('input[name="low"]').press('Enter');
      await row.filter({ hasText: String(kDeviceId) }).waitFor();
      await row.click();
      await explorer.getByRole('button', { name: '선택 디바이스 등록' }).click();
      await acceptAlert(page, '이미 등록되었습니다.');
      await explorer.getByRole('button', { name: '탐색 중지 (Stop)' }).click();
      await page.locator('.tv-toast-message', { hasText: '탐색 중지됨' }).waitFor();
      await page.keyboard.press('Escape');
      await explorer.waitFor({ state: 'detached' });
      assert.equal(await dialog.count(), 1);

      // An unsaved change, then closing without saving restores the opening copy, which holds
      // the device; the next save keeps it.
      await dialog.locator('[data-page="tcp"]').click();
      await dialog.getByTestId('comm-enable').getByRole('switch').click();
      await dialog.getByRole('button', { name: '취소', exact: true }).click();
      await page.getByTestId('confirm-dialog').getByRole('button', { name: '닫기 (저장 안 함)' }).click();
      await dialog.waitFor({ state: 'detached' });
      await openTool(page, '통신 설정(C)...', 'comm-settings-dialog');
      await dialog.getByRole('button', { name: '확인', exact: true }).click();
      await dialog.waitFor({ state: 'detached' });
      await page.locator('.tv-toast-message', { hasText: '설정이 저장되었습니다.' }).waitFor();
      assert.deepEqual((await storedConfigs()).bacnetIpConfig, [kAdapter, kEndpoint]);
      await page.close();
    });
  });

  describe('BACnet devices in the tag manager', () => {
    it('downloads the objects, registers them as the device tags, and deleting the card keeps the adapter', async () => {
      assert.deepEqual((await storedConfigs()).bacnetIpConfig, [kAdapter, kEndpoint]);
      const page = await framePage();
      const manager = await openTool(page, '태그 관리(T)...', 'tag-manager');
      await manager.locator('[data-node="devices"]').click();
      const card = manager.getByTestId('bacnet-device-card');
      assert.deepEqual((await card.innerText()).split('\n').map((l) => l.trim()).filter(Boolean), [`Device ${kDeviceId}`, 'IP: 127.0.0.2', 'Port: 47808', 'Network: 0']);
      await card.click();
      const view = manager.getByTestId('bacnet-device-view');
      await view.getByText('디바이스 포인트 스캔').waitFor();

      await view.getByRole('button', { name: '포인트 스캔' }).click();
      const download = page.getByTestId('bacnet-download');
      await download.getByText(/Download completed\. Total: 2 points\./).waitFor();
      await view.getByRole('button', { name: '스캔 취소' }).waitFor();
      const lines = (await download.getByTestId('bacnet-download-log').textContent()).split('\n');
      for (const line of lines) assert.match(line, /^\[\d\d:\d\d:\d\d\] /);
      assert.deepEqual(
        lines.map((l) => l.slice(11)),
        [
          'Connecting to device...',
          `Scanning device ${kDeviceId} at 127.0.0.2...`,
          'Reading object list from device...',
          'Found 2 I/O points.',
          'Download success: AI AI:1, value=21.5',
          'Download success: BI BI:2, value=1',
          'Download completed. Total: 2 points.',
        ],
      );
      await page.screenshot({ path: path.join(kArtefacts, 'bacnet-download-log.png') });
      await download.getByRole('button', { name: '완료' }).click();
      await download.waitFor({ state: 'detached' });
      const points = view.getByTestId('bacnet-point-row');
      assert.equal(await points.count(), 2);
      // The manager's next two looks at the list (the version of the list, and the list itself
      // when that moved) leave the scanned points in place.
      const looked = (r) => r.url().includes('/api/tag-list/version') || r.url().includes('/api/tags?all=true');
      await page.waitForResponse(looked);
      await page.waitForResponse(looked);
      assert.equal(await points.count(), 2);

      await view.getByRole('button', { name: '전체 선택' }).click();
      await view.getByRole('button', { name: '2개 등록' }).click();
      await page.locator('.tv-toast-message', { hasText: '2개 태그가 등록되었습니다.' }).waitFor();
      const tags = await storedTags();
      for (const [key, type, address] of [
        [`${kDeviceId}_AI_1`, 'AI', 'AI:1'],
        [`${kDeviceId}_BI_2`, 'BI', 'BI:2'],
      ]) {
        assert.equal(tags[key]?.comm_port, `bacnet:${kDeviceId}`, key);
        assert.equal(tags[key].type, type);
        assert.equal(tags[key].address, address);
      }
      await view.getByTestId('bacnet-tags-panel').locator(`[data-key="${kDeviceId}_AI_1"]`).waitFor();
      assert.equal(await points.count(), 2);
      await page.screenshot({ path: path.join(kArtefacts, 'bacnet-device-view.png') });

      await manager.locator('[data-node="devices"]').click();
      await card.getByRole('button', { name: '디바이스 삭제' }).click();
      const ask = page.getByTestId('confirm-dialog');
      await ask.getByText(`정말로 타겟: ${kDeviceId} 장치(또는 어댑터)를 삭제하시겠습니까?`).waitFor();
      await ask.getByRole('button', { name: '확인' }).click();
      await page.locator('.tv-toast-message', { hasText: '카테고리 삭제가 완료되었습니다.' }).waitFor();
      await manager.getByText('등록된 디바이스가 없습니다').waitFor();
      await manager.getByText('등록된 디바이스 없음').waitFor();
      assert.deepEqual((await storedConfigs()).bacnetIpConfig, [kAdapter]);
      await page.close();
    });
  });

  describe('the tag manager copy of the explorer and a cancelled download', () => {
    it('registers through the main window without toasts, and a cancelled or closed scan hands over nothing', async () => {
      assert.equal((await api('POST', '/configs', { bacnetIpConfig: [kAdapter, kSlowEndpoint] })).status, 'success');
      const page = await framePage();
      const manager = await openTool(page, '태그 관리(T)...', 'tag-manager');
      await manager.locator('[data-node="devices"]').click();
      await manager.getByRole('button', { name: 'BACnet 네트워크 디바이스 탐색 (Who-Is)' }).click();
      const explorer = page.getByTestId('bacnet-explorer');
      await explorer.getByText('우측의 네트워크 탐색 버튼을 눌러 탐색을 시작하세요.').waitFor();
      await explorer.getByRole('button', { name: '네트워크 탐색 (Who-Is)' }).click();
      const row = explorer.getByTestId('bacnet-device-row').filter({ hasText: String(kDeviceId) });
      await row.waitFor();
      await explorer.getByRole('button', { name: '네트워크 탐색 (Who-Is)' }).waitFor();
      // The device at another address answers no broadcast; this copy reports nothing by toast.
      assert.equal(await explorer.getByTestId('bacnet-device-row').count(), 1);
      assert.equal(await page.locator('.tv-toast-message', { hasText: '탐색' }).count(), 0);
      await row.click();
      await explorer.getByRole('button', { name: '선택 디바이스 등록' }).click();
      await acceptAlert(page, '선택된 1개의 DDC 디바이스가 등록되었습니다.');
      await manager.locator(`[data-node="device_${kDeviceId}"]`).waitFor();
      await until(async () => isDeepStrictEqual((await storedConfigs()).bacnetIpConfig, [kAdapter, kSlowEndpoint, kEndpoint]), 'the device registered by the main window');
      // Escape closes the explorer, never the manager.
      await page.keyboard.press('Escape');
      await explorer.waitFor({ state: 'detached' });
      assert.equal(await manager.count(), 1);

      await manager.locator(`[data-node="device_${kSlowId}"]`).click();
      const view = manager.getByTestId('bacnet-device-view');
      await view.getByRole('button', { name: '포인트 스캔' }).click();
      const download = page.getByTestId('bacnet-download');
      const log = download.getByTestId('bacnet-download-log');
      await log.getByText(`Scanning device ${kSlowId} at 127.0.0.4...`).waitFor();
      await download.getByRole('button', { name: '취소' }).click();
      await log.getByText('Scan canceled.').waitFor();
      await download.getByRole('button', { name: '시작' }).click();
      await download.getByRole('button', { name: '취소' }).waitFor();
      await page.keyboard.press('Escape');
      await download.waitFor({ state: 'detached' });
      // Neither scan reached the view, and no alert about missing points came.
      await view.getByText('디바이스 포인트 스캔').waitFor();
      assert.equal(await page.getByTestId('alert-dialog').count(), 0);
      assert.equal(await view.getByRole('button', { name: '포인트 스캔' }).count(), 1);
      await page.close();
    });
  });
}
