// Dynamic tag binding in Chromium against the real application: the sample generator's tags in
// the back end's table and its pages in the page list, the wizard's step checks, and a full run
// that binds a page to a template and one device.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { sql } from './backend.mjs';
import { loggedInPage } from './chromium.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

// A point the project already reads from a device: the sample must not overwrite it.
const kSeeded = { id: 'AHU_1F.OA_Temp', name: '1F outdoor sensor', type: 'AI', address: '40011', unit: 'degC', value: '17.5', scale: 0.1, mobile_expose: 1 };
const kSampleKeys = [
  'AHU_BASE.OA_Temp',
  'AHU_BASE.Fan_Status',
  'AHU_1F.OA_Temp',
  'AHU_1F.Fan_Status',
  'AHU_2F.OA_Temp',
  'AHU_2F.Fan_Status',
  'AHU_3F.OA_Temp',
  'AHU_3F.Fan_Status',
];

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: [kSeeded, { id: 'AHU_2F.OA_Temp', name: '2F sensor', type: 'AI', value: '19', mobile_expose: 1 }] }));
});

after(() => stopSuite(backend, browser));

async function openEditor(pages, activePageId) {
  writeFileSync(path.join(backend.home, 'pages.spg'), JSON.stringify(pages));
  writeFileSync(path.join(backend.home, 'state.sst'), JSON.stringify({ activePageId }));
  const page = await loggedInPage(browser.context, { token: backend.token, mode: 'edit' });
  await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
  await page.locator(`.tv-page-area[data-active-page="${activePageId}"]`).waitFor();
  return page;
}

const tab = (page, id) => page.locator(`[data-testid="page-tab"][data-page-id="${id}"]`);
const wizard = (page) => page.getByTestId('binding-wizard');
const shot = (page, name) => page.screenshot({ path: path.join(kArtefacts, name) });

async function openFromMenu(page, id) {
  await tab(page, id).click({ button: 'right' });
  await page.getByTestId('page-context-menu').getByRole('menuitem', { name: '동적 바인딩 설정' }).click();
  await wizard(page).waitFor();
}

async function alerted(page, text) {
  const dialog = page.getByTestId('alert-dialog');
  await dialog.filter({ hasText: text }).waitFor();
  assert.equal(await dialog.locator('.tv-dialog-message').textContent(), text);
  await dialog.getByRole('button', { name: '확인' }).click();
  await dialog.waitFor({ state: 'detached' });
}

// What the page list holds for one page, as the page manager exports it.
async function exported(page, id) {
  await page.getByTestId('page-manager-button').click();
  const download = page.waitForEvent('download');
  await page.locator(`[data-testid="manager-row"][data-page-id="${id}"]`).getByRole('button', { name: '템플릿 저장' }).click();
  const saved = JSON.parse(readFileSync(await (await download).path(), 'utf8'));
  await page.getByTestId('manager-close').click();
  return saved;
}

const tagRows = () =>
  sql(backend.dbPath, `SELECT id, name, type, value, address, unit FROM tags WHERE id LIKE 'AHU_%' ORDER BY id;`)
    .trim()
    .split('\n')
    .map((line) => line.split('|'));

