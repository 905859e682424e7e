// The themed dashboards and the security monitor in Chromium against the real application: a
// page of each of the nine types shows its dashboard, tags set through the back end show as live,
// a missing tag's fallback is drawn as not live, fixed figures carry the sample mark; the hub's
// cards and event log; and a refused burst of switch writes listed first by the security monitor.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { sql } from './backend.mjs';
import { loggedInPage } from './chromium.mjs';
import { controlTag, seedPages, until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

const kTags = [
  { id: 'SYS_CPU_USAGE', name: 'CPU', type: 'AI', address: 'AI:virtual', value: '0' },
  { id: 'AVG_TEMP', name: 'Average temperature', type: 'VA', address: 'VA:virtual', value: '0' },
  { id: 'RAD_LVL', name: 'Radiation', type: 'VA', address: 'VA:virtual', value: '0' },
  { id: 'run', name: 'Run', type: 'DV', address: 'DV:virtual', value: '1' },
];

const kTypes = [
  '_native_cyber',
  '_native_matrix',
  '_native_dystopia_city',
  '_native_smart_building',
  '_native_building_twin',
  '_native_data_core',
  '_native_apartment',
  '_native_smart_factory',
  '_native_tactical_console',
];

const pageOf = (type) => `p${type}`;
const kHubOptions = { navCount: 3, nav1Label: 'Trend room', nav1Target: 'trend', nav2Label: 'Matrix', nav2Target: pageOf('_native_matrix'), nav4Label: 'Hidden', nav4Target: 'bems' };

const kPages = [
  ...kTypes.map((type) => ({
    id: pageOf(type),
    name: type.slice('_native_'.length),
    components: [{ id: `c${type}`, type, x: 0, y: 0, width: 1920, height: 1080, options: type === '_native_smart_building' ? kHubOptions : {} }],
  })),
  // Both kinds on one page: the cyber dashboard wins.
  { id: 'both', name: 'Both', components: [{ id: 'm', type: '_native_matrix' }, { id: 'cy', type: '_native_cyber' }] },
  { id: 'ctl', name: 'Controls', components: [{ id: 'burst', type: 'ToggleSwitch', x: 80, y: 80, width: 80, height: 40, tags: { sts: 'run' } }] },
];

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: kTags, allowControl: true }));
  seedPages(backend, kPages);
});

after(() => stopSuite(backend, browser));

async function open(pageId, wait = 'dashboard') {
  writeFileSync(path.join(backend.home, 'state.sst'), JSON.stringify({ activePageId: pageId, startupPageId: pageId }));
  const page = await loggedInPage(browser.context, { token: backend.token });
  await page.clock.install();
  await page.goto(`${backend.baseUrl}index.html#/monitor/graphic`);
  if (wait === 'dashboard') await page.getByTestId('dashboard').waitFor();
  else await page.locator(`[data-testid="active-page"][data-rendered-page="${pageId}"]`).waitFor();
  return page;
}

const live = (page, tag) => page.locator(`[data-testid="dash-live"][data-tag="${tag}"]`);

