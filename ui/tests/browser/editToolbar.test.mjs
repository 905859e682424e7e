// The edit-mode quick style toolbar and the component list in Chromium against the real
// application: a colour picked in the toolbar and its one undo step, deleting a group from the
// list's menu, Shift range selection, the canvas choosing in the list, and inline rename. A
// browser window writes no project files, so the page is read as the frame holds it: exported
// through the page tab's "템플릿 저장".
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { loggedInPage } from './chromium.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

const kComponents = [
  { id: 'txt', type: 'Text', x: 80, y: 60, width: 240, height: 50, text: 'Boiler Hall', style: { fontSize: 20 } },
  { id: 'pa', type: 'Pump', label: 'Pump', x: 80, y: 200, width: 80, height: 80 },
  { id: 'v1', type: 'Valve', label: 'V-1', x: 80, y: 420, width: 60, height: 60 },
  { id: 'pb', type: 'Pump', label: 'Pump2', x: 220, y: 200, width: 80, height: 80 },
  { id: 'pc', type: 'Pump', label: 'Pump3', x: 360, y: 200, width: 80, height: 80 },
  { id: 'v2', type: 'Valve', label: 'V-2', x: 220, y: 420, width: 60, height: 60 },
  { id: 'pipe', type: 'Pipe', x: 80, y: 560, width: 300, height: 20 },
];
// While edited a Text fits its box to its text (the width follows the font); the seed as stored.
function seedAsFitted(stored) {
  const text = stored.find((c) => c.id === 'txt');
  return kComponents.map((c) => (c.id === 'txt' ? { ...c, width: text.width, height: text.height } : c));
}
// In list order: Text, the three pumps, the two valves, the pipe.
const kListOrder = ['txt', 'pa', 'pb', 'pc', 'v1', 'v2', 'pipe'];

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite());
});

after(() => stopSuite(backend, browser));

beforeEach(() => {
  writeFileSync(path.join(backend.home, 'pages.spg'), JSON.stringify([{ id: 'main', name: 'Plant', components: kComponents }, { id: 'empty', name: 'Empty', components: [] }]));
  writeFileSync(path.join(backend.home, 'state.sst'), JSON.stringify({ activePageId: 'main', startupPageId: 'main' }));
});

async function openEditor() {
  const page = await loggedInPage(browser.context, { token: backend.token, mode: 'edit' });
  await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
  await page.locator('[data-testid="active-page"][data-rendered-page="main"]').waitFor();
  // The list starts closed, as a tab at the right edge.
  await page.getByTestId('component-list-tab').click();
  await page.getByTestId('component-list').waitFor();
  return page;
}

// The active page's components as the frame holds them, through the template export.
async function storedComponents(page) {
  const download = page.waitForEvent('download');
  await page.locator('[data-testid="page-tab"][data-page-id="main"]').click({ button: 'right' });
  await page.getByTestId('page-context-menu').getByRole('menuitem', { name: '템플릿 저장' }).click();
  const file = await download;
  await page.getByTestId('toast').filter({ hasText: '템플릿이 성공적으로 저장되었습니다.' }).first().waitFor();
  return JSON.parse(readFileSync(await file.path(), 'utf8')).components;
}

const entry = (page, id) => page.locator(`[data-testid="component-list-entry"][data-id="${id}"]`);
const selectedIds = (page) =>
  page.getByTestId('component-list-entry').evaluateAll((rows) => rows.filter((r) => r.getAttribute('aria-selected') === 'true').map((r) => r.dataset.id));
const canvasSelection = (page) => page.evaluate(() => window.Konva.stages.at(-1).findOne('Transformer').nodes().map((n) => n.id()));

// The centre of a component on screen, from the canvas library's own stage.
async function clickOnCanvas(page, id) {
  const at = await page.evaluate((id) => {
    const stage = window.Konva.stages.at(-1);
    const box = stage.container().getBoundingClientRect();
    const r = stage.findOne(`#${id}`).getClientRect();
    return { x: box.left + r.x + r.width / 2, y: box.top + r.y + r.height / 2 };
  }, id);
  await page.mouse.click(at.x, at.y);
}