describe('sample generator', () => {
  it('adds the tags the project lacks and four pages; an existing point keeps its address', async () => {
    const page = await openEditor([{ id: 'home', name: 'Home', components: [] }], 'home');
    await openFromMenu(page, 'home');
    await wizard(page).getByRole('button', { name: '🎁 샘플 만들기' }).click();
    await alerted(
      page,
      "동적 바인딩 학습용 샘플 폴더와 하위 페이지 3개, 샘플 태그 8개가 성공적으로 생성되었습니다!\n\n생성된 '[샘플] 동적 태그 바인딩' 폴더를 열어 테스트해 보세요!",
    );
    await wizard(page).waitFor({ state: 'detached' });

    const rows = tagRows();
    assert.deepEqual(rows.map((r) => r[0]).sort(), [...kSampleKeys].sort());
    const byId = Object.fromEntries(rows.map((r) => [r[0], r]));
    // The seeded points are untouched; the new ones are as the sample writes them.
    assert.deepEqual(byId['AHU_1F.OA_Temp'], ['AHU_1F.OA_Temp', '1F outdoor sensor', 'AI', '17.5', '40011', 'degC']);
    assert.deepEqual(byId['AHU_2F.OA_Temp'].slice(0, 4), ['AHU_2F.OA_Temp', '2F sensor', 'AI', '19']);
    assert.deepEqual(byId['AHU_BASE.OA_Temp'].slice(0, 4), ['AHU_BASE.OA_Temp', '공조기 기준 외기온도', 'AI', '20.0']);
    assert.deepEqual(byId['AHU_3F.Fan_Status'].slice(0, 4), ['AHU_3F.Fan_Status', '3층 공조기 팬상태', 'DI', '1']);

    // The template is active; the four pages follow the project's page, all of one moment.
    const active = await page.getByTestId('page-area').getAttribute('data-active-page');
    const stamp = /^page_sample_tmpl_(\d+)$/.exec(active)?.[1];
    assert.ok(stamp, active);
    await page.getByTestId('page-manager-button').click();
    const ids = await page.getByTestId('manager-row').evaluateAll((rows) => rows.map((r) => [r.dataset.pageId, r.textContent]));
    await page.getByTestId('manager-close').click();
    assert.deepEqual(
      ids.map(([id]) => id),
      ['home', `page_sample_folder_${stamp}`, `page_sample_tmpl_${stamp}`, `page_sample_fixed_${stamp}`, `page_sample_multi_${stamp}`],
    );
    for (const [index, name] of ['[샘플] 동적 태그 바인딩', '[샘플] 공조기 템플릿', '[샘플] 1층 공조기 (고정)', '[샘플] 공조기 전체 (드롭다운)'].entries()) {
      assert.ok(ids[index + 1][1].includes(name), `${ids[index + 1][1]} names ${name}`);
    }
    assert.equal(await page.getByTestId('page-title').getAttribute('data-components'), '7');

    const template = await exported(page, `page_sample_tmpl_${stamp}`);
    assert.deepEqual(template.canvasSettings, { basePrefix: 'AHU_BASE', prefixOptions: '', fixedPrefix: '' });
    assert.deepEqual(
      template.components.map((c) => c.id),
      ['1', '2_lbl', '2_val', '3_lbl', '3_val', '4', '5'].map((suffix) => `comp_${stamp}_${suffix}`),
    );
    const fixed = await exported(page, `page_sample_fixed_${stamp}`);
    assert.deepEqual(fixed.canvasSettings, { basePrefix: 'AHU_BASE', prefixOptions: '', fixedPrefix: 'AHU_1F', sourcePageId: `page_sample_tmpl_${stamp}` });
    const multi = await exported(page, `page_sample_multi_${stamp}`);
    assert.deepEqual(multi.canvasSettings, {
      basePrefix: 'AHU_BASE',
      prefixOptions: 'AHU_1F, AHU_2F, AHU_3F',
      fixedPrefix: '',
      sourcePageId: `page_sample_tmpl_${stamp}`,
    });
    await page.close();
  });

  it('an error answer of the tag upsert is a failure: its alert, and no page added', async () => {
    const page = await openEditor([{ id: 'home', name: 'Home', components: [] }], 'home');
    sql(backend.dbPath, `DELETE FROM tags WHERE id = 'AHU_3F.OA_Temp';`);
    await page.route('**/api/tags', (route) =>
      route.request().method() === 'POST'
        ? route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify({ status: 'error', message: 'Expected list of tags' }) })
        : route.continue(),
    );
    await openFromMenu(page, 'home');
    await wizard(page).getByRole('button', { name: '🎁 샘플 만들기' }).click();
    await alerted(page, '샘플 생성 중 오류가 발생했습니다: Expected list of tags');
    assert.deepEqual(await page.getByTestId('page-tab').evaluateAll((tabs) => tabs.map((t) => t.dataset.pageId)), ['home']);
    await page.close();
  });
});

