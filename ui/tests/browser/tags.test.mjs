// The tag manager in Chromium against the real application: what the table, the form, the entry
// grid and the spreadsheets send is read back from the back end's tag list, and what live view
// sends from the pymodbus slave the back end writes to.
import assert from 'node:assert/strict';
import { mkdirSync, rmSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { sql, startBackend, staticServer } from './backend.mjs';
import { launchChromium } from './chromium.mjs';
import { readCoil, startSlave } from './modbusSlave.mjs';
import { buildHarness } from './harness/build.mjs';
import { kArtefacts } from './suite.mjs';

// Every column filled on the tags that get renamed, so that a save which loses one shows.
const kFull = {
  type: 'AI', alias: 'al', mobile_expose: 1, address: '30001', unit: '°C', scale: 0.1, deadband: 0.5, description: 'supply air',
  value: '21.5', comment: 'old note', range_min: '10', range_max: '90', off_label: 'stop', on_label: 'run', priority: '8',
  ai_anomaly: 1, data_type: 'Float32', comm_port: 'COM2', read_expr: 'x*2', write_expr: 'x/2', bems_category: 'lighting',
};
const kTags = [
  { id: 'ai_1', name: 'Supply', ...kFull },
  { id: 'ai_2', name: 'Return', ...kFull, address: '30002' },
  { id: 'analog_virtual_3', name: 'Inner', type: 'AD', address: 'AI:virtual', value: '0' },
  { id: 'all', name: 'Named all', type: 'VA', address: 'AI:virtual', value: '1' },
  { id: 'v/1', name: 'Slash', type: 'VA', address: 'AI:virtual', value: '2' },
  // Coil 4 of the slave (offset 3).
  { id: 'bo_4', name: 'Pump', type: 'BO', address: '4', value: '0', scale: 1 },
  { id: 'va_blank', name: '', type: 'VA', address: '', value: '', scale: null },
];

let backend;
let browser;
let out;
let served;
let slave;

before(async () => {
  backend = await startBackend({ tags: kTags });
  slave = await startSlave();
  // The back end's Modbus road to the slave, as the communication settings store it.
  const configs = { ui_commType: 'tcp', commType: 'tcp', tcpConfig: [{ ip: '127.0.0.1', port: String(slave.port), slaveId: '1', interval: '2000' }] };
  const stored = await fetch(`http://127.0.0.1:${backend.apiPort}/api/configs`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(configs),
  });
  assert.equal((await stored.json()).status, 'success');
  // The static server answers unknown paths with index.html, so the dialogs page comes along.
  out = await buildHarness('tags', { pages: ['index', 'tags'] });
  // The page's API is its origin's: this server hands /api/ to the loopback API.
  served = await staticServer(out, backend.apiPort);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  served?.server.close();
  slave?.stop();
  await backend?.stop();
  if (out) rmSync(out, { recursive: true, force: true });
});

async function storedTags() {
  const reply = await fetch(`http://127.0.0.1:${backend.apiPort}/api/tags?all=true`);
  const groups = await reply.json();
  const flat = {};
  for (const records of Object.values(groups)) for (const [id, record] of Object.entries(records)) flat[id] = record;
  return flat;
}

// What differs between two lists, as [id, column, before, after].
function differences(before, after) {
  const out = [];
  for (const id of new Set([...Object.keys(before), ...Object.keys(after)])) {
    const a = before[id] ?? {};
    const b = after[id] ?? {};
    if (!before[id] || !after[id]) out.push([id, '*', !!before[id], !!after[id]]);
    else for (const col of new Set([...Object.keys(a), ...Object.keys(b)])) if (JSON.stringify(a[col]) !== JSON.stringify(b[col])) out.push([id, col, a[col], b[col]]);
  }
  return out.sort();
}

async function openManager(node = 'all', { clock = false, init } = {}) {
  const page = await browser.context.newPage();
  if (clock) await page.clock.install();
  if (init) await page.addInitScript(init);
  await page.goto(`http://127.0.0.1:${served.port}/tags.html?mode=edit&comm=tcp`);
  await page.locator(`[data-node="${node}"]`).click();
  await page.locator('[data-testid="tag-rows"] [data-key]').first().waitFor();
  return page;
}

