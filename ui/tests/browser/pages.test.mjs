// The page list in Chromium against the real application: the page manager's sorting, moving
// and deleting, and the tabs' inline rename, delete and undo, on a project the back end serves.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { loggedInPage } from './chromium.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite());
});

after(() => stopSuite(backend, browser));

const kPages = [
  { id: 'home', name: 'Home', components: [] },
  { id: 'f', name: 'Plant', isFolder: true, icon: 'Folder', components: [] },
  { id: 'a', name: 'Boiler', parentId: 'f', components: [{ id: 'c1', type: 'Pump', label: 'Pump' }] },
  { id: 'b', name: 'Chiller', parentId: 'f', components: [] },
  { id: 'c', name: 'Tower', components: [] },
  { id: 'd', name: 'Lobby', components: [{ id: 't1', type: 'PageTitle', text: 'Lobby Title' }], futureKey: { kept: true } },
];

// The web server serves the project files of its working folder.
beforeEach(() => {
  writeFileSync(path.join(backend.home, 'pages.spg'), JSON.stringify(kPages));
  writeFileSync(path.join(backend.home, 'state.sst'), JSON.stringify({ activePageId: 'c' }));
});

async function openEditor() {
  const page = await loggedInPage(browser.context, { token: backend.token, mode: 'edit' });
  await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
  await page.locator('.tv-page-area[data-active-page="c"]').waitFor();
  await page.getByTestId('page-tab').first().waitFor();
  return page;
}

const tabIds = (page) => page.getByTestId('page-tab').evaluateAll((tabs) => tabs.map((t) => t.dataset.pageId));
const rowIds = (page) => page.getByTestId('manager-row').evaluateAll((rows) => rows.map((r) => r.dataset.pageId));
const row = (page, id) => page.locator(`[data-testid="manager-row"][data-page-id="${id}"]`);
const tab = (page, id) => page.locator(`[data-testid="page-tab"][data-page-id="${id}"]`);

async function confirmDialog(page, title) {
  const dialog = page.getByTestId('confirm-dialog');
  await dialog.filter({ hasText: title }).waitFor();
  return dialog;
}

describe('page manager', () => {
  it('sorts, moves under a parent without loops, deletes with descendants; screenshot kept', async () => {
    const page = await openEditor();
    // The query follows the active page.
    await page.waitForURL(/page=Tower/);
    await page.getByTestId('page-manager-button').click();
    const manager = page.getByTestId('page-manager');
    await manager.waitFor();
    assert.deepEqual(await rowIds(page), ['home', 'f', 'a', 'b', 'c', 'd']);

    // Sorting: the ends of a sibling list cannot move further; a top-level page moves past a
    // folder with its children.
    await page.getByTestId('manager-sort').click();
    assert.equal(await row(page, 'home').getByRole('button', { name: '위로 이동' }).isDisabled(), true);
    assert.equal(await row(page, 'b').getByRole('button', { name: '아래로 이동' }).isDisabled(), true);
    await row(page, 'c').getByRole('button', { name: '위로 이동' }).click();
    assert.deepEqual(await rowIds(page), ['home', 'c', 'f', 'a', 'b', 'd']);
    await row(page, 'b').getByRole('button', { name: '위로 이동' }).click();
    assert.deepEqual(await rowIds(page), ['home', 'c', 'f', 'b', 'a', 'd']);
    assert.deepEqual(await tabIds(page), ['home', 'c', 'f', 'd']);
    await page.getByTestId('manager-sort').click();

    // Multi-select by pressing one row and moving over the next with the button held.
    await page.getByTestId('manager-select').click();
    const first = await row(page, 'b').boundingBox();
    const second = await row(page, 'a').boundingBox();
    await page.mouse.move(first.x + 40, first.y + first.height / 2);
    await page.mouse.down();
    await page.mouse.move(second.x + 40, second.y + second.height / 2, { steps: 3 });
    await page.mouse.up();
    assert.equal(await page.getByTestId('manager-selected-count').textContent(), '2개 선택됨');
    await page.getByTestId('manager-move').click();
    const options = await page.getByTestId('move-target').locator('option').allTextContents();
    assert.deepEqual(options, ['(최상위 레벨로 이동)', 'Home', 'Tower', 'Plant', 'Lobby']);
    await page.getByTestId('move-target').selectOption({ label: 'Tower' });
    await page.getByTestId('move-pages-dialog').getByRole('button', { name: '이동 적용' }).click();
    await page.getByTestId('toast').filter({ hasText: '2개 페이지가 이동되었습니다.' }).waitFor();
    assert.deepEqual(await rowIds(page), ['home', 'c', 'b', 'a', 'f', 'd']);

    // Tower now holds Chiller and Boiler: neither is offered as Tower's parent.
    await page.getByTestId('manager-select').click();
    await page.getByTestId('manager-select').click();
    await row(page, 'c').dispatchEvent('mousedown', { button: 0, buttons: 1 });
    await page.mouse.up();
    await page.getByTestId('manager-move').click();
    assert.deepEqual(await page.getByTestId('move-target').locator('option').allTextContents(), ['(최상위 레벨로 이동)', 'Home', 'Plant', 'Lobby']);
    await page.getByTestId('move-pages-dialog').getByRole('button', { name: '취소' }).click();

    // Deleting the selected parent takes its children along.
    await page.getByTestId('manager-delete-selected').click();
    const ask = await confirmDialog(page, '페이지 다중 삭제');
    assert.match(await ask.textContent(), /선택된 1개의 페이지를 모두 삭제하시겠습니까\?/);
    await ask.getByRole('button', { name: '확인' }).click();
    await page.getByTestId('toast').filter({ hasText: '1개의 페이지가 삭제되었습니다.' }).waitFor();
    assert.deepEqual(await rowIds(page), ['home', 'f', 'd']);
    // The active page went with them; the first remaining page is shown.
    await page.locator('.tv-page-area[data-active-page="home"]').waitFor();
    await page.getByTestId('manager-select').click();
    await manager.screenshot({ path: path.join(kArtefacts, 'pages-manager.png') });

    // Delete all leaves one new page.
    await page.getByTestId('manager-delete-all').click();
    const all = await confirmDialog(page, '전체 페이지 삭제');
    await all.getByRole('button', { name: '삭제' }).click();
    await page.getByTestId('toast').filter({ hasText: '모든 페이지가 삭제되고 새 페이지가 생성되었습니다.' }).waitFor();
    assert.deepEqual(await page.getByTestId('manager-row').allTextContents().then((t) => t.map((s) => s.replace(/템플릿 저장.*$/, ''))), ['새 화면']);
    await page.close();
  });
});