describe('themed dashboards', () => {
  it('a page of each of the nine types shows its dashboard; screenshots kept', async () => {
    for (const type of kTypes) {
      const page = await open(pageOf(type));
      assert.equal(await page.getByTestId('dashboard').getAttribute('data-dashboard'), type);
      await page.getByTestId('dash-title').waitFor();
      assert.equal(await page.locator('.tv-graphic-canvas').count(), 0, `${type}: no canvas`);
      await page.clock.runFor(2000);
      await page.screenshot({ path: path.join(kArtefacts, `dashboard-${type.slice('_native_'.length)}.png`) });
      await page.close();
    }
  });

  it('a page with matrix and cyber components shows the cyber dashboard', async () => {
    const page = await open('both');
    assert.equal(await page.getByTestId('dashboard').getAttribute('data-dashboard'), '_native_cyber');
    assert.equal(await page.getByTestId('dash-title').textContent(), '기계설비 통합 관제 OS');
    await page.close();
  });

  it('tags set through the back end show live; a missing tag shows its fallback as not live, marked', async () => {
    await controlTag(backend, 'VA', 'AVG_TEMP', 23.5);
    await controlTag(backend, 'VA', 'RAD_LVL', 12.5);
    sql(backend.dbPath, "UPDATE tags SET value = '42.5' WHERE id = 'SYS_CPU_USAGE';");
    const cyber = await open(pageOf('_native_cyber'));
    // The AI group's tag is found on the cyber dashboard.
    await until(async () => (await live(cyber, 'SYS_CPU_USAGE').getAttribute('data-live')) === 'true', 'SYS_CPU_USAGE live');
    assert.match(await live(cyber, 'SYS_CPU_USAGE').textContent(), /^42\.5 %$/);
    assert.equal(await live(cyber, 'SYS_MEM_USAGE').getAttribute('data-live'), 'false');
    assert.match(await live(cyber, 'SYS_MEM_USAGE').textContent(), /^0\.00 TB/);
    assert.ok(await live(cyber, 'SYS_MEM_USAGE').getByTestId('sample-mark').isVisible());
    assert.equal(await live(cyber, 'SYS_CPU_USAGE').getByTestId('sample-mark').count(), 0);
    await cyber.close();

    const matrix = await open(pageOf('_native_matrix'));
    await until(async () => (await live(matrix, 'AVG_TEMP').getAttribute('data-live')) === 'true', 'AVG_TEMP live');
    assert.match(await live(matrix, 'AVG_TEMP').textContent(), /^23\.5 °C$/);
    assert.equal(await live(matrix, 'TOTAL_POWER').getAttribute('data-live'), 'false');
    assert.match(await live(matrix, 'TOTAL_POWER').textContent(), /^4,821 kW/);
    assert.ok(await live(matrix, 'TOTAL_POWER').getByTestId('sample-mark').isVisible());
    // The fixed equipment states, "Chiller Unit B FAULT" among them, sit under the sample mark.
    const equipment = matrix.getByTestId('dash-fixed').filter({ has: matrix.getByTestId('matrix-equipment') });
    assert.ok((await equipment.textContent()).includes('Chiller Unit BFAULT'));
    assert.ok(await equipment.getByTestId('sample-mark').isVisible());
    await matrix.screenshot({ path: path.join(kArtefacts, 'dashboard-matrix-live.png') });
    await matrix.close();

    const city = await open(pageOf('_native_dystopia_city'));
    await until(async () => (await live(city, 'RAD_LVL').getAttribute('data-live')) === 'true', 'RAD_LVL live').catch(async (e) => {
      throw new Error(`${e.message}: ${await live(city, 'RAD_LVL').textContent()}`);
    });
    assert.match(await live(city, 'RAD_LVL').textContent(), /^12\.5 R\/h$/);
    assert.equal(await live(city, 'WIND').getAttribute('data-live'), 'false');
    await city.close();

    const twin = await open(pageOf('_native_building_twin'));
    // "293" is a sample, not the alarm total.
    const total = twin.getByTestId('dash-fixed').filter({ has: twin.getByTestId('twin-alarm-total') });
    assert.equal(await twin.getByTestId('twin-alarm-total').textContent(), '293');
    assert.ok(await total.getByTestId('sample-mark').isVisible());
    await twin.close();
  });

  it('the hub shows navCount cards, an empty slot, opens routes and pages, and its quiet event log', async () => {
    const page = await open(pageOf('_native_smart_building'));
    await page.getByTestId('hub-card').first().waitFor();
    assert.deepEqual(await page.getByTestId('hub-card').allTextContents(), ['Trend room', 'Matrix', 'Empty Slot']);
    assert.match(await page.getByTestId('hub-log-line').first().textContent(), /^\d\d:\d\d:\d\d \[안내\] 시스템이 정상 작동 중입니다\. 발생한 경보 및 제어명령이 없습니다\.$/);
    assert.equal((await page.getByTestId('hub-alarm').textContent()).trim(), '알람경보창');
    assert.ok(await page.getByTestId('hub-placeholder').isVisible());
    await page.getByTestId('hub-card').filter({ hasText: 'Matrix' }).click();
    await page.locator('[data-dashboard="_native_matrix"]').waitFor();
    await page.close();

    const again = await open(pageOf('_native_smart_building'));
    await again.getByTestId('hub-card').first().waitFor();
    await again.getByTestId('hub-card').filter({ hasText: 'Trend room' }).click();
    await until(async () => (await again.evaluate(() => location.hash)).startsWith('#/monitor/trend'), 'the trend route');
    await again.close();
  });
});