async function alertText(page) {
  const dialog = page.getByTestId('alert-dialog');
  await dialog.waitFor();
  const text = await dialog.textContent();
  await dialog.getByRole('button', { name: '확인' }).click();
  await dialog.waitFor({ state: 'detached' });
  return text;
}

describe('renaming', () => {
  it('inline: Enter in the name field saves only the new name', async () => {
    const before = await storedTags();
    const page = await openManager();
    await page.locator('[data-key="ai_1"] .tv-tags-col-key').click();
    const field = page.locator('[data-key="ai_1"] .tv-tags-name-input');
    await field.fill('Supply renamed');
    await field.press('Enter');
    assert.match(await alertText(page), /1개의 태그 이름이 변경되었습니다\./);
    assert.deepEqual(differences(before, await storedTags()), [['ai_1', 'name', 'Supply', 'Supply renamed']]);
    await page.close();
  });

  it('scale in place: a click opens the field focused, the arrows step it, Enter stores only it', async () => {
    const before = await storedTags();
    const page = await openManager();
    await page.locator('[data-key="ai_1"] .tv-tags-scale-text').click();
    const field = page.locator('[data-key="ai_1"] .tv-tags-scale-input');
    assert.equal(await field.evaluate((el) => el === document.activeElement), true);
    assert.equal(await field.inputValue(), '0.1');
    await field.press('ArrowUp');
    await field.press('ArrowUp');
    assert.equal(await field.inputValue(), '10');
    await field.press('Enter');
    await alertText(page);
    const changed = differences(before, await storedTags());
    assert.deepEqual(changed.map(([id, col, was]) => [id, col, was]), [['ai_1', 'scale', 0.1]]);
    assert.equal(Number(changed[0][3]), 10);
    await page.close();
  });

  it('by the form: saving after a new name keeps every other column; screenshot kept', async () => {
    const before = await storedTags();
    const page = await openManager();
    await page.locator('[data-key="ai_2"] .tv-tags-col-key').click();
    await page.getByTestId('tag-selection-bar').getByRole('button', { name: '편집' }).click();
    const form = page.getByTestId('tag-edit-form');
    assert.equal(await form.locator('input[name=rangeMin]').inputValue(), '10');
    assert.equal(await form.locator('textarea[name=description]').inputValue(), 'supply air');
    await form.locator('input[name=name]').fill('Return renamed');
    mkdirSync(kArtefacts, { recursive: true });
    await page.screenshot({ path: path.join(kArtefacts, 'tag-edit-form.png') });
    await form.getByRole('button', { name: '저장' }).click();
    assert.match(await alertText(page), /태그 수정 완료/);
    assert.deepEqual(differences(before, await storedTags()), [['ai_2', 'name', 'Return', 'Return renamed']]);
    await page.close();
  });

  it('batch: two boxes, "이름 일괄 변경", new names with each kind left as it is, "일괄 적용" saves only the names', async () => {
    const before = await storedTags();
    // The fully filled tags: PUT writes every column, so a sparse tag's NULLs would come back empty.
    const renames = { ai_1: 'Supply batch', ai_2: 'Return batch' };
    const page = await openManager();
    for (const key of Object.keys(renames)) await page.locator(`[data-key="${key}"] .tv-tags-col-box`).click();
    await page.getByTestId('tag-selection-bar').getByRole('button', { name: '이름 일괄 변경' }).click();
    const dialog = page.getByTestId('tag-batch-rename');
    assert.match(await dialog.textContent(), /2개 태그/);
    for (const [key, name] of Object.entries(renames)) {
      // Each line offers the tag's own kind: left alone, the type stays.
      assert.equal(await dialog.getByLabel(`kind ${key}`).inputValue(), before[key].type);
      const field = dialog.getByLabel(`name ${key}`);
      assert.equal(await field.inputValue(), before[key].name);
      await field.fill(name);
    }
    await dialog.getByRole('button', { name: '일괄 적용' }).click();
    assert.match(await alertText(page), /2개의 태그 이름이 변경되었습니다\./);
    assert.deepEqual(
      differences(before, await storedTags()),
      Object.entries(renames).map(([key, name]) => [key, 'name', before[key].name, name]).sort(),
    );
    await page.close();
  });
});

