// The system settings dialog and unattended operation in Chromium against the real application:
// every tab as a user works it, what the back end stores, the idle page rotation and the
// scheduled silent reload, with the page's clock driven by the test.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { startBackend } from './backend.mjs';
import { launchChromium, loggedInPage } from './chromium.mjs';
import { until } from './pageSeed.mjs';
import { kArtefacts } from './suite.mjs';

const kPages = [
  { id: 'p1', name: 'Boiler', components: [] },
  { id: 'c1', name: 'Boiler detail', parentId: 'p1', components: [] },
  { id: 'p2', name: 'Chiller', components: [] },
  { id: 'p3', name: 'Tower', components: [] },
];

let backend;
let browser;

before(async () => {
  backend = await startBackend();
  writeFileSync(path.join(backend.home, 'pages.spg'), JSON.stringify(kPages));
  writeFileSync(path.join(backend.home, 'state.sst'), JSON.stringify({ activePageId: 'p1' }));
  browser = await launchChromium();
  mkdirSync(kArtefacts, { recursive: true });
});

after(async () => {
  await browser?.close();
  await backend?.stop();
});

const configs = async () => (await (await fetch(`http://127.0.0.1:${backend.apiPort}/api/configs`)).json()).data;

// A window whose local settings are given before its scripts run, and cleared when it closes.
async function openWindow({ local = {}, route = '#/monitor/graphic', mode = 'monitoring' } = {}) {
  const page = await loggedInPage(browser.context, { token: backend.token, mode });
  await page.addInitScript((entries) => {
    if (sessionStorage.getItem('seeded-settings')) return;
    sessionStorage.setItem('seeded-settings', '1');
    for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
  }, local);
  await page.clock.install();
  await page.goto(backend.baseUrl + 'index.html' + route);
  await page.locator('.tv-app[data-mode]').waitFor();
  return page;
}

async function closeWindow(page) {
  await page.evaluate(() => {
    for (const key of Object.keys(localStorage)) if (key !== 'tavrix_last_seen_release_notes') localStorage.removeItem(key);
  });
  await page.close();
}

async function openDialog(page) {
  await page.locator('.tv-menu-title', { hasText: '시스템(S)' }).click();
  await page.locator('.tv-menu-items .tv-menu-item', { hasText: '시스템 설정(S)...' }).click();
  const dialog = page.getByTestId('system-settings');
  await dialog.waitFor();
  return dialog;
}

const toastWith = (page, text) => page.getByTestId('toast').filter({ hasText: text });

