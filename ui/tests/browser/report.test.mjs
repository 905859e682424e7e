// The report table in Chromium under Seoul time against the real back end: history rows seeded at
// known local times come back at those times, past the back end's per-answer limit, and the three
// exports hold what the left pane shows.
process.env.TZ = 'Asia/Seoul';

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import * as XLSX from '@e965/xlsx';

import { sql, startBackend, staticServer } from './backend.mjs';
import { launchChromium } from './chromium.mjs';
import { buildHarness } from './harness/build.mjs';
import { kArtefacts } from './suite.mjs';

const kTags = [
  { id: 't_supply', name: '공급 온도', type: 'AI', address: '30001', value: '0', unit: '℃' },
  { id: 't_return', name: '환수 온도', type: 'AI', address: '30002', value: '0' },
  { id: 't_mode', name: 'Mode, "A"', type: 'AI', address: '30003', value: '0' },
  { id: 't_boiler', name: '보일러 출구', type: 'AI', address: '30004', value: '0' },
];
const kModels = [
  { id: 'm_chiller', name: '냉동기 모델', interval: '1분', tags: ['AI:t_supply', 't_return', 't_mode'] },
  { id: 'm_boiler', name: '보일러 모델', interval: '1시간', tags: ['t_boiler'] },
];
// One sample a minute from 2026-11-20 00:00 (local): 3 x 5200 samples, past the 3 x 5000 one
// answer holds, so the newest ones come only from a second answer.
const kMinutes = 5200;
const supply = (i) => 20 + (i % 7) * 1.255;

let backend;
let browser;
let out;
let served;
let files;

before(async () => {
  backend = await startBackend({ tags: kTags });
  sql(
    backend.dbPath,
    `CREATE TABLE IF NOT EXISTS tag_history_2026_11 (time DATETIME NOT NULL, tag_id VARCHAR NOT NULL, value FLOAT, quality INTEGER DEFAULT 192, PRIMARY KEY (time, tag_id));
     WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ${kMinutes - 1})
     INSERT INTO tag_history_2026_11 SELECT strftime('%Y-%m-%d %H:%M:%S', '2026-11-20 00:00:00', '+' || i || ' minutes'), t.id,
       CASE t.id WHEN 't_supply' THEN 20 + (i % 7) * 1.255 WHEN 't_return' THEN i % 10 ELSE 3 END, 192
     FROM n, (SELECT 't_supply' AS id UNION ALL SELECT 't_return' UNION ALL SELECT 't_mode') AS t;
     INSERT INTO tag_history_2026_11 VALUES ('2026-11-21 08:00:00', 't_boiler', 61.5, 192), ('2026-11-21 09:00:00', 't_boiler', 62.25, 192);`,
  );
  out = await buildHarness('report', { pages: ['index', 'report'] });
  served = await staticServer(out, backend.apiPort);
  browser = await launchChromium();
  files = mkdtempSync(path.join(tmpdir(), 'tavrix-report-'));
  mkdirSync(kArtefacts, { recursive: true });
});

after(async () => {
  await browser?.close();
  served?.server.close();
  await backend?.stop();
  for (const dir of [out, files]) if (dir) rmSync(dir, { recursive: true, force: true });
});

async function chooseModel(page, pane, modelId) {
  await page.getByTestId(pane).getByRole('button', { name: '모델 선택' }).click();
  const dialog = page.getByTestId('report-model-dialog');
  await dialog.getByText('출력일보에 표시할 모델을 복수 선택하세요').waitFor();
  await dialog.locator(`[data-model-id="${modelId}"]`).click();
  await dialog.getByRole('button', { name: '확인 (1개)' }).click();
  await dialog.waitFor({ state: 'detached' });
}

// The period typed and the left pane's query button pressed.
async function queryRange(page, start, end, button = '조회') {
  await page.getByLabel('start').fill(start);
  await page.getByLabel('end').fill(end);
  await page.getByTestId('report-pane-left').getByRole('button', { name: button }).click();
}

async function download(page, title) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.getByTitle(title).click()]);
  const target = path.join(files, file.suggestedFilename());
  await file.saveAs(target);
  return { name: file.suggestedFilename(), target, url: file.url() };
}

