// The schedule screen in Chromium against the real application: what it stores is read back
// through the back end's schedule list; the browser never writes a tag for a schedule.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { loggedInPage } from './chromium.mjs';
import { until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

const kTags = [
  { id: 'bo_fan', name: 'Supply fan', type: 'BO', address: '1', value: '0' },
  { id: 'bo_pump', name: 'Chilled pump', type: 'BO', address: '2', value: '0' },
  { id: 'ao_valve', name: 'Valve', type: 'AO', address: '40001', value: '0' },
  { id: 'va_set', name: 'Setpoint', type: 'VA', address: 'VA:virtual', value: '0' },
];

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: kTags }));
});

after(() => stopSuite(backend, browser));

const api = (route, init) => fetch(`http://127.0.0.1:${backend.apiPort}/api${route}`, init).then((r) => r.json());

async function stored() {
  const reply = await api('/schedules');
  return Object.fromEntries(reply.schedules.map((s) => [s.id, s]));
}

function grid() {
  return Array.from({ length: 7 }, () => Array(48).fill(false));
}

function onSlots(row) {
  return row.flatMap((v, s) => (v ? [s] : []));
}

const range = (from, to) => Array.from({ length: to - from }, (_, i) => from + i);

async function openScreen(mode) {
  const page = await loggedInPage(browser.context, { token: backend.token, mode: mode === 'edit' ? 'edit' : 'monitoring' });
  await page.goto(`${backend.baseUrl}index.html#/${mode === 'edit' ? 'edit' : 'monitor'}/schedule`);
  await page.getByTestId('schedule-screen').waitFor();
  return page;
}

const cell = (page, day, slot) => page.locator(`[data-testid="schedule-grid"] [data-day="${day}"] [data-slot="${slot}"]`);

// A held left button moved fast along a day: the grid must fill every cell between.
async function paint(page, day, from, to) {
  const a = await cell(page, day, from).boundingBox();
  const b = await cell(page, day, to).boundingBox();
  await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
  await page.mouse.down();
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2, { steps: 2 });
  await page.mouse.up();
}

async function shownOn(page, day) {
  return page.locator(`[data-testid="schedule-grid"] [data-day="${day}"] [data-on="true"]`).evaluateAll((cells) => cells.map((c) => Number(c.dataset.slot)));
}

async function pick(page, id) {
  const picker = page.getByTestId('tag-picker');
  // A picker opened on a current tag shows that tag's kind only.
  await picker.locator('.tv-picker-kind[data-kind=""]').click();
  await picker.locator(`[data-tag-id="${id}"]`).dblclick();
  await picker.waitFor({ state: 'detached' });
}

async function treeMenu(page, nodeId, entry) {
  const target = nodeId ? page.locator(`[data-testid="schedule-tree"] [data-node-id="${nodeId}"]`) : page.locator('.tv-sched-tree-body');
  await target.click({ button: 'right', position: nodeId ? undefined : { x: 20, y: 200 } });
  await page.getByTestId('schedule-tree-menu').getByRole('button', { name: entry, exact: true }).click();
}

const toast = (page, text) => page.getByTestId('toast').filter({ hasText: text }).first().waitFor();