describe('system settings dialog', () => {
  it('opens centred at 600 pixels, moves by its header, comes back centred; Escape and a click outside close it', async () => {
    const page = await openWindow();
    await page.locator('.tv-page-area[data-active-page="p1"]').waitFor();
    let dialog = await openDialog(page);
    const first = await dialog.boundingBox();
    assert.equal(first.width, 600);
    assert.ok(Math.abs(first.x + first.width / 2 - 640) <= 1, `centre x ${first.x + first.width / 2}`);
    assert.ok(first.height <= 800 * 0.9 + 1, `height ${first.height}`);
    const header = await page.getByTestId('system-settings-header').boundingBox();
    await page.mouse.move(header.x + 40, header.y + header.height / 2);
    await page.mouse.down();
    await page.mouse.move(header.x + 140, header.y + header.height / 2 + 50, { steps: 4 });
    await page.mouse.up();
    const moved = await dialog.boundingBox();
    assert.deepEqual([Math.round(moved.x - first.x), Math.round(moved.y - first.y)], [100, 50]);
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    dialog = await openDialog(page);
    assert.deepEqual(await dialog.boundingBox(), first);
    await page.mouse.click(20, 780);
    await dialog.waitFor({ state: 'detached' });
    await closeWindow(page);
  });

  it('operation tab: operation mode stored with a 3-hour refresh, fields held to their ranges, targets and module toasts; screenshot kept', async () => {
    const page = await openWindow();
    const dialog = await openDialog(page);
    assert.deepEqual(await dialog.getByRole('tab').allTextContents(), ['⚙️ 운영 설정', '🎨 캔버스 설정', '🌙 테마 & UI']);
    await dialog.getByRole('switch', { name: '상업 운영 전환 (시운전 완료)' }).click();
    await dialog.getByText('✅ 무인 감시모드에서 3시간 주기로 브라우저 렌더링 엔진을 최적화합니다.').waitFor();
    assert.equal(await page.evaluate(() => localStorage.getItem('scada_auto_refresh_hours')), '3');
    await until(async () => (await configs()).isOperationMode === true, 'the stored operation mode');

    const hours = dialog.getByRole('spinbutton', { name: '최적화 실행 주기 설정' });
    for (const [typed, shown] of [['0', '1'], ['30', '24'], ['6', '6']]) {
      await hours.fill(typed);
      assert.equal(await hours.inputValue(), shown, typed);
    }
    await hours.fill('');
    await hours.blur();
    assert.equal(await hours.inputValue(), '3');
    await page.screenshot({ path: path.join(kArtefacts, 'system-settings-operation-mode.png') });

    await dialog.getByRole('switch', { name: '자동 화면 전환 켜기' }).click();
    const idle = dialog.getByRole('spinbutton', { name: '유휴 감지 시간 (분)' });
    const interval = dialog.getByRole('spinbutton', { name: '전환 간격 (초)' });
    assert.deepEqual([await idle.inputValue(), await interval.inputValue()], ['10', '60']);
    await idle.fill('0');
    await interval.fill('2');
    assert.deepEqual([await idle.inputValue(), await interval.inputValue()], ['1', '5']);
    const targets = dialog.locator('.tv-sys-target');
    assert.deepEqual(await targets.allTextContents(), ['Boiler', 'Boiler detail', 'Chiller', 'Tower']);
    await targets.filter({ hasText: 'Tower' }).locator('input').check();
    await targets.filter({ hasText: /^Boiler$/ }).locator('input').check();
    assert.equal(await page.evaluate(() => localStorage.getItem('scada_auto_rotate_targets')), '["p3","p1"]');

    const bems = dialog.getByRole('switch', { name: 'BEMS 에너지 분석 모듈' });
    await bems.click();
    await toastWith(page, 'BEMS 모듈 활성화').filter({ hasText: "좌측 사이드바 하단에 'BEMS 분석 대시보드' 메뉴가 추가되었습니다." }).waitFor();
    await page.screenshot({ path: path.join(kArtefacts, 'system-settings-operation.png') });
    await bems.click();
    await toastWith(page, 'BEMS 모듈 비활성화').waitFor();
    assert.equal(await page.evaluate(() => localStorage.getItem('scada_bems_enabled')), 'false');

    // The project-wide values follow every change; the targets were the last.
    let stored;
    await until(async () => {
      stored = await configs();
      return JSON.stringify(stored.autoRotateTargetPages) === '["p3","p1"]';
    }, () => `the stored targets (${JSON.stringify(stored)})`);
    assert.deepEqual(
      [stored.autoRefreshHours, stored.isAutoRotateEnabled, stored.autoRotateIdleMinutes, stored.autoRotateIntervalSeconds, stored.autoRotateTargetPages],
      [3, true, 1, 5, ['p3', 'p1']],
    );
    await closeWindow(page);
  });

  it('canvas and theme tabs: the current page\'s colours, the grid, theme, transition, font and touch mode; screenshots kept', async () => {
    const page = await openWindow();
    await page.locator('.tv-page-area[data-active-page="p1"]').waitFor();
    const dialog = await openDialog(page);
    await dialog.getByRole('tab', { name: '🎨 캔버스 설정' }).click();
    await dialog.getByText('현재 페이지: Boiler').waitFor();
    const bgText = dialog.getByRole('textbox', { name: '배경 색상 text' });
    assert.equal(await bgText.inputValue(), '#f1f5f9');
    await dialog.getByRole('button', { name: '#1e3a8a' }).click();
    assert.equal(await bgText.inputValue(), '#1e3a8a');
    await dialog.getByRole('switch', { name: '그리드 표시' }).click();
    assert.equal(await dialog.getByText('그리드 색상').count(), 0);
    await dialog.getByRole('switch', { name: '그리드 표시' }).click();
    await dialog.getByText('그리드 색상').waitFor();
    await page.screenshot({ path: path.join(kArtefacts, 'system-settings-canvas.png') });
    await dialog.getByRole('button', { name: '테마 연동 (자동)' }).click();
    assert.equal(await bgText.inputValue(), '#f1f5f9');

    await dialog.getByRole('tab', { name: '🌙 테마 & UI' }).click();
    await dialog.getByRole('button', { name: /다크 모드/ }).click();
    assert.equal(await page.evaluate(() => document.documentElement.getAttribute('data-theme')), 'dark');
    await dialog.getByRole('button', { name: '글리치 슬라이드' }).click();
    await dialog.getByRole('button', { name: '나눔고딕' }).click();
    assert.deepEqual(
      await page.evaluate(() => [localStorage.getItem('scada_page_transition'), document.documentElement.style.getPropertyValue('--app-font')]),
      ['cyber-slide-transition', '"Nanum Gothic"'],
    );
    await dialog.getByText('미리보기: 가나다라마바사 ABCDEFG 0123456789').waitFor();
    await dialog.getByRole('switch', { name: '터치 최적화 UI 활성화' }).click();
    await toastWith(page, '터치스크린 모드 켜짐').filter({ hasText: '가상 키보드 및 터치 최적화 UI가 적용됩니다.' }).waitFor();
    await page.screenshot({ path: path.join(kArtefacts, 'system-settings-theme.png') });
    await dialog.getByRole('switch', { name: '터치 최적화 UI 활성화' }).click();
    await toastWith(page, '터치스크린 모드 꺼짐').waitFor();
    await dialog.getByRole('button', { name: '닫기', exact: true }).click();
    await dialog.waitFor({ state: 'detached' });
    await closeWindow(page);
  });
});