describe('report table', () => {
  let page;

  it('reads local history times as local times, past one answer, and shows the newest first', async () => {
    page = await browser.context.newPage();
    await page.goto(`http://127.0.0.1:${served.port}/report.html?models=${encodeURIComponent(JSON.stringify(kModels))}`);
    const left = page.getByTestId('report-pane-left');
    await left.getByText('모델을 선택해주세요').waitFor();
    await left.getByText('표시할 데이터가 없습니다.').waitFor();
    await chooseModel(page, 'report-pane-left', 'm_chiller');
    await left.getByText('선택된 모델: 냉동기 모델').waitFor();
    // The query button is above the hint.
    await left.getByText('위의 조회 버튼을 클릭하여 데이터를 불러오세요.').waitFor();
    await page.getByLabel('start').fill('2026-11-20T00:00');
    await page.getByLabel('end').fill('2026-11-23T23:59');
    const asked = [];
    page.on('request', (r) => r.url().includes('/api/tag-history') && asked.push(new URL(r.url()).searchParams));
    await left.getByRole('button', { name: '조회' }).click();
    await left.getByTestId('report-counter').getByText(`${kMinutes} / ${kMinutes}건`).waitFor();
    // Local bounds, no zone; the newest minute came from the second answer.
    assert.equal(asked[0].get('start'), '2026-11-20T00:00:00');
    assert.equal(asked[0].get('end'), '2026-11-23T23:59:59');
    assert.equal(asked[0].get('limit'), '5000');
    assert.ok(asked.length >= 2, `one answer only: ${asked.length}`);
    const first = left.locator('.tv-report-row').first();
    assert.equal(await first.locator('[role="cell"]').first().textContent(), '2026. 11. 23. 오후 2:39:00');
    assert.equal(await first.locator('[role="cell"]').nth(1).textContent(), supply(kMinutes - 1).toFixed(2));
    assert.deepEqual(
      await left.locator('.tv-report-head [role="columnheader"]').allTextContents(),
      ['📅 시간 ▼', '공급 온도 (℃)', '환수 온도', 'Mode, "A"'],
    );
    // 5199 % 10 = 9 is a badge; a zero is drawn plain.
    assert.equal(await first.locator('[role="cell"]').nth(2).locator('.tv-report-badge').count(), 1);
    assert.equal(await left.locator('[data-look="zero"] .tv-report-badge').count(), 0);
    assert.ok((await left.locator('[data-look="zero"]').count()) > 0);
  });

  it('hourly output keeps the first row of each hour; the time head flips the order', async () => {
    const left = page.getByTestId('report-pane-left');
    await page.getByTestId('report-period').selectOption({ label: '시간별' });
    await left.getByTestId('report-counter').getByText(`87 / ${kMinutes}건`).waitFor();
    assert.equal(await left.locator('.tv-report-row').first().locator('[role="cell"]').first().textContent(), '2026. 11. 23. 오후 2:00:00');
    await left.getByTestId('report-time-head').click();
    assert.equal(await left.locator('.tv-report-row').first().locator('[role="cell"]').first().textContent(), '2026. 11. 20. 오전 12:00:00');
    await left.getByTestId('report-time-head').click();
    await page.getByTestId('report-summary').getByText('모델: 냉동기 모델').waitFor();
  });

  it('CSV: a Blob URL, byte-order mark, quoted title, full times, the left pane only', async () => {
    const csv = await download(page, 'CSV 다운로드');
    assert.ok(csv.url.startsWith('blob:'), csv.url);
    assert.match(csv.name, /^Report_냉동기 모델_2026-11-20T00.00_2026-11-23T23.59\.csv$/);
    const text = readFileSync(csv.target, 'utf8');
    assert.ok(text.startsWith('\uFEFF'));
    const lines = text.slice(1).split('\n');
    assert.equal(lines[0], 'Time,공급 온도 (℃),환수 온도,"Mode, ""A"""');
    assert.equal(lines[1], `2026. 11. 23. 오후 2:00:00,${supply(86 * 60).toFixed(2)},0.00,3.00`);
    assert.equal(lines.length, 1 + 87 + 1);
    assert.equal(lines.at(-1), '');
    await page.getByTestId('toast').filter({ hasText: `${csv.name} 파일을 내려받았습니다.` }).waitFor();
  });

  it('XLSX: sheet "Report" read back with the spreadsheet library', async () => {
    const xlsx = await download(page, 'XLSX 다운로드');
    assert.match(xlsx.name, /\.xlsx$/);
    const book = XLSX.read(readFileSync(xlsx.target));
    assert.deepEqual(book.SheetNames, ['Report']);
    const rows = XLSX.utils.sheet_to_json(book.Sheets.Report, { header: 1 });
    assert.deepEqual(rows[0], ['Time', '공급 온도 (℃)', '환수 온도', 'Mode, "A"']);
    assert.equal(rows.length, 88);
    // The time is a date cell at local time, shown as a date and time.
    const time = book.Sheets.Report.A2;
    assert.equal(time.t, 'n');
    assert.equal(time.w, '2026-11-23 14:00:00');
    assert.ok(Math.abs(time.v - (Date.UTC(2026, 10, 23, 14) - Date.UTC(1899, 11, 30)) / 86_400_000) < 1e-9, String(time.v));
    assert.ok(Math.abs(rows[1][1] - supply(86 * 60)) < 1e-9);
  });

  it('PDF: Korean text in the embedded face, two-decimal values, the header again on page 2', async () => {
    // The button says the file is being made while it is.
    await page.evaluate(() => {
      window.__busy = [];
      new MutationObserver((changes) => {
        for (const c of changes) if (c.target.getAttribute('aria-busy') === 'true') window.__busy.push(c.target.textContent);
      }).observe(document.body, { subtree: true, attributes: true, attributeFilter: ['aria-busy'] });
    });
    const pdf = await download(page, 'PDF 다운로드');
    assert.deepEqual(await page.evaluate(() => window.__busy), ['PDF 만드는 중...']);
    await page.getByTestId('report-export-pdf').getByText('PDF', { exact: true }).waitFor();
    assert.match(pdf.name, /\.pdf$/);
    const page1 = execFileSync('pdftotext', ['-f', '1', '-l', '1', '-layout', pdf.target, '-'], { encoding: 'utf8' });
    const page2 = execFileSync('pdftotext', ['-f', '2', '-l', '2', '-layout', pdf.target, '-'], { encoding: 'utf8' });
    assert.match(page1, /Operation Report - 냉동기 모델/);
    assert.match(page1, /Date Range: 2026-11-20T00:00 ~ 2026-11-23T23:59/);
    assert.match(page1, new RegExp(supply(86 * 60).toFixed(2).replace('.', '\\.')));
    // The face has no ℃: the PDF spells it °C.
    for (const head of ['공급 온도 (°C)', '환수 온도', 'Time']) {
      assert.ok(page1.includes(head), `page 1 lacks ${head}`);
      assert.ok(page2.includes(head), `page 2 lacks ${head}`);
    }
    const fonts = execFileSync('pdffonts', [pdf.target], { encoding: 'utf8' });
    const line = fonts.split('\n').find((l) => l.startsWith('NotoSansKR'));
    assert.ok(line, fonts);
    assert.match(line, /CID TrueType\s+Identity-H\s+yes/);
    execFileSync('pdftoppm', ['-f', '1', '-l', '1', '-png', '-r', '80', '-singlefile', pdf.target, path.join(kArtefacts, 'report-pdf-page1')]);
  });

  it('two panes with their own models and rows; the selections are kept under their keys', async () => {
    await page.getByTestId('report-period').selectOption({ label: '전체' });
    await page.locator('[data-view="2"]').click();
    const right = page.getByTestId('report-pane-right');
    await right.getByText('모델을 선택해주세요').waitFor();
    await chooseModel(page, 'report-pane-right', 'm_boiler');
    // The right pane's model allows no hourly step below its own interval.
    await right.getByRole('button', { name: '조회' }).click();
    await right.getByTestId('report-counter').getByText('2 / 2건').waitFor();
    assert.equal(await right.locator('.tv-report-row').first().locator('[role="cell"]').nth(1).textContent(), '62.25');
    assert.deepEqual(JSON.parse(await page.locator('#settings').textContent()), {
      tableViewMode: '2',
      tableSelectedModelIds: ['m_chiller'],
      tableSelectedModelIds2: ['m_boiler'],
    });
    await page.getByTestId('report-pane-left').getByTestId('report-counter').getByText(`${kMinutes} / ${kMinutes}건`).waitFor();
    await page.screenshot({ path: path.join(kArtefacts, 'report-two-panes.png') });
    // Exports still hold the left pane only.
    await page.getByPlaceholder('데이터 값 검색...').fill('오후 2:3');
    const csv = await download(page, 'CSV 다운로드');
    const lines = readFileSync(csv.target, 'utf8').slice(1).trimEnd().split('\n');
    assert.equal(lines[0], 'Time,공급 온도 (℃),환수 온도,"Mode, ""A"""');
    assert.ok(lines.slice(1).every((l) => l.includes('오후 2:3')), lines.slice(0, 3).join('|'));
    await page.getByPlaceholder('데이터 값 검색...').fill('');
    await page.locator('[data-view="1"]').click();
    await page.screenshot({ path: path.join(kArtefacts, 'report-left-pane.png') });
  });

  it('a query that finds no rows says so', async () => {
    const left = page.getByTestId('report-pane-left');
    await queryRange(page, '2025-01-01T00:00', '2025-01-02T00:00');
    await left.getByTestId('report-no-rows').getByText('조회 기간에 기록된 데이터가 없습니다.', { exact: false }).waitFor();
    await queryRange(page, '2026-11-20T00:00', '2026-11-23T23:59');
    await left.getByTestId('report-counter').getByText(`${kMinutes} / ${kMinutes}건`).waitFor();
  });

  it('a failed answer and a failed request raise their alerts and keep the rows shown', async () => {
    await page.route('**/api/tag-history**', (route) => route.fulfill({ status: 200, contentType: 'application/json', body: '{"status":"error"}' }));
    const left = page.getByTestId('report-pane-left');
    await left.getByRole('button', { name: '조회' }).click();
    await page.getByText('데이터를 불러오지 못했습니다.').waitFor();
    await left.getByTestId('report-counter').getByText(`${kMinutes} / ${kMinutes}건`).waitFor();
    assert.equal(await left.locator('.tv-report-row').first().locator('[role="cell"]').first().textContent(), '2026. 11. 23. 오후 2:39:00');
    await page.unroute('**/api/tag-history**');
    await page.getByRole('button', { name: '확인' }).click();
    await page.route('**/api/tag-history**', (route) => route.abort());
    await left.getByRole('button', { name: '조회' }).click();
    await page.getByText('데이터 조회 중 오류가 발생했습니다.').waitFor();
    await left.getByTestId('report-counter').getByText(`${kMinutes} / ${kMinutes}건`).waitFor();
    await page.unroute('**/api/tag-history**');
    await page.close();
  });
});