describe('virtual tag entry', () => {
  it('VA rows beside an AD tag analog_virtual_3 take analog_virtual_4 and 5', async () => {
    const before = await storedTags();
    const page = await browser.context.newPage();
    await page.goto(`http://127.0.0.1:${served.port}/tags.html?mode=edit&comm=tcp`);
    await page.locator('[data-node="group_VA"]').click();
    await page.locator('[data-testid="tag-rows"] [data-key="all"]').waitFor();
    await page.getByRole('button', { name: '아날로그 태그 추가' }).click();
    const grid = page.getByTestId('tag-entry');
    await grid.getByRole('button', { name: '행 추가' }).click();
    await grid.locator('input[aria-label=name]').nth(0).fill('New one');
    await grid.locator('input[aria-label=name]').nth(1).fill('New two');
    assert.deepEqual(await grid.locator('.tv-tags-entry-key').allTextContents(), ['analog_virtual_4', 'analog_virtual_5']);
    await grid.getByRole('button', { name: '2개 등록' }).click();
    assert.match(await alertText(page), /2개 가상 태그 추가 완료/);
    const after = await storedTags();
    assert.deepEqual(
      differences(before, after).map(([id, col]) => [id, col]),
      [['analog_virtual_4', '*'], ['analog_virtual_5', '*']],
    );
    assert.deepEqual(
      ['analog_virtual_4', 'analog_virtual_5'].map((id) => [after[id].name, after[id].type, after[id].address, after[id].range_min, after[id].range_max]),
      [['New one', 'VA', 'AI:virtual', '0', '100'], ['New two', 'VA', 'AI:virtual', '0', '100']],
    );
    assert.equal(after.analog_virtual_3.type, 'AD');
    await page.close();
  });
});

describe('deleting', () => {
  it('tags keyed "all" and "v/1" are deleted alone', async () => {
    const before = await storedTags();
    const page = await openManager();
    await page.locator('[data-key="all"] .tv-tags-col-box').click();
    await page.locator('[data-key="v/1"] .tv-tags-col-box').click();
    await page.getByTestId('tag-selection-bar').getByRole('button', { name: '삭제' }).click();
    const confirm = page.getByTestId('confirm-dialog');
    assert.match(await confirm.textContent(), /정말로 해당 태그\(point\)를 삭제하시겠습니까\?/);
    await confirm.getByRole('button', { name: '확인' }).click();
    await page.locator('#events', { hasText: 'deleted:all,v/1' }).waitFor();
    assert.deepEqual(differences(before, await storedTags()), [['all', '*', true, false], ['v/1', '*', true, false]]);
    assert.equal(sql(backend.dbPath, 'SELECT COUNT(*) FROM tags;').trim(), String(Object.keys(before).length - 2));
    await page.close();
  });
});

// Every request of the page, with its path and whether its answer has been read.
function watchRequests() {
  window.__asked = [];
  const plain = window.fetch.bind(window);
  window.fetch = async (...args) => {
    const entry = { path: new URL(String(args[0]), location.href).pathname, done: false };
    window.__asked.push(entry);
    try {
      const reply = await plain(...args);
      const text = reply.text.bind(reply);
      reply.text = () => text().finally(() => (entry.done = true));
      return reply;
    } catch (error) {
      entry.done = true;
      throw error;
    }
  };
}

// Until every request the page made has been answered and read, and what the page did with the
// answers (a next request) has run: a message round is a task that the page's clock does not hold.
async function settled(page) {
  await page.evaluate(async () => {
    const task = () => new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = resolve;
      channel.port2.postMessage(0);
    });
    for (;;) {
      await task();
      if (window.__asked.every((a) => a.done)) {
        const seen = window.__asked.length;
        await task();
        if (window.__asked.length === seen && window.__asked.every((a) => a.done)) return;
      }
    }
  });
}

