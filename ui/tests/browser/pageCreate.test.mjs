// The page creation dialog and the smart wizard in Chromium: what the dialogs hand to the page
// list's create and import operations, on the browser road (no shell: built-in cards, the
// browser's file chooser) and on the desktop road, where a stand-in for the shell bridge answers
// get_templates with the shipped template files and open_files_multiple with chosen files.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { staticServer } from './backend.mjs';
import { launchChromium } from './chromium.mjs';
import { buildHarness } from './harness/build.mjs';
import { kArtefacts } from './suite.mjs';

const kShippedTemplates = path.resolve(import.meta.dirname, '../../../resources/templates');

// The listing get_templates makes of a templates folder: each object with "filename" and, inside
// a sub-folder, "folderCategory".
function listTemplates(root, sub = '') {
  const out = [];
  for (const name of readdirSync(path.join(root, sub))) {
    const relative = sub ? `${sub}/${name}` : name;
    if (statSync(path.join(root, relative)).isDirectory()) out.push(...listTemplates(root, relative));
    else if (name.endsWith('.sgx')) {
      const object = { ...JSON.parse(readFileSync(path.join(root, relative), 'utf8')), filename: name };
      if (sub) object.folderCategory = sub;
      out.push(object);
    }
  }
  return out;
}

const kExtraTemplates = [
  {
    name: '수배전반',
    filename: '수배전반.sgx',
    folderCategory: 'energe-page',
    canvasSettings: { basePrefix: 'MCC_1', prefixOptions: 'MCC_1, MCC_2' },
    components: [{ id: 'm1', type: 'PowerMeter', x: 10, y: 10, width: 100, height: 60, tags: { val: 'MCC_1_KW' } }],
  },
  { name: '배수펌프', filename: '배수펌프.sgx', folderCategory: 'mechanic-page', components: [{ id: 'p', type: 'Pump', text: '배수펌프' }] },
  {
    name: '냉동기',
    filename: '냉동기.sgx',
    folderCategory: 'mechanic-page',
    components: [
      { id: 'ch1', type: 'Chiller', x: 100, y: 100, width: 200, height: 150, text: '1호기 냉동기' },
      { id: 'ch2', type: 'Chiller', x: 700, y: 100, width: 200, height: 150, text: '2호기 냉동기' },
      { id: 'pipe1', type: 'Pipe', x: 300, y: 160, width: 400, height: 20 },
      { id: 'pipe2', type: 'Pipe', x: 1150, y: 160, width: 300, height: 20 },
      { id: 'tower', type: 'Image', x: 1300, y: 400, width: 200, height: 200, src: 'cooling_tower_isometric.png' },
    ],
  },
];

let browser;
let out;
let served;
let templates;

before(async () => {
  templates = [...listTemplates(kShippedTemplates), ...kExtraTemplates];
  // index.html is what the static server answers for a path it does not have (the favicon).
  out = await buildHarness('pagecreate', { pages: ['index', 'pageCreate'] });
  served = await staticServer(out);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  served?.server.close();
  if (out) rmSync(out, { recursive: true, force: true });
});

const kPages = [
  { id: 'page_1', name: 'Main' },
  { id: 'page_2', name: '종합화면' },
  { id: 'page_3', name: '지하 설비', isFolder: true },
];

// desktop: the stand-in bridge with the template listing and the files the open dialog gives.
async function openDialog({ desktop = false, files = [] } = {}) {
  const page = await browser.context.newPage();
  await page.addInitScript(
    ({ pages, desktop, templates, files }) => {
      window.__harnessPages = pages;
      if (!desktop) return;
      window.__invoked = [];
      const quiet = async () => undefined;
      window.__TAVRIX__ = {
        core: {
          invoke: async (command, args) => {
            window.__invoked.push({ command, args });
            if (command === 'get_templates') return templates;
            if (command === 'open_files_multiple') return { canceled: false, files };
            return null;
          },
        },
        event: { listen: async () => () => undefined, emit: quiet },
        window: { label: async () => 'main', setTitle: quiet, setIcon: quiet, startDragging: quiet, minimize: quiet },
      };
    },
    { pages: kPages, desktop, templates, files },
  );
  await page.goto(`http://127.0.0.1:${served.port}/pageCreate.html`);
  const dialog = page.getByTestId('page-create-dialog');
  await dialog.waitFor();
  return { page, dialog };
}