describe('report in English', () => {
  it('the empty states, the hint, the no-rows answer and the notice are English', async () => {
    const page = await browser.context.newPage();
    await page.addInitScript(() => localStorage.setItem('scada_language', 'en'));
    await page.goto(`http://127.0.0.1:${served.port}/report.html?models=${encodeURIComponent(JSON.stringify(kModels))}`);
    const left = page.getByTestId('report-pane-left');
    await left.getByText('No data to show.').waitFor();
    await left.getByRole('button', { name: 'Select models' }).click();
    const dialog = page.getByTestId('report-model-dialog');
    await dialog.locator('[data-model-id="m_chiller"]').click();
    await dialog.getByRole('button', { name: /^OK \(1\)$/ }).click();
    await left.getByText('button above to load the data.', { exact: false }).waitFor();
    await queryRange(page, '2025-01-01T00:00', '2025-01-02T00:00', 'Query');
    await left.getByTestId('report-no-rows').getByText('Nothing was recorded in this period.', { exact: false }).waitFor();
    await queryRange(page, '2026-11-21T00:00', '2026-11-21T01:00', 'Query');
    await left.getByTestId('report-counter').waitFor();
    const csv = await download(page, 'Download CSV');
    await page.getByTestId('toast').filter({ hasText: `Downloaded ${csv.name}.` }).waitFor();
    // Outside the user's own names (models, tags), nothing is Korean.
    const text = (await page.locator('body').innerText()).replaceAll(/냉동기 모델|공급 온도|환수 온도/g, '');
    assert.doesNotMatch(text, /[\uAC00-\uD7A3]/, text);
    await page.close();
  });
});

