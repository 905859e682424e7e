// The main frame in Chromium against the real application: both modes, the menu, the keys,
// the sidebar drags, the server status and the communication toasts.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { loggedInPage } from './chromium.mjs';
import { until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite());
});

after(() => stopSuite(backend, browser));

const menuTitles = (page) => page.locator('.tv-menu-title').allTextContents();

async function dragHandle(page, toX) {
  const box = await page.getByTestId('sidebar-drag').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(toX, box.y + box.height / 2, { steps: 4 });
  await page.mouse.up();
}

describe('monitoring frame', () => {
  it('shows its menus, sidebar and status bar with the servers the back end runs; screenshot kept', async () => {
    const page = await loggedInPage(browser.context, { token: backend.token });
    await page.goto(backend.baseUrl + 'index.html#/monitor/graphic');
    await page.locator('.tv-app[data-mode="monitoring"]').waitFor();
    assert.deepEqual(await menuTitles(page), ['설정 조회(S)', '상태 이력(L)', '경보(A)', '시스템(S)', '업데이트(U)', '도움말(H)']);
    // The administrator opens the editor from a browser's monitoring too.
    assert.equal(await page.getByTestId('mode-button').textContent(), '편집모드(Studio) 열기');
    // The web server of this test serves the page, so its status says it runs, where it answers.
    await page.getByTestId('web-server').filter({ hasText: `웹 서버: 실행중 (127.0.0.1:${backend.webPort})` }).waitFor();
    assert.equal(await page.getByTestId('mobile-server').textContent(), '모바일 서버: 중단');
    assert.equal(await page.getByTestId('comm-server').textContent(), '통신 서버: 연결 끊김');
    assert.equal(await page.getByTestId('user-button').textContent(), ' 사용자: ADMIN');
    // A project without pages opens on one empty page.
    await page.getByTestId('page-title').filter({ hasText: '새 화면' }).waitFor();
    await page.screenshot({ path: path.join(kArtefacts, 'frame-monitoring.png') });
    await page.close();
  });

  it('collapses the sidebar when dragged below 100 and holds it at 600 when dragged wide', async () => {
    const page = await loggedInPage(browser.context, { token: backend.token });
    await page.goto(backend.baseUrl + 'index.html#/monitor/graphic');
    const sidebar = page.getByTestId('monitor-sidebar');
    await sidebar.waitFor();
    assert.equal((await sidebar.boundingBox()).width, 250);
    await dragHandle(page, 90);
    await page.locator('[data-testid="monitor-sidebar"][data-expanded="false"]').waitFor();
    assert.equal((await sidebar.boundingBox()).width, 64);
    await dragHandle(page, 700);
    await page.locator('[data-testid="monitor-sidebar"][data-expanded="true"]').waitFor();
    assert.equal((await sidebar.boundingBox()).width, 600);
    await page.close();
  });

  it('saves the contact person and locks it until "수정"', async () => {
    const page = await loggedInPage(browser.context, { token: backend.token });
    await page.goto(backend.baseUrl + 'index.html#/monitor/graphic');
    const panel = page.getByTestId('manager-contact');
    await panel.getByLabel('성함').fill('홍길동');
    await panel.getByLabel('연락처').fill('010-0000-0000');
    await panel.getByRole('button', { name: '저장' }).click();
    await page.getByTestId('toast').filter({ hasText: '담당자 정보가 저장되었습니다.' }).waitFor();
    assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem('scada_manager_info'))), {
      name: '홍길동',
      contact: '010-0000-0000',
      locked: true,
    });
    assert.equal(await panel.getByLabel('성함').isDisabled(), true);
    await panel.getByRole('button', { name: '수정' }).click();
    assert.equal(await panel.getByLabel('성함').isDisabled(), false);
    await page.evaluate(() => localStorage.removeItem('scada_manager_info'));
    await page.close();
  });

  it('the back end\'s status without a connection report shows no toast; a reported loss one, its recovery one', async () => {
    const page = await loggedInPage(browser.context, { token: backend.token });
    await page.addInitScript(() => {
      window.__toasts = [];
      window.addEventListener('show-toast', (e) => window.__toasts.push({ label: e.detail.label, message: e.detail.message }));
    });
    const reported = [1, 2, 3, 4].map((n) => ({ connected: false, fail_count: n })).concat([{ connected: true, fail_count: 0 }]);
    let calls = 0;
    await page.route('**/api/comm-status', async (route) => {
      // The first two answers are the back end's own (only whether it polls); then the reported ones.
      if (calls++ < 2) {
        const reply = await route.fetch();
        assert.deepEqual(Object.keys(await reply.json()), ['modbus_polling']);
        return route.fulfill({ response: reply });
      }
      return route.fulfill({ json: reported[calls - 3] });
    });
    await page.clock.install();
    const first = page.waitForResponse('**/api/comm-status');
    await page.goto(backend.baseUrl + 'index.html#/monitor/graphic');
    await first;
    // A response seen by the test may not have reached the page's handler yet, so the toasts
    // are read once as many as expected have come (a late extra one fails the next read).
    const toastsAfter = async (n, expected) => {
      for (let i = 0; i < n; i++) {
        const answered = page.waitForResponse('**/api/comm-status');
        await page.clock.runFor(5000);
        await answered;
      }
      const read = () => page.evaluate(() => window.__toasts);
      await until(async () => (await read()).length >= expected, `${expected} toasts`);
      return read();
    };
    assert.deepEqual(await toastsAfter(1, 0), []);
    assert.deepEqual(await toastsAfter(2, 0), []);
    const lost = { label: '⚠️ 통신 단절', message: '통신 장치와 연결이 끊어졌습니다.\n(연속 실패: 3회)' };
    assert.deepEqual(await toastsAfter(2, 1), [lost]);
    await page.getByTestId('toast').filter({ hasText: '(연속 실패: 3회)' }).waitFor();
    assert.deepEqual(await toastsAfter(1, 2), [lost, { label: '✅ 통신 복구', message: '통신 장치와의 연결이 정상적으로 복구되었습니다.' }]);
    await page.close();
  });
});