const created = (page) => page.evaluate(() => window.__created);
const card = (dialog, id) => dialog.locator(`[data-entry-id="${id}"]`);

async function closeAlert(page, text) {
  const alert = page.getByTestId('alert-dialog');
  await alert.getByText(text).waitFor();
  await alert.getByRole('button', { name: '확인' }).click();
  await alert.waitFor({ state: 'detached' });
}

function shoot(page, name) {
  mkdirSync(kArtefacts, { recursive: true });
  return page.screenshot({ path: path.join(kArtefacts, name) });
}

describe('page creation dialog', () => {
  it('an empty page: a taken name is refused, a new one is created top-level with the chosen icon', async () => {
    const { page, dialog } = await openDialog();
    // No shell in a plain browser: the template categories say so once the load has failed.
    await dialog.locator('[data-category="기계설비"]').getByText('등록된 템플릿이 없습니다.').waitFor();
    const name = dialog.locator('#tv-pc-name');
    assert.equal(await name.inputValue(), '빈 페이지');
    await name.fill('Main');
    await dialog.getByRole('button', { name: '생성', exact: true }).click();
    // Escape closes the alert on top, not the dialog under it.
    await page.getByTestId('alert-dialog').getByText('이미 해당 이름이 존재합니다.').waitFor();
    await page.keyboard.press('Escape');
    await page.getByTestId('alert-dialog').waitFor({ state: 'detached' });
    assert.equal(await page.locator('#state').textContent(), 'open');
    await name.fill('  ');
    await name.press('Enter');
    await closeAlert(page, '페이지 이름을 입력하세요.');
    await name.fill('Lobby');
    await dialog.locator('[data-icon="Zap"]').click();
    await name.press('Enter');
    await page.locator('#state', { hasText: 'closed' }).waitFor();
    assert.deepEqual(await created(page), [
      {
        input: 'Lobby',
        options: { components: [], icon: 'Zap', parentId: null, isFolder: false, basePrefix: '', prefixOptions: '', fixedPrefix: '' },
      },
    ]);
    await page.close();
  });

  it('a plug-in page takes only an http(s) address; a cancelled prompt creates nothing', async () => {
    const { page, dialog } = await openDialog();
    await card(dialog, 'external_plugin').click();
    assert.equal(await dialog.locator('#tv-pc-name').inputValue(), '외부 웹 URL 플러그인');
    await dialog.locator('#tv-pc-parent').selectOption({ label: '지하 설비' });
    const create = dialog.getByRole('button', { name: '생성', exact: true });
    const prompt = page.getByTestId('prompt-dialog');

    await create.click();
    await prompt.getByText('플러그인 URL 주소 (또는 로컬 내부 경로)를 입력하세요:').waitFor();
    assert.equal(await prompt.locator('input').inputValue(), 'http://localhost:3000/');
    await prompt.locator('input').fill('javascript:alert(document.cookie)');
    await prompt.locator('input').press('Enter');
    await closeAlert(page, '허용되지 않는 주소입니다: javascript:alert(document.cookie)');

    await create.click();
    await prompt.getByRole('button', { name: '취소' }).click();
    await prompt.waitFor({ state: 'detached' });
    assert.deepEqual(await created(page), []);
    assert.equal(await page.locator('#state').textContent(), 'open');

    await create.click();
    await prompt.locator('input').fill('https://127.0.0.1:8443/panel');
    await prompt.locator('input').press('Enter');
    await page.locator('#state', { hasText: 'closed' }).waitFor();
    const [{ input, options }] = await created(page);
    assert.equal(input, '외부 웹 URL 플러그인');
    assert.deepEqual(options.components, [{ id: 'plugin_root', type: '_plugin_iframe', url: 'https://127.0.0.1:8443/panel' }]);
    assert.equal(options.parentId, 'page_3');
    await page.close();
  });

  it('a group folder is named "새 폴더" and carries the folder icon', async () => {
    const { page, dialog } = await openDialog();
    await dialog.getByLabel('그룹 폴더 (Group Folder)').check();
    assert.equal(await dialog.locator('#tv-pc-name').inputValue(), '새 폴더');
    await dialog.getByRole('button', { name: '생성', exact: true }).click();
    await page.locator('#state', { hasText: 'closed' }).waitFor();
    assert.deepEqual(await created(page), [
      {
        input: '새 폴더',
        options: { components: [], icon: 'Folder', parentId: null, basePrefix: '', prefixOptions: '', fixedPrefix: '', isFolder: true },
      },
    ]);
    await page.close();
  });

  it('multiple pages: a drag selects the cards it crosses, names are made unique, one call under the folder', async () => {
    const { page, dialog } = await openDialog({ desktop: true });
    await card(dialog, 'dyn_배수펌프.sgx').waitFor();
    // The shipped main page and the template of the "energe-page" folder are where they belong.
    await dialog.locator('[data-category="메인화면"]').getByRole('button', { name: /메인화면/ }).click();
    assert.equal(await card(dialog, 'dyn_종합화면.sgx').count(), 1);
    assert.equal(await dialog.locator('[data-category="메인화면"]').locator('[data-entry-id="dyn_종합화면.sgx"]').count(), 1);
    assert.equal(await dialog.locator('[data-category="전력설비"]').locator('[data-entry-id="dyn_수배전반.sgx"]').count(), 1);
    assert.equal(await dialog.locator('[data-category="전력설비"]').locator('[data-entry-id="dyn_에너지 모니터링.sgx"]').count(), 1);
    await dialog.locator('[data-category="기계설비"]').getByText('위생설비 (Plumbing / 수자원)').waitFor();

    await dialog.getByRole('button', { name: '다중 생성' }).click();
    await dialog.getByText('(다중 생성 모드)').waitFor();
    // Press on the first main card and drag across two more of its row.
    const ids = ['future_hologram', 'cyber_matrix', 'sf_dystopia_city'];
    await card(dialog, ids[0]).scrollIntoViewIfNeeded();
    const boxes = [];
    for (const id of ids) boxes.push(await card(dialog, id).boundingBox());
    const centre = (box) => [box.x + box.width / 2, box.y + box.height / 2];
    await page.mouse.move(...centre(boxes[0]));
    await page.mouse.down();
    await page.mouse.move(...centre(boxes[1]), { steps: 4 });
    await page.mouse.move(...centre(boxes[2]), { steps: 4 });
    await page.mouse.up();
    // Then the shipped page already in the list, and the empty page out.
    await card(dialog, 'dyn_종합화면.sgx').click();
    await card(dialog, 'empty').click();
    assert.equal(await dialog.locator('[aria-selected="true"]').count(), 4);
    assert.equal(await dialog.locator('#tv-pc-name').isDisabled(), true);
    await dialog.locator('#tv-pc-parent').selectOption({ label: '지하 설비' });
    await shoot(page, 'page-create-dialog.png');
    await dialog.getByRole('button', { name: '생성', exact: true }).click();
    await page.locator('#state', { hasText: 'closed' }).waitFor();

    const calls = await created(page);
    assert.equal(calls.length, 1);
    const batch = calls[0].input;
    assert.deepEqual(
      batch.map((p) => [p.name, p.icon, p.parentId, p.components.map((c) => c.type ?? c.id)[0]]),
      [
        ['미래형 홀로그램 메인', 'LayoutTemplate', 'page_3', '_native_cyber'],
        ['사이버 매트릭스 대시보드', 'LayoutTemplate', 'page_3', '_native_matrix'],
        ['디스토피아 미래도시', 'LayoutTemplate', 'page_3', '_native_dystopia_city'],
        ['종합화면 (1)', 'LayoutTemplate', 'page_3', 'DashboardTitle'],
      ],
    );
    const shipped = JSON.parse(readFileSync(path.join(kShippedTemplates, 'main-page/종합화면.sgx'), 'utf8'));
    assert.deepEqual(batch[3].components, shipped.components);
    await page.close();
  });

  it('a template with a prefix list: the fixed page carries the chosen prefix, the drop-down page the list', async () => {
    for (const [mode, want] of [
      ['단일 고정 페이지', { name: '수배전반 (MCC_2)', basePrefix: 'MCC_1', prefixOptions: '', fixedPrefix: 'MCC_2' }],
      ['다중 선택 드롭다운', { name: '수배전반 (MCC_1)', basePrefix: 'MCC_1', prefixOptions: 'MCC_1, MCC_2', fixedPrefix: '' }],
    ]) {
      const { page, dialog } = await openDialog({ desktop: true });
      await card(dialog, 'dyn_수배전반.sgx').click();
      const box = dialog.getByTestId('prefix-binding');
      await box.getByLabel(mode).check();
      if (want.fixedPrefix) {
        await box.locator('#tv-pc-fixed').selectOption('MCC_2');
        await dialog.locator('#tv-pc-name').fill(want.name);
      }
      assert.equal(await dialog.locator('#tv-pc-name').inputValue(), want.name);
      await dialog.getByRole('button', { name: '생성', exact: true }).click();
      await page.locator('#state', { hasText: 'closed' }).waitFor();
      const [{ input, options }] = await created(page);
      assert.deepEqual({ name: input, basePrefix: options.basePrefix, prefixOptions: options.prefixOptions, fixedPrefix: options.fixedPrefix }, want);
      assert.equal(options.icon, 'LayoutTemplate');
      await page.close();
    }
  });

  it('search by a sub-group title, a query that finds nothing, Escape closes', async () => {
    const { page, dialog } = await openDialog({ desktop: true });
    const search = dialog.getByPlaceholder('템플릿 검색...');
    await search.fill('plumbing');
    await card(dialog, 'dyn_배수펌프.sgx').waitFor();
    // The sub-group's two shipped templates, nothing else.
    assert.deepEqual(await dialog.locator('[data-entry-id]').evaluateAll((els) => els.map((e) => e.getAttribute('data-entry-id'))), ['dyn_배수펌프.sgx', 'dyn_수조설비.sgx']);
    await search.fill('없는 화면');
    await dialog.getByText('검색 결과와 일치하는 템플릿이 없습니다.').waitFor();
    await dialog.getByText('다른 키워드로 다시 검색해 보세요.').waitFor();
    await page.keyboard.press('Escape');
    await page.locator('#state', { hasText: 'closed' }).waitFor();
    assert.deepEqual(await created(page), []);
    await page.close();
  });

  it('.sgx files: the shell dialog hands each file over; a drop passes only .sgx files', async () => {
    const files = [
      { filePath: '/home/op/templates/AHU-1.SGX', content: '{"components":[]}' },
      { filePath: '/home/op/templates/pump.sgx', content: '[]' },
    ];
    const { page, dialog } = await openDialog({ desktop: true, files });
    await dialog.getByTestId('sgx-import').click();
    await page.locator('#state', { hasText: 'closed' }).waitFor();
    assert.deepEqual(await page.evaluate(() => window.__imported), [
      { text: '{"components":[]}', name: 'AHU-1' },
      { text: '[]', name: 'pump' },
    ]);
    const call = (await page.evaluate(() => window.__invoked)).find((c) => c.command === 'open_files_multiple');
    assert.deepEqual(call.args, { options: { title: '템플릿 불러오기 (.sgx)', filters: [{ name: 'SCADA Graphic Template', extensions: ['sgx'] }] } });

    await page.locator('#open').click();
    const area = page.getByTestId('sgx-import');
    const transfer = await page.evaluateHandle(() => {
      const data = new DataTransfer();
      data.items.add(new File(['{"name":"x","components":[]}'], 'Boiler.Sgx'));
      data.items.add(new File(['not a template'], 'notes.txt'));
      return data;
    });
    await area.dispatchEvent('drop', { dataTransfer: transfer });
    await page.locator('#state', { hasText: 'closed' }).waitFor();
    assert.deepEqual((await page.evaluate(() => window.__imported)).slice(2), [{ text: '{"name":"x","components":[]}', name: 'Boiler' }]);
    await page.close();
  });

  it('in a browser the import area opens the browser file chooser', async () => {
    const { page, dialog } = await openDialog();
    const folder = mkdtempSync(path.join(tmpdir(), 'tavrix-sgx-'));
    const file = path.join(folder, '급탕.sgx');
    writeFileSync(file, '{"components":[{"id":"a"}]}');
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), dialog.getByTestId('sgx-import').click()]);
    await chooser.setFiles(file);
    await page.locator('#state', { hasText: 'closed' }).waitFor();
    assert.deepEqual(await page.evaluate(() => window.__imported), [{ text: '{"components":[{"id":"a"}]}', name: '급탕' }]);
    rmSync(folder, { recursive: true, force: true });
    await page.close();
  });
});