describe('unattended operation', () => {
  const active = (page) => page.locator('.tv-page-area').getAttribute('data-active-page');

  it('rotates the target pages after the idle time, every interval; input stops it for another idle time', async () => {
    const page = await openWindow({
      local: { scada_auto_rotate_enabled: 'true', scada_auto_rotate_idle: '1', scada_auto_rotate_interval: '5', scada_auto_rotate_targets: '["p1","p3","deleted"]' },
    });
    await page.locator('.tv-page-area[data-active-page="p1"]').waitFor();
    await page.clock.runFor(61_000);
    assert.equal(await active(page), 'p1');
    await page.clock.runFor(5000);
    assert.equal(await active(page), 'p3');
    await page.clock.runFor(5000);
    assert.equal(await active(page), 'p1');
    await page.mouse.move(700, 400);
    await page.clock.runFor(59_000);
    assert.equal(await active(page), 'p1');
    await page.clock.runFor(7000);
    assert.equal(await active(page), 'p3');
    await closeWindow(page);
  });

  it('an operation-mode reload comes back to its route without the splash; an edit route never reloads', async () => {
    const page = await openWindow({ local: { scada_operation_mode: 'true', scada_auto_refresh_hours: '3' }, route: '#/monitor/trend' });
    await page.evaluate(() => (window.__beforeReload = true));
    await page.clock.fastForward('02:59:00');
    assert.equal(await page.evaluate(() => window.__beforeReload), true);
    await page.clock.fastForward('01:30');
    await page.waitForFunction(() => window.__beforeReload === undefined);
    await page.locator('.tv-app[data-mode="monitoring"]').waitFor();
    // The route comes back; the page list keeps the active page's name in its query.
    assert.match(await page.evaluate(() => window.location.hash), /^#\/monitor\/trend(\?page=[^&]*)?$/);
    assert.equal(await page.evaluate(() => sessionStorage.getItem('scada_silent_reload')), null);
    assert.equal(await page.getByTestId('splash').count(), 0);
    await closeWindow(page);

    const editor = await openWindow({ local: { scada_auto_refresh_hours: '3' }, route: '#/edit/graphic', mode: 'edit' });
    await editor.evaluate(() => (window.__beforeReload = true));
    await editor.clock.fastForward('04:00:00');
    assert.equal(await editor.evaluate(() => window.__beforeReload), true);
    await closeWindow(editor);
  });
});