describe('reloads', () => {
  it('left open, the manager reads the list again only once it has changed', async () => {
    const page = await openManager('all', { clock: true, init: watchRequests });
    // The list itself is read by the manager's worker, outside the page's own fetch: counted as
    // the browser sends it.
    const reads = [];
    page.on('request', (request) => new URL(request.url()).pathname === '/api/tags' && reads.push(request.url()));
    const lists = () => reads.length;
    await settled(page);
    const first = await lists();
    // Idle: several turns of both reload timers, each one's requests answered.
    for (let turn = 0; turn < 3; turn++) {
      await page.clock.runFor(3000);
      await settled(page);
    }
    const idle = (await lists()) - first;
    // A change made outside the manager, as another window makes it; on a virtual tag, whose row
    // the back end's poller leaves alone.
    sql(backend.dbPath, "UPDATE tags SET name = 'Inner moved' WHERE id = 'analog_virtual_3';");
    const shown = page.locator('[data-key="analog_virtual_3"]', { hasText: 'Inner moved' });
    // A minute of the page's clock bounds a manager that never shows it.
    for (let turn = 0; (await shown.count()) === 0; turn++) {
      assert.ok(turn < 60, 'the changed value was never shown');
      await page.clock.runFor(1000);
      await settled(page);
    }
    assert.deepEqual({ idle, changed: (await lists()) - first }, { idle: 0, changed: 1 });
    await page.close();
  });
});

describe('live view', () => {
  it('"ON (1)" on a BO tag sets the slave\'s coil through the control road, after its approval', async () => {
    assert.equal(readCoil(slave.port, 3), 0);
    const page = await openManager('all', { clock: true });
    await page.getByRole('switch', { name: '실시간 보기(시운전활성화)' }).check();
    await page.locator('[data-key="bo_4"]').getByRole('button', { name: 'ON (1)' }).click();
    const approval = page.getByTestId('control-approval-dialog');
    await approval.waitFor();
    // The approve button waits three seconds.
    assert.equal(await approval.locator('button.tv-btn-primary').isDisabled(), true);
    await page.clock.runFor(3000);
    await approval.getByRole('button', { name: '승인', exact: true }).click();
    await page.locator('#events', { hasText: 'control:bo_4=1:written' }).waitFor();
    assert.equal(readCoil(slave.port, 3), 1);
    await page.close();
  });
});

describe('spreadsheets and statistics', () => {
  const fields = (tags) => Object.fromEntries(Object.entries(tags).map(([id, t]) => [id, [t.name, t.type, t.address, t.value, t.scale]]));

  it('statistics count the stored tags; screenshot kept', async () => {
    const stored = await storedTags();
    const page = await openManager();
    await page.getByRole('button', { name: '태그 통계 뷰어' }).click();
    const stats = page.getByTestId('tag-statistics');
    const total = stats.locator('[data-stat="total"] b');
    await total.waitFor();
    assert.equal(await total.textContent(), String(Object.keys(stored).length));
    mkdirSync(kArtefacts, { recursive: true });
    await page.screenshot({ path: path.join(kArtefacts, 'tag-statistics.png') });
    await stats.getByRole('button', { name: '확인' }).click();
    await page.close();
  });

  it('export, reset by "초기화", import of that file: the same keys, names, types, addresses, values and scales', async () => {
    const before = fields(await storedTags());
    assert.ok(Object.keys(before).length >= 5);
    const page = await openManager();
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: '내보내기', exact: true }).click()]);
    assert.equal(download.suggestedFilename(), 'SCADA_Tags.xlsx');
    const file = path.join(out, 'SCADA_Tags.xlsx');
    await download.saveAs(file);
    assert.match(await alertText(page), /태그 파일 내보내기가 완료되었습니다\./);

    await page.getByRole('button', { name: '전체 초기화' }).click();
    const reset = page.getByTestId('tag-reset');
    const run = reset.getByRole('button', { name: '초기화 실행' });
    await reset.getByRole('textbox').fill('초기화 ');
    assert.equal(await run.isDisabled(), true);
    await reset.getByRole('textbox').fill('초기화');
    await run.click();
    const resetText = await alertText(page);
    // A refused reset names the back end's own reason in the failure.
    const reason = () => backend.output().split('\n').filter((line) => /deleting all tags/.test(line)).join('\n');
    assert.match(resetText, /모든 태그가 초기화되었습니다\./, resetText.includes('실패') ? reason() : undefined);
    assert.deepEqual(await storedTags(), {});

    await page.getByTestId('tag-import-file').setInputFiles(file);
    await page.getByTestId('toast').filter({ hasText: `${Object.keys(before).length}개 태그를 성공적으로 불러왔습니다.` }).waitFor();
    assert.deepEqual(fields(await storedTags()), before);
    await page.close();
  });
});
