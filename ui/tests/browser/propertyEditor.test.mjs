// The property editor in Chromium against the real application: an engineer double-clicks a
// component, binds tags through the picker, presses Enter and Escape, adds frames past the limit,
// and types with an input method in a dashboard page's settings panel. A browser window writes
// no project files, so what the frame stored is read through the page tab's template export.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { sql } from './backend.mjs';
import { loggedInPage } from './chromium.mjs';
import { seedPages, until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';
import { recordTakenTags, tookRecord } from './takenTags.mjs';

const kTags = [
  { id: 'P1_RUN', name: 'Pump 1 Run', type: 'BO', address: '4', value: '0' },
  { id: 'P1_STS', name: 'Pump 1 Status', type: 'AI', address: 'AI:virtual', value: '1' },
];

const kPages = [
  {
    id: 'main',
    name: 'Plant',
    components: [
      { id: 'pa', type: 'Pump', label: 'Pump', x: 100, y: 100, width: 100, height: 100, tags: { sts: 'P1_STS' } },
      { id: 'sw', type: 'ToggleSwitch', label: 'Switch', x: 400, y: 120, width: 80, height: 40 },
      { id: 'ci', type: 'ChangeImage', label: 'FrameImage', x: 700, y: 100, width: 200, height: 200, frames: [] },
      { id: 'btn', type: 'Button', text: 'Start', x: 100, y: 400, width: 120, height: 40, fill: '#ff0000' },
      {
        id: 'tbl',
        type: 'Table',
        x: 400,
        y: 400,
        width: 300,
        height: 160,
        config: { rows: 4, cols: 3, cells: { '0_0': { value: 'Zone' }, '3_1': { value: '', isTagBinding: true, tagId: 'P1_STS' } } },
      },
      { id: 'vb', type: 'ValueBox', x: 800, y: 400, width: 120, height: 50, tags: { val: 'P1_STS' } },
    ],
  },
  { id: 'dash', name: 'Matrix', components: [{ id: 'mx', type: '_native_matrix', x: 0, y: 0, width: 1920, height: 1080, options: {} }] },
];

// A small picture of our own, as PNG bytes.
const kPng = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==', 'base64');

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: kTags }));
});

after(() => stopSuite(backend, browser));

beforeEach(() => seedPages(backend, kPages));

const shot = async (page, name) => page.screenshot({ path: path.join(kArtefacts, `${name}.png`) });

async function openEditor(pageId = 'main', theme) {
  const page = await loggedInPage(browser.context, { token: backend.token, mode: 'edit' });
  if (theme) await page.addInitScript((t) => localStorage.setItem('scada_theme', t), theme);
  await recordTakenTags(page);
  await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
  await page.locator('[data-testid="active-page"][data-rendered-page="main"]').waitFor();
  if (pageId !== 'main') {
    await page.locator(`[data-testid="page-tab"][data-page-id="${pageId}"]`).click();
    await page.locator(`[data-testid="active-page"][data-rendered-page="${pageId}"]`).waitFor();
  }
  return page;
}

// The centre of a component on screen, from the canvas library's own stage.
async function centreOf(page, id) {
  return page.evaluate((id) => {
    const stage = window.Konva.stages.find((s) => s.findOne(`#${id}`));
    const box = stage.container().getBoundingClientRect();
    const r = stage.findOne(`#${id}`).getClientRect();
    return { x: box.left + r.x + r.width / 2, y: box.top + r.y + r.height / 2 };
  }, id);
}

async function doubleClickOnCanvas(page, id) {
  const at = await centreOf(page, id);
  await page.mouse.dblclick(at.x, at.y);
  await page.getByTestId('property-editor').waitFor();
}

async function storedComponents(page, pageId = 'main') {
  const download = page.waitForEvent('download');
  await page.locator(`[data-testid="page-tab"][data-page-id="${pageId}"]`).click({ button: 'right' });
  await page.getByTestId('page-context-menu').getByRole('menuitem', { name: '템플릿 저장' }).click();
  const file = await download;
  await page.getByTestId('toast').filter({ hasText: '템플릿이 성공적으로 저장되었습니다.' }).first().waitFor();
  return JSON.parse(readFileSync(await file.path(), 'utf8')).components;
}

const stored = async (page, id, pageId) => (await storedComponents(page, pageId)).find((c) => c.id === id);