describe('edit frame', () => {
  it('shows the edit menus in order, the tabs and the amber edge; screenshot kept', async () => {
    const page = await loggedInPage(browser.context, { mode: 'edit', token: backend.token });
    await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
    await page.locator('.tv-app[data-mode="edit"]').waitFor();
    assert.deepEqual(await menuTitles(page), ['파일(F)', '편집(E)', '보기(V)', '도구(T)', '경보(A)', '시스템(S)', '업데이트(U)', '도움말(H)']);
    assert.equal(await page.getByTestId('mode-button').textContent(), '감시모드 실행');
    assert.deepEqual(await page.locator('.tv-header .tv-tab').allTextContents(), ['통합 감시', '트렌드 & 리포트', '운전 스케줄']);
    await page.getByTestId('edit-sidebar').filter({ hasText: '프로토콜 설정 필요' }).waitFor();
    assert.match(await page.getByTestId('status-bar').getAttribute('class'), /\bedit\b/);
    await page.locator('.tv-menu-title', { hasText: '파일(F)' }).click();
    assert.deepEqual(await page.locator('.tv-menu-items > .tv-menu-item, .tv-menu-items > .tv-menu-sub > .tv-menu-sub-title').allTextContents(), [
      '새 페이지(N)',
      '페이지 열기(O)...',
      '닫기(E)',
      '모두닫기',
      '새 프로젝트 생성(T)...',
      '현재 창에 프로젝트 열기(R)...',
      '새 창으로 프로젝트 열기(W)...',
      '저장(S)',
      '다른 이름으로 저장(A)...',
      '모두 저장(L)',
      '최근 프로젝트 ▸',
      '로그아웃',
      '종료(X)',
    ]);
    await page.screenshot({ path: path.join(kArtefacts, 'frame-edit.png') });
    await page.keyboard.press('Escape');
    await page.mouse.click(640, 500);
    assert.equal(await page.locator('.tv-menu-items').count(), 0);
    await page.close();
  });

  it('a menu entry acts, hovering switches menus, and a press outside closes them', async () => {
    const page = await loggedInPage(browser.context, { mode: 'edit', token: backend.token });
    await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
    await page.locator('.tv-menu-title', { hasText: '파일(F)' }).click();
    await page.locator('.tv-menu-title', { hasText: '시스템(S)' }).hover();
    await page.locator('.tv-menu-items .tv-menu-item', { hasText: '시스템 로그(L)...' }).click();
    await page.getByTestId('system-log').waitFor();
    await page.keyboard.press('Escape');
    await page.getByTestId('system-log').waitFor({ state: 'detached' });
    await page.locator('.tv-menu-title', { hasText: '보기(V)' }).click();
    await page.locator('.tv-menu-item', { hasText: '폰트 설정(F)...' }).click();
    await page.getByTestId('font-dialog').getByRole('button', { name: /Monospace/ }).click();
    await page.waitForFunction(() => document.documentElement.style.getPropertyValue('--app-font') === 'monospace');
    await page.getByTestId('font-dialog').getByRole('button', { name: '닫기' }).click();
    await page.evaluate(() => localStorage.removeItem('scada_font'));
    await page.close();
  });

  it('keys: Ctrl+1 reopens the sidebar; Ctrl+Shift+S and Ctrl+S in a browser say it cannot save', async () => {
    const page = await loggedInPage(browser.context, { mode: 'edit', token: backend.token });
    await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
    await page.getByTestId('edit-sidebar').waitFor();
    await page.getByTestId('sidebar-button').click();
    await page.getByTestId('edit-sidebar').waitFor({ state: 'detached' });
    await page.keyboard.press('Control+1');
    await page.getByTestId('edit-sidebar').waitFor();
    const cannot = page.getByTestId('toast').filter({ hasText: '브라우저에서는 저장할 수 없습니다 — 데스크톱 창에서 편집하세요.' });
    for (const keys of ['Control+Shift+S', 'Control+S']) {
      await page.keyboard.press(keys);
      await cannot.waitFor();
      await page.getByTestId('saving-indicator').waitFor({ state: 'detached' });
      await page.evaluate(() => window.dispatchEvent(new Event('clear-toasts')));
      await cannot.waitFor({ state: 'detached' });
    }
    assert.equal(await page.getByTestId('toast').filter({ hasText: '저장되었습니다.' }).count(), 0);
    await page.close();
  });

  it('the edit sidebar closes when dragged below 50 and the page area\'s edge reopens it', async () => {
    const page = await loggedInPage(browser.context, { mode: 'edit', token: backend.token });
    await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
    const sidebar = page.getByTestId('edit-sidebar');
    assert.equal((await (await sidebar.elementHandle()).boundingBox()).width, 300);
    await dragHandle(page, 700);
    await page.waitForFunction(() => document.querySelector('[data-testid="edit-sidebar"]').getBoundingClientRect().width === 600);
    await dragHandle(page, 40);
    await sidebar.waitFor({ state: 'detached' });
    await page.getByTestId('sidebar-reopen').click();
    await sidebar.waitFor();
    assert.equal((await sidebar.boundingBox()).width, 300);
    await page.close();
  });
});

describe('tools menu', () => {
  it('opens the communication settings, the tag manager and the collection models', async () => {
    const page = await loggedInPage(browser.context, { token: backend.token, mode: 'edit' });
    await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
    await page.locator('.tv-app[data-mode="edit"]').waitFor();
    for (const [label, dialog] of [
      ['통신 설정(C)...', 'comm-settings-dialog'],
      ['태그 관리(T)...', 'tag-manager'],
      ['수집 관리(D)...', 'collection-dialog'],
    ]) {
      await page.locator('.tv-menu-title', { hasText: '도구(T)' }).click();
      await page.locator('.tv-menu-item', { hasText: label }).click();
      await page.getByTestId(dialog).waitFor();
      // The tag manager closes by its footer's button, the others by Escape too.
      if (dialog === 'tag-manager') await page.getByTestId(dialog).getByRole('button', { name: '닫기', exact: true }).click();
      else await page.keyboard.press('Escape');
      await page.getByTestId(dialog).waitFor({ state: 'detached' });
    }
    // The edit sidebar's groups open the same dialogs.
    await page.getByTestId('side-comm').click();
    await page.getByTestId('comm-settings-dialog').waitFor();
    await page.close();
  });
});