describe('page tabs', () => {
  it('renames inline, deletes a folder with its two pages, and one Ctrl+Z brings them back', async () => {
    const page = await openEditor();
    assert.deepEqual(await tabIds(page), ['home', 'f', 'c', 'd']);

    await tab(page, 'd').dblclick();
    const field = page.getByTestId('page-tab-rename');
    await field.fill('Pump Room');
    assert.equal((await field.boundingBox()).width, 9 * 'Pump Room'.length + 20);
    await field.press('Enter');
    assert.equal(await tab(page, 'd').textContent(), 'Pump Room');
    // Escape keeps the name.
    await tab(page, 'd').dblclick();
    await page.getByTestId('page-tab-rename').fill('Nope');
    await page.getByTestId('page-tab-rename').press('Escape');
    assert.equal(await tab(page, 'd').textContent(), 'Pump Room');

    // The folder's drop-down lists its pages; choosing one makes it active and names it in the query.
    await tab(page, 'f').click();
    await page.getByTestId('page-dropdown').getByText('Chiller').click();
    await page.locator('.tv-page-area[data-active-page="b"]').waitFor();
    await page.waitForURL(/page=Chiller/);
    assert.match(await tab(page, 'f').getAttribute('class'), /active/);

    await tab(page, 'f').click({ button: 'right' });
    await page.getByTestId('page-context-menu').getByRole('menuitem', { name: '삭제' }).click();
    const ask = await confirmDialog(page, "'Plant' 페이지 삭제");
    assert.match(await ask.textContent(), /하위 페이지\(2개\)도 모두 함께 연쇄 삭제됩니다!/);
    await ask.getByRole('button', { name: '삭제' }).click();
    await page.waitForFunction(() => document.querySelectorAll('[data-testid="page-tab"]').length === 3);
    assert.deepEqual(await tabIds(page), ['home', 'c', 'd']);
    await page.locator('.tv-page-area[data-active-page="home"]').waitFor();

    // The page history goes back to the deleted page's neighbours only when they exist; undo
    // restores the folder with both pages in one step.
    await page.locator('body').click({ position: { x: 5, y: 500 } });
    await page.keyboard.press('Control+z');
    await page.waitForFunction(() => document.querySelectorAll('[data-testid="page-tab"]').length === 4);
    assert.deepEqual(await tabIds(page), ['home', 'f', 'c', 'd']);

    // Ctrl+W asks before deleting the active page.
    await tab(page, 'c').click();
    await page.locator('.tv-page-area[data-active-page="c"]').waitFor();
    await page.keyboard.press('Control+w');
    const close = await confirmDialog(page, "'Tower' 페이지 삭제");
    await close.getByRole('button', { name: '취소' }).click();
    assert.deepEqual(await tabIds(page), ['home', 'f', 'c', 'd']);
    await page.screenshot({ path: path.join(kArtefacts, 'pages-tabs.png') });
    await page.close();
  });

  it('opens on the page the route names, walks the page history, and drops a page into a folder', async () => {
    const page = await loggedInPage(browser.context, { token: backend.token, mode: 'edit' });
    await page.goto(backend.baseUrl + 'index.html#/edit/graphic?page=Lobby');
    await page.locator('.tv-page-area[data-active-page="d"]').waitFor();

    await tab(page, 'home').click();
    await page.locator('.tv-page-area[data-active-page="home"]').waitFor();
    await tab(page, 'c').click();
    await page.locator('.tv-page-area[data-active-page="c"]').waitFor();
    await page.getByTestId('page-back').click();
    await page.locator('.tv-page-area[data-active-page="home"]').waitFor();
    await page.getByTestId('page-back').click();
    await page.locator('.tv-page-area[data-active-page="d"]').waitFor();
    assert.equal(await page.getByTestId('page-back').isDisabled(), true);
    await page.getByTestId('page-forward').click();
    await page.locator('.tv-page-area[data-active-page="home"]').waitFor();

    await tab(page, 'd').dragTo(tab(page, 'f'));
    await page.getByTestId('toast').filter({ hasText: '"Lobby" 페이지가 "Plant" 폴더로 이동되었습니다.' }).waitFor();
    assert.deepEqual(await tabIds(page), ['home', 'f', 'c']);
    // The title bar edits the title component and names the page after it; without one it
    // renames the page.
    await tab(page, 'f').click();
    await page.getByTestId('page-dropdown').getByText('Lobby').click();
    assert.equal(await page.getByTestId('page-title').textContent(), 'Lobby Title');
    await page.getByTestId('page-title').click();
    await page.getByTestId('page-rename-input').fill('  Main Lobby ');
    await page.getByTestId('page-rename-confirm').click();
    assert.equal(await page.getByTestId('page-title').textContent(), 'Main Lobby');
    await tab(page, 'c').click();
    await page.getByTestId('page-title').click();
    await page.getByTestId('page-rename-input').fill('Cooling Tower');
    await page.getByTestId('page-rename-input').press('Enter');
    assert.equal(await tab(page, 'c').textContent(), 'Cooling Tower');
    await tab(page, 'f').click();
    assert.deepEqual(await page.getByTestId('page-dropdown').locator('button').allTextContents(), [' Boiler', ' Chiller', ' Main Lobby']);
    await page.keyboard.press('Escape');
    // A page dropped on a page takes its place.
    await tab(page, 'c').dragTo(tab(page, 'home'));
    assert.deepEqual(await tabIds(page), ['c', 'home', 'f']);
    await page.close();
  });

});