describe('wizard', () => {
  it('a one-page project has no template to offer: step 1 alerts', async () => {
    const page = await openEditor([{ id: 'home', name: 'Home', components: [] }], 'home');
    // A lone page takes no part in binding: no title-bar button.
    assert.equal(await page.getByTestId('binding-button').count(), 0);
    await openFromMenu(page, 'home');
    assert.equal(await wizard(page).locator('.tv-dialog-title').textContent(), '🔄 동적 태그 바인딩 설정');
    assert.equal(await page.getByTestId('binding-chosen').textContent(), '선택 완료: 이 화면은 독립적으로 동작하는 일반 페이지가 됩니다.');
    assert.equal(await page.getByTestId('binding-forward').textContent(), '일반 화면으로 저장');
    await page.getByTestId('binding-card-dynamic').click();
    assert.equal(await page.getByTestId('binding-chosen').textContent(), '선택 완료: 아래 다음 단계 버튼을 눌러 원본 템플릿을 선택하고 접두사를 설정하세요.');
    await page.getByTestId('binding-forward').click();
    await alerted(page, '원본 템플릿 도면을 선택해 주세요.');
    await page.getByTestId('binding-step-1').waitFor();
    await page.close();
  });

  it('binds a page of a folder to its template and one device; screenshots of the three steps', async () => {
    const pages = [
      { id: 'plant', name: 'Plant', isFolder: true, icon: 'Folder', components: [] },
      {
        id: 'tmpl',
        name: 'AHU template',
        parentId: 'plant',
        components: [{ id: 'v', type: 'ValueBox', x: 100, y: 100, width: 100, height: 30, tags: { val: 'AHU_BASE.OA_Temp' } }],
        canvasSettings: { basePrefix: 'AHU_BASE' },
      },
      { id: 'inst', name: 'AHU 1F', parentId: 'plant', components: [], canvasSettings: { showGrid: false, prefixOptions: 'OLD_1' } },
    ];
    const page = await openEditor(pages, 'inst');
    // A folder's menu has no binding entry.
    await tab(page, 'plant').click({ button: 'right' });
    const entries = await page.getByTestId('page-context-menu').getByRole('menuitem').allTextContents();
    assert.ok(entries.length > 0 && !entries.includes('동적 바인딩 설정'), entries.join());
    await page.getByTestId('binding-button').click();
    await page.getByTestId('page-context-menu').waitFor({ state: 'detached' });
    assert.equal(await page.getByTestId('binding-button').getAttribute('title'), '현재 페이지의 동적 태그 접두사 치환 규칙을 구성합니다.');
    await wizard(page).waitFor();
    // Options without a fixed device: the multi mode, from step 1 (no source yet).
    await page.getByTestId('binding-step-1').waitFor();
    await page.getByTestId('binding-card-dynamic').click();
    await shot(page, 'binding-step1.png');
    await page.getByTestId('binding-forward').click();

    await page.getByTestId('binding-step-2').waitFor();
    assert.equal(await page.getByTestId('binding-source').inputValue(), 'tmpl');
    assert.equal(await page.getByTestId('binding-base-input').inputValue(), 'AHU_BASE');
    assert.deepEqual(await page.locator('.tv-binding-mark-dot').allTextContents(), ['✓', '2', '3']);
    const detected = await page.getByTestId('binding-base-prefixes').locator('button').allTextContents();
    assert.ok(detected.includes('AHU_1F') && detected.includes('AHU_2F'), detected.join());
    // A blank base is refused; typed text is trimmed.
    await page.getByTestId('binding-base-input').fill('');
    await page.getByTestId('binding-forward').click();
    await alerted(page, '템플릿 기준 기기 접두사를 입력해 주세요 (예: AHU_BASE).');
    await page.getByTestId('binding-base-input').fill('  AHU_BASE ');
    assert.equal(await page.getByTestId('binding-base-input').inputValue(), 'AHU_BASE');
    await shot(page, 'binding-step2.png');
    await page.getByTestId('binding-forward').click();

    await page.getByTestId('binding-step-3').waitFor();
    assert.equal(await page.getByTestId('binding-mode-multi').getAttribute('aria-pressed'), 'true');
    const options = page.locator('#modal-prefix-options-input');
    assert.equal(await options.inputValue(), 'OLD_1');
    await page.getByTestId('binding-option-checks').getByLabel('AHU_2F', { exact: true }).check();
    await page.getByTestId('binding-option-checks').getByLabel('AHU_1F', { exact: true }).check();
    assert.equal(await options.inputValue(), 'OLD_1, AHU_2F, AHU_1F');
    await page.getByTestId('binding-option-checks').getByLabel('AHU_2F', { exact: true }).uncheck();
    assert.equal(await options.inputValue(), 'OLD_1, AHU_1F');

    await page.getByTestId('binding-mode-fixed').click();
    await page.getByTestId('binding-forward').click();
    await alerted(page, '연결할 실제 기기 이름을 입력해 주세요 (예: AHU_1F).');
    assert.deepEqual(await page.getByTestId('binding-preview').locator('div').allTextContents(), [' 실시간 치환 공식 미리보기', '• 공식: AHU_BASE ➔ 실제기기명', '• 예시: AHU_BASE.OA_Temp ➔ TARGET.OA_Temp']);
    await page.getByTestId('binding-target-prefixes').getByRole('button', { name: 'AHU_1F' }).click();
    assert.deepEqual(await page.getByTestId('binding-preview').locator('div').allTextContents(), [' 실시간 치환 공식 미리보기', '• 공식: AHU_BASE ➔ AHU_1F', '• 예시: AHU_BASE.OA_Temp ➔ AHU_1F.OA_Temp']);
    await shot(page, 'binding-step3.png');
    await page.getByTestId('binding-forward').click();
    await wizard(page).waitFor({ state: 'detached' });

    // The page now shows the template's drawing, and its settings hold the fixed binding only.
    assert.equal(await page.getByTestId('page-title').getAttribute('data-components'), '1');
    const saved = await exported(page, 'inst');
    assert.deepEqual(saved.canvasSettings, { showGrid: false, basePrefix: 'AHU_BASE', fixedPrefix: 'AHU_1F', prefixOptions: '', sourcePageId: 'tmpl' });
    assert.deepEqual(saved.components, []);
    // Opened again, the wizard starts at the template step.
    await page.getByTestId('binding-button').click();
    await page.getByTestId('binding-step-2').waitFor();
    await page.getByTestId('binding-close').click();
    await wizard(page).waitFor({ state: 'detached' });
    await page.close();
  });
});