describe('schedule screen', () => {
  it('paints, saves, toggles, duplicates, re-tags and deletes a folder; grid and overview screenshots kept', async () => {
    const seeded = grid();
    seeded[0][0] = true;
    const data = { grid: seeded, effectiveStart: '2026-03-01', effectiveEnd: '2027-02-28', excludeWeekend: false, excludeHoliday: false, inverted: false, activeValue: 1, inactiveValue: 0 };
    assert.equal((await api('/schedule', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ id: 'bo_fan', data, enabled: true }) })).status, 'success');

    const page = await openScreen('edit');
    // The server's schedule appears at the root of an empty tree, and in the weekly table.
    await page.locator('[data-testid="schedule-tree"] [data-node-id="bo_fan"]').filter({ hasText: 'Supply fan(bo_fan)' }).waitFor();
    await page.locator('[data-testid="weekly-table"] tr[data-schedule-id="bo_fan"]').waitFor();

    // An existing schedule painted and saved keeps its validity and its enabled flag.
    await page.locator('[data-testid="schedule-tree"] [data-node-id="bo_fan"]').click();
    await page.getByTestId('individual-title').filter({ hasText: 'Supply fan' }).waitFor();
    await until(async () => (await shownOn(page, 0)).length === 1, 'the stored grid');
    await paint(page, 1, 18, 29);
    assert.deepEqual(await shownOn(page, 1), range(18, 30));
    // Quick add over midnight on every day.
    await page.getByTestId('quick-start').fill('22:00');
    await page.getByTestId('quick-end').fill('06:00');
    await page.getByTestId('quick-add').getByRole('button', { name: '추가', exact: true }).click();
    const monday = [...range(0, 12), ...range(18, 30), ...range(44, 48)];
    assert.deepEqual(await shownOn(page, 1), monday);
    await page.getByTestId('schedule-save').click();
    await toast(page, '스케줄이 저장되었습니다.');
    let s = (await stored()).bo_fan;
    assert.deepEqual(onSlots(s.data.grid[1]), monday);
    assert.deepEqual(onSlots(s.data.grid[4]), [...range(0, 12), ...range(44, 48)]);
    assert.deepEqual([s.data.effectiveStart, s.data.effectiveEnd, s.enabled], ['2026-03-01', '2027-02-28', true]);

    // A new schedule: added from the tree menu, painted with a Shift span, stored disabled.
    await page.getByTitle('새로운 대상 추가').click();
    await page.getByTestId('schedule-tree-menu').getByRole('button', { name: '스케줄 태그 추가' }).click();
    await pick(page, 'bo_pump');
    await page.getByTestId('individual-title').filter({ hasText: 'Chilled pump' }).waitFor();
    await page.locator('[data-testid="schedule-individual"][data-loaded="true"]').waitFor();
    assert.equal(await page.getByTestId('active-value').count(), 0, 'a BO tag has no value fields');
    await cell(page, 2, 10).click();
    await cell(page, 2, 16).click({ modifiers: ['Shift'] });
    assert.deepEqual(await shownOn(page, 2), range(10, 17));
    await page.keyboard.press('Control+z');
    assert.deepEqual(await shownOn(page, 2), [10]);
    await page.keyboard.press('Control+y');
    assert.deepEqual(await shownOn(page, 2), range(10, 17));
    await page.screenshot({ path: path.join(kArtefacts, 'schedule-grid.png') });
    await page.getByTestId('schedule-save').click();
    // The first save's toast may still be up, so the store itself says when this one is done.
    s = await until(async () => (await stored()).bo_pump, 'bo_pump stored');
    assert.equal(s.enabled, false);
    assert.deepEqual(onSlots(s.data.grid[2]), range(10, 17));

    // The overview's switch enables it.
    await page.locator('tr[data-schedule-id="bo_pump"] [role="switch"]').click();
    await toast(page, '스케줄 활성화 완료');
    await until(async () => (await stored()).bo_pump.enabled === true, 'bo_pump enabled');

    // Duplicated onto the valve: same data, stored disabled.
    await treeMenu(page, 'bo_pump', '스케줄 복제');
    await pick(page, 'ao_valve');
    await toast(page, '스케줄이 성공적으로 복제되었습니다.');
    s = (await stored()).ao_valve;
    assert.equal(s.enabled, false);
    assert.deepEqual(onSlots(s.data.grid[2]), range(10, 17));

    // Re-tagged from the valve to the set point: the new tag stored, the old one disabled.
    await page.locator('[data-testid="schedule-tree"] [data-node-id="ao_valve"]').click();
    await page.getByTestId('active-value').waitFor();
    await page.getByTitle('운전 스케줄 태그 변경').click();
    await pick(page, 'va_set');
    await toast(page, '스케줄 대상 태그가 성공적으로 변경되었습니다.');
    await page.getByTestId('individual-title').filter({ hasText: 'Setpoint' }).waitFor();
    const all = await stored();
    assert.deepEqual([all.va_set.enabled, all.ao_valve.enabled], [false, false]);
    assert.deepEqual(onSlots(all.va_set.data.grid[2]), range(10, 17));

    await page.getByTestId('tab-overview').click();
    await page.getByTestId('timeline').or(page.getByTestId('weekly-table')).first().waitFor();
    await page.screenshot({ path: path.join(kArtefacts, 'schedule-overview.png') });

    // A folder holding two schedules, one of whose DELETE fails.
    await treeMenu(page, null, '폴더 추가');
    await page.getByTestId('schedule-name-dialog').locator('input').fill('AHU');
    await page.getByTestId('schedule-name-dialog').getByRole('button', { name: '추가' }).click();
    const folder = page.locator('[data-testid="schedule-tree"] [data-node-type="folder"]').filter({ hasText: 'AHU' });
    await folder.waitFor();
    for (const id of ['bo_pump', 'va_set']) {
      await page.locator(`[data-testid="schedule-tree"] [data-node-id="${id}"]`).dragTo(folder);
    }
    const folderId = await folder.getAttribute('data-node-id');
    const saved = JSON.parse(await page.evaluate(() => localStorage.getItem('scada_schedule_tree')));
    assert.deepEqual(saved.find((n) => n.id === folderId).children.map((n) => n.id), ['bo_pump', 'va_set']);

    const deletes = [];
    page.on('request', (r) => {
      if (r.method() === 'DELETE') deletes.push(new URL(r.url()).pathname);
    });
    await page.route('**/api/schedule/va_set', (route) =>
      route.request().method() === 'DELETE' ? route.fulfill({ status: 500, contentType: 'application/json', body: '{"status":"error","message":"disk full"}' }) : route.continue(),
    );
    await treeMenu(page, folderId, '삭제');
    await page.getByTestId('confirm-dialog').getByRole('button', { name: '삭제' }).click();
    await toast(page, '1개 스케줄을 삭제하지 못했습니다: va_set');
    assert.deepEqual(deletes.sort(), ['/api/schedule/bo_pump', '/api/schedule/va_set']);
    const left = await stored();
    assert.equal(left.bo_pump, undefined);
    assert.ok(left.va_set, 'the schedule whose delete failed is still stored');
    await page.locator('[data-testid="schedule-tree"] [data-node-id="va_set"]').waitFor();
    assert.equal(await page.locator('[data-testid="schedule-tree"] [data-node-id="bo_pump"]').count(), 0);
    assert.equal(await page.getByTestId('toast').filter({ hasText: '스케줄이 성공적으로 삭제되었습니다.' }).count(), 0);
    await page.close();
  });

  it('while a selected schedule loads its editor is blank and takes no paint or save; then its own grid shows', async () => {
    const valve = grid();
    valve[3] = valve[3].map(() => true);
    const pump = grid();
    pump[5][20] = true;
    for (const [id, g] of [['ao_valve', valve], ['bo_pump', pump]]) {
      const data = { grid: g, effectiveStart: '', effectiveEnd: '', excludeWeekend: false, excludeHoliday: false, inverted: false, activeValue: 1, inactiveValue: 0 };
      assert.equal((await api('/schedule', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ id, data, enabled: false }) })).status, 'success');
    }
    const page = await openScreen('edit');
    const editor = page.getByTestId('schedule-individual');
    const loaded = page.locator('[data-testid="schedule-individual"][data-loaded="true"]');
    await page.locator('[data-testid="weekly-table"] tr[data-schedule-id="ao_valve"]').click();
    await loaded.waitFor();
    assert.equal((await shownOn(page, 3)).length, 48);

    let answer;
    const held = new Promise((resolve) => (answer = resolve));
    await page.route('**/api/schedule/bo_pump', async (route) => {
      if (route.request().method() === 'GET') await held;
      return route.continue();
    });
    await page.getByTestId('tab-overview').click();
    await page.locator('[data-testid="weekly-table"] tr[data-schedule-id="bo_pump"]').click();
    await page.getByTestId('individual-title').filter({ hasText: 'Chilled pump' }).waitFor();
    assert.equal(await editor.getAttribute('data-loaded'), 'false');
    assert.deepEqual([await shownOn(page, 3), await shownOn(page, 5)], [[], []], 'the last grid is not shown under the new tag');
    await cell(page, 2, 10).click();
    assert.deepEqual(await shownOn(page, 2), []);
    assert.equal(await page.getByTestId('schedule-save').isDisabled(), true);

    answer();
    await loaded.waitFor();
    assert.deepEqual([await shownOn(page, 3), await shownOn(page, 5)], [[], [20]]);
    assert.equal(await page.getByTestId('schedule-save').isDisabled(), false);
    const s = (await stored()).bo_pump;
    assert.deepEqual([onSlots(s.data.grid[2]), onSlots(s.data.grid[5])], [[], [20]]);
    await page.close();
  });

  for (const [lang, label] of [
    ['ko', '실행중'],
    ['en', 'Now'],
  ]) {
    it(`the timeline's ${label} label clears the hour labels, at 17:55 and at 23:50 (${lang})`, async () => {
      const g = grid();
      g[1] = g[1].map(() => true);
      const data = { grid: g, effectiveStart: '', effectiveEnd: '', excludeWeekend: false, excludeHoliday: false, inverted: false, activeValue: 1, inactiveValue: 0 };
      assert.equal((await api('/schedule', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ id: 'va_set', data, enabled: true }) })).status, 'success');
      for (const clock of ['2026-12-14T17:55:00', '2026-12-14T23:50:00']) {
        const page = await loggedInPage(browser.context, { token: backend.token, lang });
        // The language is the origin's: the cases after this one read Korean.
        try {
          await page.clock.setFixedTime(new Date(clock));
          await page.goto(`${backend.baseUrl}index.html#/monitor/schedule`);
          const now = page.getByTestId('timeline-now').locator('span');
          await now.filter({ hasText: label }).waitFor();
          // Measured once every stored schedule is drawn (the list comes after the first drawing).
          const count = Object.keys(await stored()).length;
          await until(async () => (await page.getByTestId('weekly-table').locator('tbody tr').count()) === count, 'every schedule drawn');
          // One layout for every box: a face loaded meanwhile moves the whole timeline, not its parts.
          await page.evaluate(() => document.fonts.ready);
          const { box, timeline, marks, runs } = await page.evaluate(() => {
            const rect = (el) => {
              const r = el.getBoundingClientRect();
              return { x: r.x, y: r.y, width: r.width, height: r.height };
            };
            return {
              box: rect(document.querySelector('[data-testid="timeline-now"] span')),
              timeline: rect(document.querySelector('[data-testid="timeline"]')),
              marks: [...document.querySelectorAll('.tv-sched-timeline-marks span')].map((el) => ({ ...rect(el), text: el.textContent })),
              runs: [...document.querySelectorAll('.tv-sched-timeline-run')].map(rect),
            };
          });
          const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
          for (const mark of marks) assert.ok(!overlaps(box, mark), `${clock}: "${label}" over the label ${mark.text}`);
          for (const run of runs) {
            assert.ok(!overlaps(box, run), `${clock}: "${label}" over a bar`);
            assert.ok(run.x + run.width <= timeline.x + timeline.width, `${clock}: a bar leaves the timeline`);
          }
          assert.ok(box.x >= timeline.x && box.x + box.width <= timeline.x + timeline.width, `${clock}: "${label}" leaves the timeline`);
          if (clock.endsWith('17:55:00')) await page.screenshot({ path: path.join(kArtefacts, `schedule-now-${lang}.png`) });
        } finally {
          await page.evaluate(() => localStorage.setItem('scada_language', 'ko'));
          await page.close();
        }
      }
    });
  }

  it('with the clock run forward the browser writes no tag and posts nothing', async () => {
    const page = await loggedInPage(browser.context, { token: backend.token });
    await page.clock.install();
    const writes = [];
    page.on('request', (r) => {
      if (r.method() !== 'GET' || r.url().includes('/tags/write')) writes.push(`${r.method()} ${r.url()}`);
    });
    await page.goto(`${backend.baseUrl}index.html#/monitor/schedule`);
    await page.getByTestId('schedule-overview').waitFor();
    await page.locator('tr[data-schedule-id="bo_fan"]').waitFor();
    assert.equal(await page.getByTestId('schedule-tree').locator('button[title="새로운 대상 추가"]').count(), 0, 'read-only on monitor');
    await page.clock.runFor(5 * 60_000);
    await page.goto(`${backend.baseUrl}index.html#/monitor/graphic`);
    await page.locator('.tv-app').waitFor();
    await page.clock.runFor(5 * 60_000);
    assert.deepEqual(writes.filter((w) => !w.includes('/api/login') && !w.includes('/api/logout')), []);
    await page.close();
  });

  it('a schedule button opens its tag in the individual tab; a midnight run saved unchanged still ends at midnight', async () => {
    const page = await loggedInPage(browser.context, { token: backend.token, mode: 'edit' });
    await page.addInitScript(() => {
      if (sessionStorage.getItem('scada_schedule_came_from_button') !== null || sessionStorage.getItem('schedule_test_once')) return;
      sessionStorage.setItem('schedule_test_once', '1');
      sessionStorage.setItem('scada_schedule_nodeId', 'bo_fan');
      sessionStorage.setItem('scada_schedule_nodeName', 'bo_fan');
      sessionStorage.setItem('scada_schedule_viewMode', 'individual');
      sessionStorage.setItem('scada_schedule_came_from_button', 'true');
    });
    await page.goto(`${backend.baseUrl}index.html#/edit/schedule`);
    await page.getByTestId('individual-title').filter({ hasText: 'Supply fan' }).waitFor();
    assert.equal(await page.evaluate(() => sessionStorage.getItem('scada_schedule_came_from_button')), null);
    const chip = page.getByTestId('run-chip').filter({ hasText: '일 22:00 ~ 24:00' });
    await chip.click();
    assert.equal(await page.getByTestId('run-end').inputValue(), '23:59');
    await page.getByTestId('run-edit').getByRole('button', { name: '저장' }).click();
    await chip.waitFor();
    await page.getByTestId('schedule-save').click();
    await toast(page, '스케줄이 저장되었습니다.');
    const s = (await stored()).bo_fan;
    assert.deepEqual(onSlots(s.data.grid[0]), [...range(0, 12), ...range(44, 48)]);
    // The month view lists a day's runs.
    await page.locator('[data-testid="schedule-tree"] [data-node-id="bo_fan"]').click();
    await page.getByRole('button', { name: '월간' }).click();
    assert.match(await page.getByTestId('calendar-title').textContent(), /^\d{4}년 \d{1,2}월$/);
    await page.locator('.tv-sched-calendar-cell:not(.empty)').first().click();
    await page.getByTestId('calendar-day').filter({ hasText: '가동 구간 1' }).waitFor();
    await page.getByTestId('calendar-day').getByRole('button', { name: '확인' }).click();
    assert.equal(s.data.effectiveStart, '2026-03-01');
    assert.equal(s.enabled, true, 'opened straight on the individual tab, the save keeps the stored flag');
    await page.close();
  });
});