describe('templates and closing', () => {
  it('exports a page as .sgx and imports several at once under distinct ids', async () => {
    const page = await openEditor();
    const download = page.waitForEvent('download');
    await tab(page, 'c').click({ button: 'right' });
    await page.getByTestId('page-context-menu').getByRole('menuitem', { name: '템플릿 저장' }).click();
    const file = await download;
    assert.equal(file.suggestedFilename(), 'Tower.sgx');
    const saved = JSON.parse(readFileSync(await file.path(), 'utf8'));
    assert.deepEqual(saved, { version: '1.0', type: 'scada_template', name: 'Tower', components: [], canvasSettings: {} });
    await page.getByTestId('toast').filter({ hasText: '템플릿이 성공적으로 저장되었습니다.' }).waitFor();

    // Two files in the same moment: a bare component list named after its file, and a template.
    await page.clock.install();
    await page.clock.pauseAt(new Date(Date.now() + 60_000));
    const chooser = page.waitForEvent('filechooser');
    await page.locator('.tv-menu-title', { hasText: '파일(F)' }).click();
    await page.locator('.tv-menu-item', { hasText: '페이지 열기(O)...' }).click();
    await (await chooser).setFiles([
      { name: 'Boiler Room.sgx', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify([{ id: 'x', type: 'Pump' }])) },
      { name: 'other.sgx', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify({ name: 'AHU', components: [{ id: 'y', type: 'Fan' }] })) },
    ]);
    await page.waitForFunction(() => document.querySelectorAll('[data-testid="page-tab"]').length === 6);
    const added = await page.getByTestId('page-tab').evaluateAll((tabs) => tabs.slice(4).map((t) => [t.dataset.pageId, t.textContent]));
    assert.equal(added[0][1], 'Boiler Room');
    assert.equal(added[1][1], 'AHU');
    assert.notEqual(added[0][0], added[1][0]);
    assert.equal(added[1][0], `${added[0][0]}_1`);
    await page.close();
  });

  it('closing all keeps the active page as the start page at the top level', async () => {
    const page = await openEditor();
    await tab(page, 'f').click();
    await page.getByTestId('page-dropdown').getByText('Boiler').click();
    await page.locator('.tv-page-area[data-active-page="a"]').waitFor();
    page.once('dialog', (dialog) => {
      assert.equal(dialog.message(), '현재 페이지를 제외한 모든 페이지를 닫으시겠습니까?');
      void dialog.accept();
    });
    await page.locator('.tv-menu-title', { hasText: '파일(F)' }).click();
    await page.locator('.tv-menu-item', { hasText: '모두닫기' }).click();
    await page.getByTestId('toast').filter({ hasText: '모든 페이지가 닫혔습니다.' }).waitFor();
    assert.deepEqual(await tabIds(page), ['a']);
    await page.getByTestId('page-manager-button').click();
    assert.equal(await row(page, 'a').getByRole('button', { name: '메인 설정됨' }).isDisabled(), true);
    await page.close();
  });
});