// A plug-in board that sends four writes of the switch's tag at once through the window's write road.
const kBoard = `<!doctype html><meta charset="utf-8"><title>burst</title>
<p id="state">waiting</p><button id="send">send</button>
<script>
addEventListener('message', (e) => {
  if (e.data && e.data.type === 'SCADA_TAGS') document.getElementById('state').textContent = 'tags:' + Object.keys(e.data.payload.DV || {}).join(',');
});
document.getElementById('send').onclick = () => { for (let i = 0; i < 4; i += 1) parent.postMessage({ type: 'SCADA_CONTROL', id: 'run', value: i % 2 }, '*'); };
</script>`;

describe('security monitor', () => {
  let board;
  before(async () => {
    board = http.createServer((req, res) => {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      res.end(kBoard);
    });
    await new Promise((resolve) => board.listen(0, '127.0.0.1', resolve));
  });
  after(() => board?.close());

  it('a refused burst of four writes within 5 s is listed first; the hub log reads it too', async () => {
    seedPages(backend, [
      { id: 'burst', name: 'Burst', components: [{ id: 'b1', type: '_plugin_iframe', url: `http://127.0.0.1:${board.address().port}/board.html` }] },
      ...kPages,
    ]);
    // The menus are the edit frame's.
    const page = await loggedInPage(browser.context, { token: backend.token, mode: 'edit' });
    await page.goto(`${backend.baseUrl}index.html#/edit/graphic`);
    const frame = page.frameLocator('[data-testid="plugin-frame"]');
    await frame.locator('#state', { hasText: 'run' }).waitFor();
    await frame.locator('#send').click();
    await page.getByTestId('toast').filter({ hasText: '비정상 제어 패턴 감지' }).waitFor();

    await page.locator('.tv-menu-title', { hasText: '시스템(S)' }).click();
    await page.locator('.tv-menu-item[data-id="tools_security_dashboard"]').click();
    const dialog = page.getByTestId('security-monitor');
    await dialog.waitFor();
    assert.ok((await dialog.textContent()).includes('보안 및 시스템 관제 센터'));
    const first = dialog.getByTestId('security-log-row').first();
    await first.waitFor();
    const cells = await first.locator('td').allTextContents();
    assert.match(cells[0], /^\d\d:\d\d:\d\d$/);
    assert.equal(cells[2], 'DV_run');
    assert.equal(cells[1], 'Control Blocked → 1');
    assert.ok(cells[3].startsWith('차단됨'), cells[3]);
    assert.ok(cells[3].includes('Too many requests in 5s'));
    assert.equal(await first.locator('.tv-sec-red').textContent(), '차단됨');
    // Outside the desktop window the shell's check cannot run, and says so; the button comes back.
    await until(async () => (await dialog.getByTestId('security-check').textContent()) === '무결성 검사', 'the check to end');
    assert.equal(await dialog.getByTestId('security-integrity').locator('td').first().textContent(), '브라우저에서는 할 수 없습니다 — 데스크톱 창에서 사용하세요.');
    await page.screenshot({ path: path.join(kArtefacts, 'security-monitor-burst.png') });
    await dialog.getByTestId('security-close').click();
    await dialog.waitFor({ state: 'detached' });

    // The same window's hub lists the refused write.
    await page.locator('[data-testid="page-tab"][data-page-id="p_native_smart_building"]').click();
    const refused = page.getByTestId('hub-log-line').filter({ hasText: '[제어명령이력] 대상: DV_run | 명령: Control Blocked | 값: 1 (거부)' });
    await refused.waitFor();
    assert.equal(await page.getByTestId('hub-log-line').first().textContent(), await refused.textContent());
    await page.screenshot({ path: path.join(kArtefacts, 'dashboard-hub-log.png') });
    await page.close();
  });
});
