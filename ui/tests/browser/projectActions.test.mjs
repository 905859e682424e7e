// The project actions a browser window offers, in Chromium against the real application: the
// information dialog from the header name, the backup's refusal (only the desktop window backs a
// project up), and the recent submenu with its numbering, its switch through the back end and its
// clearing.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { loggedInPage } from './chromium.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite());
});

after(() => stopSuite(backend, browser));

const editPage = async () => {
  const page = await loggedInPage(browser.context, { mode: 'edit', token: backend.token });
  await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
  await page.locator('.tv-app[data-mode="edit"]').waitFor();
  return page;
};

const toast = (page, text) => page.locator('.tv-toast', { hasText: text }).waitFor();

describe('project actions in a browser window', () => {
  it('the header name opens the information dialog; Ctrl+Enter saves the description; screenshot kept', async () => {
    const page = await editPage();
    const name = page.getByTestId('project-name');
    assert.equal(await name.getAttribute('title'), '프로젝트 설정 변경');
    await name.click();
    const dialog = page.getByTestId('project-info-dialog');
    await dialog.getByText('프로젝트 정보 수정').waitFor();
    const field = dialog.getByPlaceholder('프로젝트 이름을 입력하세요');
    assert.equal(await field.inputValue(), 'default_project');
    await page.waitForFunction(() => document.activeElement?.id === 'tv-project-info-name');
    await field.fill('  ');
    assert.equal(await dialog.getByRole('button', { name: '변경 저장' }).isDisabled(), true);
    await field.fill('default_project');
    await dialog.getByPlaceholder('프로젝트에 대한 설명을 입력하세요...').fill('  Boiler room  ');
    await page.screenshot({ path: path.join(kArtefacts, 'project-info-dialog.png') });
    await page.keyboard.press('Control+Enter');
    await toast(page, '프로젝트 설정이 저장되었습니다.');
    await dialog.waitFor({ state: 'detached' });
    const stored = await page.evaluate(() => JSON.parse(sessionStorage.getItem('scada_project')));
    assert.deepEqual(stored, { id: 'default_project', name: 'default_project', description: 'Boiler room' });
    // Escape leaves without a change.
    await name.click();
    await dialog.getByPlaceholder('프로젝트 이름을 입력하세요').fill('Other');
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    assert.equal(await name.textContent(), 'default_project');
    await page.close();
  });

  it('a backup is refused with the reason: only the desktop window backs a project up', async () => {
    const page = await editPage();
    await page.locator('.tv-menu-title', { hasText: '시스템(S)' }).click();
    const entry = page.locator('.tv-menu-item', { hasText: '프로젝트 백업(B)...' });
    assert.equal(await entry.getAttribute('aria-disabled'), 'true');
    // A click as a user's on an entry marked aria-disabled, which Playwright would otherwise refuse.
    await entry.click({ force: true });
    await toast(page, '브라우저에서는 할 수 없습니다 — 데스크톱 창에서 사용하세요.');
    assert.equal(await page.getByTestId('confirm-dialog').count(), 0);
    await page.close();
  });

  it('the recent submenu numbers its projects, switches through the back end, and clears', async () => {
    const page = await editPage();
    // Loading the project records it as recent first; the list is seeded after that write.
    await page.waitForFunction(() => (localStorage.getItem('scada_recent_projects') ?? '').includes('default_project'));
    await page.evaluate(() =>
      localStorage.setItem(
        'scada_recent_projects',
        JSON.stringify([
          { name: 'default_project', id: 'default_project', openedAt: 2 },
          { name: 'Ghost', path: '/nowhere/Plant Z', id: 'z', openedAt: 1 },
        ]),
      ),
    );
    await page.locator('.tv-menu-title', { hasText: '파일(F)' }).click();
    await page.locator('.tv-menu-sub-title').hover();
    const items = page.locator('.tv-menu-sub-items .tv-menu-item-row');
    assert.deepEqual(await items.allTextContents(), ['1. default_project⧉', '2. Plant Z⧉']);
    await page.evaluate(() => (window.__beforeSwitch = true));
    const [switched] = await Promise.all([
      page.waitForRequest((r) => r.url().endsWith('/api/configure-project') && r.method() === 'POST'),
      items.first().locator('.tv-menu-item').click(),
    ]);
    assert.deepEqual(switched.postDataJSON(), { path: 'default_project' });
    // The window reloads; the router keeps the window's mode.
    await page.waitForFunction(() => window.__beforeSwitch === undefined && !!document.querySelector('.tv-app[data-mode="edit"]'));
    assert.equal(await page.getByTestId('project-name').textContent(), 'default_project');
    await page.close();

    const again = await editPage();
    await again.locator('.tv-menu-title', { hasText: '파일(F)' }).click();
    await again.locator('.tv-menu-sub-title').hover();
    await again.locator('.tv-menu-item', { hasText: '최근 목록 지우기' }).click();
    await toast(again, '최근 프로젝트 목록이 지워졌습니다.');
    assert.equal(await again.evaluate(() => localStorage.getItem('scada_recent_projects')), null);
    await again.locator('.tv-menu-title', { hasText: '파일(F)' }).click();
    await again.locator('.tv-menu-sub-title').hover();
    await again.locator('.tv-menu-sub-items .tv-menu-item', { hasText: '최근 프로젝트 없음' }).waitFor();
    await again.close();
  });
});