describe('smart wizard', () => {
  it('one unit, mirrored: the second unit and its pipe are gone, the tower becomes its own symbol; cancel goes back', async () => {
    const { page, dialog } = await openDialog({ desktop: true });
    await dialog.getByRole('button', { name: '스마트 마법사 PRO' }).click();
    const wizard = page.getByTestId('smart-wizard-dialog');
    await wizard.getByText('좌측에서 템플릿을 선택하여 옵션을 활성화하세요').waitFor();
    assert.equal(await wizard.getByRole('button', { name: '스마트 화면 생성' }).isDisabled(), true);
    await wizard.getByRole('button', { name: '취소' }).click();
    await page.getByTestId('page-create-dialog').waitFor();

    await page.getByTestId('page-create-dialog').getByRole('button', { name: '스마트 마법사 PRO' }).click();
    await wizard.locator('[data-template-id="dyn_냉동기.sgx"]').click();
    const name = wizard.getByLabel('Step 2. 페이지 기본 정보');
    assert.equal(await name.inputValue(), '냉동기_자동생성');
    await wizard.getByText('장비 대수 스케일링').waitFor();
    await wizard.getByText('단일 구성 (1대)').click();
    await wizard.getByText('좌우 반전 모드').click();
    await shoot(page, 'smart-wizard-dialog.png');
    await name.fill('');
    await wizard.getByRole('button', { name: '스마트 화면 생성' }).click();
    await closeAlert(page, '페이지 이름을 입력해주세요.');
    await name.fill('냉동기 1대');
    await wizard.getByRole('button', { name: '스마트 화면 생성' }).click();
    await page.getByTestId('toast').filter({ hasText: '냉동기 1대 자동 생성 완료' }).waitFor();
    await page.locator('#state', { hasText: 'closed' }).waitFor();

    const [{ input, options }] = await created(page);
    assert.equal(input, '냉동기 1대');
    // Box 100..1500: x becomes 1600 - x - width.
    assert.deepEqual(
      options.components.map((c) => [c.id, c.type, c.x, c.src]),
      [
        ['ch1', 'Chiller', 1300, undefined],
        ['pipe1', 'Pipe', 900, undefined],
        ['tower', 'CoolingTower2D', 100, undefined],
      ],
    );
    await page.close();
  });
});