describe('quick style toolbar', () => {
  it('a colour drag in the toolbar is stored as one edit and one undo brings the old colour back; the wire sheet hides the fields', async () => {
    const page = await openEditor();
    const toolbar = page.getByTestId('edit-toolbar');
    assert.equal(await toolbar.getByTestId('etb-no-selection').textContent(), '선택된 요소 없음');
    assert.equal(await toolbar.getByTestId('etb-undo').getAttribute('title'), '실행 취소 (Ctrl+Z)');
    assert.equal(await toolbar.getByTestId('etb-redo').getAttribute('title'), '다시 실행 (Ctrl+Shift+Z)');
    assert.equal(await toolbar.getByTestId('etb-undo').isDisabled(), true);
    assert.equal(await toolbar.getByTestId('etb-redo').isDisabled(), true);

    // A pipe: background, line colour and thickness, no font fields.
    await entry(page, 'pipe').click();
    assert.equal(await toolbar.getByTestId('etb-type').textContent(), 'Pipe');
    assert.equal(await toolbar.getByTestId('etb-backgroundColor').inputValue(), '#94a3b8');
    assert.equal(await toolbar.getByTestId('etb-strokeWidth').inputValue(), '2');
    assert.equal(await toolbar.getByTestId('etb-fontFamily').count(), 0);
    assert.equal(await toolbar.getByTestId('etb-textColor').count(), 0);

    // The text, chosen on the canvas, is chosen in the list too.
    await clickOnCanvas(page, 'txt');
    await toolbar.getByTestId('etb-type').filter({ hasText: 'Text' }).waitFor();
    assert.deepEqual(await selectedIds(page), ['txt']);
    assert.equal(await toolbar.getByTestId('etb-textColor').inputValue(), '#ffffff');
    assert.equal(await toolbar.getByTestId('etb-fontSize').inputValue(), '20');
    assert.equal(await toolbar.getByTestId('etb-fontWeight').inputValue(), '500');
    assert.equal(await toolbar.getByTestId('etb-align-center').getAttribute('aria-pressed'), 'true');

    // A picker's drag: many input events, then the change.
    await toolbar.getByTestId('etb-textColor').evaluate((input) => {
      const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
      for (const colour of ['#200000', '#400000', '#600000', '#800000', '#a00000', '#c01010']) {
        setValue.call(input, colour);
        input.dispatchEvent(new Event('input', { bubbles: true }));
      }
      input.dispatchEvent(new Event('change', { bubbles: true }));
    });
    assert.equal(await toolbar.getByTestId('etb-textColor').inputValue(), '#c01010');
    assert.equal(await toolbar.getByTestId('etb-save-state').textContent(), '● 미저장');
    // Still selected after the replacement.
    assert.deepEqual(await canvasSelection(page), ['txt']);
    assert.deepEqual(await selectedIds(page), ['txt']);
    await page.screenshot({ path: path.join(kArtefacts, 'edit-toolbar.png') });
    // (The export's press on the page tab clears the canvas selection, as any press there does.)
    const changed = await storedComponents(page);
    assert.deepEqual(changed.find((c) => c.id === 'txt'), { ...seedAsFitted(changed)[0], style: { fontSize: 20, textColor: '#c01010' } });

    await toolbar.getByTestId('etb-undo').click();
    const undone = await storedComponents(page);
    assert.deepEqual(undone, seedAsFitted(undone));
    assert.equal(await toolbar.getByTestId('etb-undo').isDisabled(), true);
    assert.equal(await toolbar.getByTestId('etb-redo').isDisabled(), false);
    await entry(page, 'txt').click();
    assert.equal(await toolbar.getByTestId('etb-textColor').inputValue(), '#ffffff');

    // A thickness typed past the range is held at 20.
    await entry(page, 'pipe').click();
    await toolbar.getByTestId('etb-strokeWidth').fill('35');
    await toolbar.getByTestId('etb-strokeWidth').press('Enter');
    assert.equal(await toolbar.getByTestId('etb-strokeWidth').inputValue(), '20');
    assert.equal((await storedComponents(page)).find((c) => c.id === 'pipe').style.strokeWidth, 20);
    await toolbar.getByTestId('etb-undo').click();
    const undoneAgain = await storedComponents(page);
    assert.deepEqual(undoneAgain, seedAsFitted(undoneAgain));

    // The wire sheet: the list and the fields go, the view switch stays.
    await toolbar.getByTestId('view-logic').click();
    await page.getByTestId('wiresheet-view').waitFor({ state: 'attached' });
    assert.equal(await page.getByTestId('component-list').count(), 0);
    assert.equal(await toolbar.getByTestId('etb-fields').count(), 0);
    assert.equal(await toolbar.getByTestId('view-graphic').textContent(), '그래픽 뷰');
    assert.deepEqual(await page.evaluate(() => [window.__isCanvasVisible, window.__isWireSheetVisible]), [false, true]);
    assert.equal(await page.locator('.tv-app').getAttribute('data-sidebar'), 'closed');
    await toolbar.getByTestId('view-graphic').click();
    await page.getByTestId('component-list').waitFor();
    assert.deepEqual(await page.evaluate(() => [window.__isCanvasVisible, window.__isWireSheetVisible]), [true, false]);
    assert.equal(await page.locator('.tv-app').getAttribute('data-sidebar'), 'open');
    await page.close();
  });
});