describe('property editor', () => {
  it('opens on a double click with the family tabs; Escape closes the picker first; Enter saves, not while the picker is open', async () => {
    const page = await openEditor();
    await doubleClickOnCanvas(page, 'pa');
    const editor = page.getByTestId('property-editor');
    assert.equal(await editor.locator('.tv-dialog-title').textContent(), '컴포넌트 설정');
    assert.equal(await page.getByTestId('property-editor-kind').textContent(), 'Pump');
    assert.equal(await page.getByTestId('prop-name').inputValue(), 'Pump');
    assert.deepEqual(await editor.getByRole('tab').allTextContents(), ['데이터 연동', '동작 & 고급', '스타일 설정']);
    assert.equal(await page.getByTestId('props-tab-tag').getAttribute('aria-selected'), 'true');
    // The generic list: the bound status shows by its tag's name.
    assert.equal(await page.getByTestId('role-sts-pick').textContent(), 'Pump 1 Status');
    await shot(page, 'property-editor-tag');

    // The picker opens with the status role's title; Enter there saves nothing, Escape closes only it.
    await page.getByTestId('role-val-pick').click();
    const picker = page.getByTestId('tag-picker');
    await picker.waitFor();
    assert.match(await picker.locator('.tv-dialog-title').textContent(), /아날로그 태그/);
    await page.keyboard.press('Enter');
    assert.equal(await picker.isVisible(), true);
    assert.equal(await editor.isVisible(), true);
    await page.keyboard.press('Escape');
    await picker.waitFor({ state: 'detached' });
    assert.equal(await editor.isVisible(), true);

    // Removing val from the list deletes nothing bound; removing sts deletes its binding.
    await page.getByTestId('role-sts-remove').click();
    await page.getByTestId('prop-name').fill('P-101');
    await page.getByTestId('props-tab-behavior').click();
    await shot(page, 'property-editor-behavior');
    await page.getByTestId('props-tab-style').click();
    await page.getByTestId('preview').locator('canvas').first().waitFor();
    await page.getByTestId('preview-zoom-in').click();
    assert.equal(await page.getByTestId('preview-zoom').textContent(), '120 %');
    await page.getByTestId('preview-zoom-reset').click();
    assert.equal(await page.getByTestId('preview-zoom').textContent(), '100 %');
    await shot(page, 'property-editor-style');
    // The editor moved by its title is back in place when reopened.
    const title = page.getByTestId('property-editor-title');
    const before = await editor.boundingBox();
    const grip = await title.locator('.tv-dialog-title').boundingBox();
    await page.mouse.move(grip.x + 5, grip.y + 5);
    await page.mouse.down();
    await page.mouse.move(grip.x + 105, grip.y + 65, { steps: 4 });
    await page.mouse.up();
    const moved = await editor.boundingBox();
    assert.ok(Math.abs(moved.x - before.x - 100) < 2 && Math.abs(moved.y - before.y - 60) < 2, 'moved by its title');

    await page.getByTestId('prop-name').focus();
    await page.keyboard.press('Enter');
    await editor.waitFor({ state: 'detached' });
    const saved = await stored(page, 'pa');
    assert.equal(saved.name, 'P-101');
    assert.equal(saved.tags.sts, undefined);
    assert.deepEqual(saved.customTags, ['val', 'alarm']);

    await doubleClickOnCanvas(page, 'pa');
    // (Reopened on its first tab, whose height differs: the centre is the place.)
    const centre = (b) => ({ x: Math.round(b.x + b.width / 2), y: Math.round(b.y + b.height / 2) });
    assert.deepEqual(centre(await page.getByTestId('property-editor').boundingBox()), centre(before));
    await page.keyboard.press('Escape');
    await page.getByTestId('property-editor').waitFor({ state: 'detached' });
    await page.close();
  });

  it("a switch's combined field binds command and value, clears the status and names the notifications", async () => {
    const page = await openEditor();
    // Opened from the context menu's settings entry this time.
    const at = await centreOf(page, 'sw');
    await page.mouse.click(at.x, at.y, { button: 'right' });
    await page.getByTestId('ctx-settings').click();
    await page.getByTestId('property-editor').waitFor();
    assert.equal(await page.getByTestId('role-combo').locator('.tv-props-caption').textContent(), '명령/상태 태그 (읽기/쓰기 공용 묶음)');
    await page.getByTestId('role-combo-pick').click();
    const picker = page.getByTestId('tag-picker');
    assert.match(await picker.locator('.tv-dialog-title').textContent(), /명령\/값 태그/);
    await picker.locator('[data-tag-id="P1_RUN"]').dblclick();
    await picker.waitFor({ state: 'detached' });
    assert.equal(await page.getByTestId('role-combo-pick').textContent(), 'Pump 1 Run');
    assert.equal(await page.getByTestId('prop-toastOn').inputValue(), 'Pump 1 Run ON');
    await page.getByTestId('props-save').click();
    const saved = await stored(page, 'sw');
    assert.deepEqual(saved.tags, { action: 'P1_RUN', val: 'P1_RUN', sts: null });
    assert.equal(saved.toastOn, 'Pump 1 Run ON');
    assert.equal(saved.toastOff, 'Pump 1 Run OFF');
    await page.close();
  });

  it('a Button with only fill shows it as background and saves it; an emptied number keeps its value', async () => {
    const page = await openEditor();
    await doubleClickOnCanvas(page, 'btn');
    await page.getByTestId('props-tab-style').click();
    assert.equal(await page.getByTestId('prop-background').inputValue(), '#ff0000');
    await page.getByTestId('prop-borderWidth').fill('4');
    await page.getByTestId('prop-borderWidth').fill('');
    await page.getByTestId('props-save').click();
    const saved = await stored(page, 'btn');
    assert.equal(saved.style.backgroundColor, '#ff0000');
    assert.equal(saved.style.strokeWidth, 4);
    await page.close();
  });

  it('the table keeps the cells of rows it no longer shows; the value box tab shows its sample', async () => {
    const page = await openEditor();
    await doubleClickOnCanvas(page, 'tbl');
    assert.equal(await page.getByTestId('property-editor').locator('.tv-dialog-title').textContent(), '표(Table) 설정');
    assert.equal(await page.getByTestId('props-tab-table').getAttribute('aria-selected'), 'true');
    assert.equal(await page.locator('[data-cell="3_1"]').textContent(), ' Pump 1 Status');
    await shot(page, 'property-editor-table');
    await page.getByTestId('prop-tableRows').fill('2');
    assert.equal(await page.locator('[data-cell]').count(), 6);
    await page.getByTestId('props-save').click();
    const table = await stored(page, 'tbl');
    assert.equal(table.config.rows, 2);
    assert.deepEqual(table.config.cells['3_1'], { value: '', isTagBinding: true, tagId: 'P1_STS' });

    await doubleClickOnCanvas(page, 'vb');
    assert.deepEqual(await page.getByTestId('property-editor').getByRole('tab').allTextContents(), ['태그 값 설정', '동작 & 고급']);
    await until(async () => (await page.getByTestId('vb-sample').textContent()) === '1.0', 'the live sample');
    await shot(page, 'property-editor-valuebox');
    await page.getByTestId('props-cancel').click();
    await page.close();
  });

  it('the style tab in the dark theme: the preview follows ON and OFF', async () => {
    const page = await openEditor('main', 'dark');
    await doubleClickOnCanvas(page, 'pa');
    await page.getByTestId('props-tab-style').click();
    await page.getByTestId('preview').locator('canvas').first().waitFor();
    await page.getByTestId('preview-off').click();
    assert.equal(await page.getByTestId('preview-off').getAttribute('class'), 'tv-btn tv-btn-small active');
    await shot(page, 'property-editor-style-dark');
    await page.getByTestId('props-cancel').click();
    await page.close();
  });

  it('frames stop at eight with the alert', async () => {
    const page = await openEditor();
    await doubleClickOnCanvas(page, 'ci');
    await page.getByTestId('props-tab-style').click();
    const files = Array.from({ length: 10 }, (_, i) => ({ name: `f${i}.png`, mimeType: 'image/png', buffer: kPng }));
    await page.getByTestId('frame-input').setInputFiles(files);
    const alert = page.getByTestId('alert-dialog');
    await alert.filter({ hasText: '프레임은 최대 8장까지 추가할 수 있습니다.' }).waitFor();
    await until(async () => (await page.getByTestId('frame').count()) === 8, 'eight frames');
    await shot(page, 'property-editor-frames');
    // Enter closes the alert, not the editor.
    await page.keyboard.press('Enter');
    await alert.waitFor({ state: 'detached' });
    assert.equal(await page.getByTestId('property-editor').isVisible(), true);
    await page.getByTestId('props-save').click();
    const saved = await stored(page, 'ci');
    assert.equal(saved.frames.length, 8);
    assert.ok(saved.frames.every((f) => f.startsWith('data:image/png;base64,')));
    await page.close();
  });

  it('the dashboard panel reports a composed text once', async () => {
    const page = await openEditor('dash');
    await page.getByTestId('side-tab-library').click();
    const panel = page.getByTestId('native-panel');
    await panel.waitFor();
    assert.equal(await panel.locator('.tv-side-heading').textContent(), '대시보드 속성 설정');
    const field = page.getByTestId('option-mainTitle');
    assert.equal(await field.getAttribute('placeholder'), 'SCADA MATRIX CONTROL');
    await field.click();
    const cdp = await page.context().newCDPSession(page);
    for (const text of ['ㅎ', '하', '한']) await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    assert.equal(await field.inputValue(), '한');
    await cdp.send('Input.insertText', { text: '한' });
    await until(async () => (await field.inputValue()) === '한', 'the composed text');
    await shot(page, 'property-editor-dashboard-panel');
    assert.equal((await stored(page, 'mx', 'dash')).options.mainTitle, '한');
    // One update: a single undo takes the whole text back.
    await page.getByTestId('etb-undo').click();
    assert.equal((await stored(page, 'mx', 'dash')).options.mainTitle, undefined);
    await page.close();
  });

  // Last: it adds a tag to the back end.
  it('a tag added in the tag manager in edit mode is named at once in the editor, the trend and the report', async () => {
    // A collection model that takes the tag about to be added (the first virtual analogue key).
    sql(
      backend.dbPath,
      `CREATE TABLE IF NOT EXISTS tag_history_2026_03 (time DATETIME NOT NULL, tag_id VARCHAR NOT NULL, value FLOAT, quality INTEGER DEFAULT 192, PRIMARY KEY (time, tag_id));
       INSERT OR REPLACE INTO tag_history_2026_03 VALUES ('2026-03-10 14:00:00', 'analog_virtual_1', 21.5, 192);`,
    );
    writeFileSync(path.join(backend.home, 'history.shs'), JSON.stringify([{ id: 'm_air', name: 'Air model', tags: ['analog_virtual_1'], interval: '1분', unit: '' }]));
    const page = await openEditor();
    await page.locator('.tv-menu-title', { hasText: '도구(T)' }).click();
    await page.locator('.tv-menu-item', { hasText: '태그 관리(T)...' }).click();
    const manager = page.getByTestId('tag-manager');
    await manager.waitFor();
    await manager.locator('[data-node="group_VA"]').click();
    await manager.getByRole('button', { name: '아날로그 태그 추가' }).click();
    const grid = manager.getByTestId('tag-entry');
    await grid.locator('input[aria-label=name]').first().fill('Supply temperature');
    const key = (await grid.locator('.tv-tags-entry-key').first().textContent()).trim();
    assert.equal(key, 'analog_virtual_1');
    await grid.getByRole('button', { name: '1개 등록' }).click();
    const alert = page.getByTestId('alert-dialog');
    await alert.filter({ hasText: '1개 가상 태그 추가 완료' }).waitFor();
    await alert.getByRole('button', { name: '확인' }).click();
    await alert.waitFor({ state: 'detached' });
    // The window's tag list holds the new tag without a reload of the page.
    await tookRecord(page, key);
    await manager.getByRole('button', { name: '닫기', exact: true }).click();
    const confirm = page.getByTestId('confirm-dialog');
    if (await confirm.count()) await confirm.getByRole('button', { name: '확인' }).click();
    await manager.waitFor({ state: 'detached' });

    await doubleClickOnCanvas(page, 'vb');
    await page.getByTestId('role-val-pick').click();
    const picker = page.getByTestId('tag-picker');
    await picker.locator('.tv-picker-kind[data-kind="VA"]').click();
    await picker.locator(`[data-tag-id="${key}"]`).dblclick();
    await picker.waitFor({ state: 'detached' });
    assert.equal(await page.getByTestId('role-val-pick').textContent(), 'Supply temperature');
    await until(async () => (await page.getByTestId('vb-sample').textContent()) !== '---', 'the live sample');
    assert.match(await page.getByTestId('vb-sample').textContent(), /^\d/);
    await page.getByTestId('props-cancel').click();

    // The trend's pen and the report's column of a model with the tag: its name, not its key.
    await page.evaluate(() => (location.hash = '#/edit/trend'));
    await page.getByTestId('trend-screen').waitFor();
    await page.getByTestId('trend-add-chart').click();
    await page.getByTestId('trend-model-card').filter({ hasText: 'Air model' }).click();
    await page.getByTestId('trend-picker-add').click();
    await page.getByTestId('trend-pen').locator('.tv-trend-pen-name').filter({ hasText: 'Supply temperature' }).waitFor();
    await page.getByTestId('trend-tab-table').click();
    const pane = page.getByTestId('report-pane-left');
    await pane.getByRole('button', { name: '모델 선택' }).click();
    const models = page.getByTestId('report-model-dialog');
    await models.locator('[data-model-id="m_air"]').click();
    await models.getByRole('button', { name: '확인 (1개)' }).click();
    await models.waitFor({ state: 'detached' });
    await page.getByLabel('start').fill('2026-03-01T00:00');
    await page.getByLabel('end').fill('2026-03-31T23:59');
    await pane.getByRole('button', { name: '조회' }).click();
    await pane.locator('.tv-report-row').first().waitFor();
    assert.deepEqual((await pane.locator('.tv-report-head [role="columnheader"]').allTextContents()).slice(1), ['Supply temperature']);
    await page.close();
  });
});