describe('report with no models', () => {
  // The hint names the menu entry that registers models, as the frame's Tools menu calls it.
  for (const [lang, select, line1, line2] of [
    ['ko', '모델 선택', '편집 모드의 [도구(T)] → [수집 관리(D)...]에서', '히스토리 모델을 먼저 등록해주세요.'],
    ['en', 'Select models', 'Register history models first under', '[Tools(T)] → [Data Collection(D)...] in edit mode.'],
  ]) {
    it(`the model dialog says where models are registered (${lang})`, async () => {
      const page = await browser.context.newPage();
      await page.addInitScript((l) => localStorage.setItem('scada_language', l), lang);
      await page.goto(`http://127.0.0.1:${served.port}/report.html?models=[]`);
      await page.getByTestId('report-pane-left').getByRole('button', { name: select }).click();
      const empty = page.getByTestId('report-model-dialog').locator('.tv-report-dialog-empty p');
      await empty.first().waitFor();
      assert.deepEqual((await empty.allTextContents()).slice(1), [line1, line2]);
      await page.evaluate(() => localStorage.setItem('scada_language', 'ko'));
      await page.close();
    });
  }
});

describe('report exports in the desktop window', () => {
  it('go through the save dialog, and the notice names the file saved', async () => {
    const page = await browser.context.newPage();
    const asked = [];
    await page.exposeFunction('__saveBridge', (command, args) => {
      asked.push({ command, args });
      if (command === 'save_file' || command === 'save_binary_file') return { canceled: false, filePath: `/home/op/Reports/${args.options.defaultPath}` };
      return null;
    });
    await page.addInitScript(() => {
      localStorage.setItem('scada_language', 'ko');
      const quiet = async () => undefined;
      window.__TAVRIX__ = {
        apiBase: `${location.origin}/api`,
        core: { invoke: (command, args) => window.__saveBridge(command, args) },
        event: { listen: async () => () => undefined, emit: quiet },
        window: { label: async () => 'main', setTitle: quiet },
      };
    });
    await page.goto(`http://127.0.0.1:${served.port}/report.html?models=${encodeURIComponent(JSON.stringify(kModels))}`);
    await chooseModel(page, 'report-pane-left', 'm_chiller');
    const left = page.getByTestId('report-pane-left');
    await queryRange(page, '2026-11-21T00:00', '2026-11-21T01:00');
    await left.getByTestId('report-counter').getByText('61 / 61건').waitFor();
    let downloads = 0;
    page.on('download', () => downloads++);
    await page.getByTitle('CSV 다운로드').click();
    const name = 'Report_냉동기 모델_2026-11-21T00_00_2026-11-21T01_00';
    await page.getByTestId('toast').filter({ hasText: `저장했습니다: /home/op/Reports/${name}.csv` }).waitFor();
    const csv = asked.find((a) => a.command === 'save_file');
    assert.equal(csv.args.options.defaultPath, `${name}.csv`);
    assert.ok(csv.args.options.content.startsWith('\uFEFFTime,'));
    await page.getByTitle('PDF 다운로드').click();
    await page.getByTestId('toast').filter({ hasText: `저장했습니다: /home/op/Reports/${name}.pdf` }).waitFor();
    const pdf = asked.find((a) => a.command === 'save_binary_file');
    assert.equal(Buffer.from(pdf.args.bytes.slice(0, 5)).toString('latin1'), '%PDF-');
    assert.equal(downloads, 0);
    await page.close();
  });
});