describe('component list', () => {
  it('groups by type, selects a Shift range across groups, follows the canvas into a collapsed group', async () => {
    const page = await openEditor();
    const list = page.getByTestId('component-list');
    assert.equal(await list.getByTestId('component-list-title').locator('span').textContent(), '컴포넌트 목록 (7)');
    const rows = await list.locator('[data-testid="component-list-entry"], [data-testid="component-list-group"]').evaluateAll((els) =>
      els.map((e) => (e.dataset.testid === 'component-list-group' ? `group:${e.textContent}` : e.dataset.id)),
    );
    assert.deepEqual(rows, ['txt', 'group:▼Pump3', 'pa', 'pb', 'pc', 'group:▼Valve2', 'v1', 'v2', 'pipe']);
    assert.equal(await entry(page, 'txt').locator('.tv-cl-label').getAttribute('title'), '더블클릭하여 이름 수정');

    // Second to fifth entry: four components across the Pump/Valve boundary.
    await entry(page, kListOrder[1]).click();
    await entry(page, kListOrder[4]).click({ modifiers: ['Shift'] });
    assert.deepEqual(await selectedIds(page), ['pa', 'pb', 'pc', 'v1']);
    assert.equal(await list.getByTestId('component-list-selection').locator('span').textContent(), '4개 선택');
    // The canvas follows the current one.
    assert.deepEqual(await canvasSelection(page), ['v1']);
    await entry(page, 'pb').click({ modifiers: ['Control'] });
    assert.deepEqual(await selectedIds(page), ['pa', 'pc', 'v1']);
    await list.getByRole('button', { name: '선택해제' }).click();
    assert.deepEqual(await selectedIds(page), []);

    // Chosen on the canvas inside a collapsed group: the group opens and shows it.
    await list.locator('[data-testid="component-list-group"][data-type="Valve"]').click();
    assert.equal(await entry(page, 'v2').count(), 0);
    await clickOnCanvas(page, 'v2');
    await entry(page, 'v2').waitFor();
    assert.deepEqual(await selectedIds(page), ['v2']);

    // A multi-selection's menu offers only the delete, which takes every selected one.
    await entry(page, 'v1').click({ modifiers: ['Control'] });
    await entry(page, 'pipe').click({ modifiers: ['Control'] });
    assert.deepEqual(await selectedIds(page), ['v1', 'v2', 'pipe']);
    await entry(page, 'pipe').click({ button: 'right' });
    const menu = page.getByTestId('component-list-menu');
    assert.deepEqual(await menu.getByRole('menuitem').allTextContents(), [' 삭제']);
    await menu.getByRole('menuitem').click();
    await page.waitForFunction(() => document.querySelectorAll('[data-testid="component-list-entry"]').length === 4);
    assert.deepEqual(await selectedIds(page), []);
    assert.deepEqual((await storedComponents(page)).map((c) => c.id), ['txt', 'pa', 'pb', 'pc']);

    // Dragged by its title, never above the top edge; closed to a tab, and opened again where
    // it was left.
    const title = await list.getByTestId('component-list-title').boundingBox();
    await page.mouse.move(title.x + 40, title.y + 10);
    await page.mouse.down();
    await page.mouse.move(title.x - 300, title.y - 200, { steps: 5 });
    await page.mouse.up();
    const moved = await list.boundingBox();
    assert.equal(moved.y, 0);
    await list.getByTestId('component-list-close').click();
    assert.equal(await page.getByTestId('component-list-tab').textContent(), '◀');
    await page.getByTestId('component-list-tab').click();
    await list.waitFor();
    assert.deepEqual(await list.boundingBox(), moved);
    // A page without components has no list.
    await page.locator('[data-testid="page-tab"][data-page-id="empty"]').click();
    await page.locator('[data-testid="active-page"][data-rendered-page="empty"]').waitFor();
    assert.equal(await list.count(), 0);
    assert.equal(await page.getByTestId('component-list-tab').count(), 0);
    await page.close();
  });

  it("deleting the Pump group from its menu removes all three; one entry's menu renames in place", async () => {
    const page = await openEditor();
    const list = page.getByTestId('component-list');
    await list.locator('[data-testid="component-list-group"][data-type="Pump"]').click({ button: 'right' });
    const menu = page.getByTestId('component-list-menu');
    assert.deepEqual(await menu.getByRole('menuitem').allTextContents(), [' 삭제']);
    await menu.getByRole('menuitem').click();
    await page.waitForFunction(() => document.querySelectorAll('[data-testid="component-list-entry"]').length === 4);
    assert.deepEqual(
      (await storedComponents(page)).map((c) => c.id),
      ['txt', 'v1', 'v2', 'pipe'],
    );

    // Inline rename through the settings save; Escape keeps the label.
    await entry(page, 'v1').locator('.tv-cl-label').dblclick();
    await page.getByTestId('component-list-rename').fill('  Feed Valve ');
    await page.getByTestId('component-list-rename').press('Enter');
    await entry(page, 'v1').locator('.tv-cl-label').filter({ hasText: 'Feed Valve' }).waitFor();
    await entry(page, 'v2').locator('.tv-cl-label').dblclick();
    await page.getByTestId('component-list-rename').fill('Nope');
    await page.getByTestId('component-list-rename').press('Escape');
    assert.equal(await entry(page, 'v2').locator('.tv-cl-label').textContent(), 'V-2');
    // The entry menu's rename; a label another component has is numbered on.
    await entry(page, 'v2').click({ button: 'right' });
    assert.deepEqual(await menu.getByRole('menuitem').allTextContents(), [' 이름 변경', ' 삭제']);
    await menu.getByRole('menuitem', { name: '이름 변경' }).click();
    await page.getByTestId('component-list-rename').fill('Feed Valve');
    await page.getByTestId('component-list-rename').blur();
    await entry(page, 'v2').locator('.tv-cl-label').filter({ hasText: 'Feed Valve2' }).waitFor();
    const stored = await storedComponents(page);
    assert.deepEqual(
      stored.map((c) => [c.id, c.label]),
      [['txt', undefined], ['v1', 'Feed Valve'], ['v2', 'Feed Valve2'], ['pipe', undefined]],
    );
    await page.close();
  });
});
