// The project manager's cloud tab against a catalogue on loopback: nothing asked while offline,
// the catalogue's list, a synchronised project, a refused sync that creates nothing, and the
// marked sample entries when the catalogue cannot answer.
import assert from 'node:assert/strict';
import { copyFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { startBackend, staticServer } from './backend.mjs';
import { launchChromium } from './chromium.mjs';
import { outsideService, setInstallSettings } from './outsideService.mjs';
import { pauseClock } from './pageSeed.mjs';
import { buildHarness } from './harness/build.mjs';
import { kArtefacts } from './suite.mjs';

const kEntry = { id: 'plant-7', name: 'Cloud Plant', path: '/repo/plant', version: '1.2.230' };

let backend;
let browser;
let out;
let harness;
let catalogue;

before(async () => {
  backend = await startBackend();
  browser = await launchChromium();
  catalogue = await outsideService({
    'GET /api/projects': () => [200, [kEntry]],
    'POST /api/projects/plant-7/sync': () => [200, { status: 'preparing' }],
  });
  setInstallSettings(backend.home, { cloud_catalogue_url: catalogue.base });
  out = await buildHarness('cloud', { pages: ['projects'] });
  copyFileSync(path.join(out, 'projects.html'), path.join(out, 'index.html'));
  harness = await staticServer(out, backend.apiPort);
});

after(async () => {
  await browser?.close();
  harness?.server.close();
  await catalogue?.close();
  if (out) rmSync(out, { recursive: true, force: true });
  await backend?.stop();
});

async function openCloudTab({ clock = false } = {}) {
  const page = await browser.context.newPage();
  if (clock) await page.clock.install();
  await page.goto(`http://127.0.0.1:${harness.port}/projects.html`);
  await page.getByTestId('project-manager').waitFor();
  return page;
}

const storedProjects = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('scada_projects') ?? '[]'));

describe('the cloud tab', () => {
  it('asks nothing while the browser is offline', async () => {
    const page = await openCloudTab();
    const before = catalogue.requests.length;
    await browser.context.setOffline(true);
    try {
      await page.getByTestId('tab-cloud').click();
      await page.getByTestId('cloud-offline').waitFor();
      assert.match(await page.getByTestId('cloud-offline').innerText(), /인터넷 연결 필요/);
      assert.equal(await page.getByTestId('cloud-row').count(), 0);
      assert.equal(catalogue.requests.length, before);
    } finally {
      await browser.context.setOffline(false);
      await page.close();
    }
  });

  it('lists the catalogue and synchronises an entry into a local project', async () => {
    const page = await openCloudTab({ clock: true });
    await page.getByTestId('tab-cloud').click();
    const row = page.locator('[data-testid="cloud-row"][data-id="plant-7"]');
    await row.waitFor();
    assert.match(await page.getByTestId('cloud-caption').innerText(), new RegExp(catalogue.base.replace(/[.:/]/g, '\\$&')));
    assert.deepEqual(await row.locator('td').allInnerTexts(), ['Cloud Plant', '/repo/plant', '1.2.230']);
    // Paused, so the figure's 150 ms steps are counted on the test clock alone.
    await pauseClock(page);
    await row.dblclick();
    await page.getByTestId('cloud-sync').waitFor();
    await page.clock.runFor(450);
    assert.match(await page.getByTestId('cloud-sync').innerText(), /\[Cloud Plant\][\s\S]*30%/);
    await page.screenshot({ path: path.join(kArtefacts, 'cloud-sync.png') });
    await page.clock.resume();
    await page.clock.runFor(1600);
    await page.locator('#result', { hasText: 'open:local-cloud-plant-7-' }).waitFor();
    const sync = catalogue.requests.find((r) => r.method === 'POST');
    assert.deepEqual(JSON.parse(sync.body), { name: 'Cloud Plant', version: '1.2.230' });
    const projects = await storedProjects(page);
    const added = projects.find((p) => p.name === 'Cloud Plant');
    assert.equal(added.path, 'Documents/Tavrix/projects/Cloud Plant');
    assert.equal(added.version, '1.2.230');
    await page.close();
  });

  it('creates nothing when the catalogue refuses the sync', async () => {
    catalogue.routes['POST /api/projects/plant-7/sync'] = () => [500, { error: 'storage full' }];
    const page = await openCloudTab();
    await page.evaluate(() => localStorage.removeItem('scada_projects'));
    await page.getByTestId('tab-cloud').click();
    await page.locator('[data-testid="cloud-row"][data-id="plant-7"]').click();
    await page.getByTestId('cloud-select').click();
    await page.getByText('프로젝트 동기화 중 오류가 발생했습니다.').waitFor();
    assert.deepEqual(await storedProjects(page), []);
    assert.equal(await page.locator('#result').innerText(), '');
    await page.close();
  });

  it('shows the marked sample entries when the catalogue cannot answer', async () => {
    catalogue.routes['GET /api/projects'] = () => [503, { error: 'maintenance' }];
    const page = await openCloudTab();
    await page.getByTestId('tab-cloud').click();
    await page.getByTestId('cloud-failed').waitFor();
    assert.match(await page.getByTestId('cloud-failed').innerText(), /서버 연결 실패 \(오프라인\/Mock 모드\)/);
    const ids = await page.getByTestId('cloud-row').evaluateAll((rows) => rows.map((r) => r.dataset.id));
    assert.deepEqual(ids, ['cloud-proj-factory', 'cloud-proj-building', 'cloud-proj-bems']);
    assert.equal(await page.getByTestId('cloud-list').getByTestId('sample-mark').count(), 3);
    assert.match(await page.getByTestId('cloud-row').first().innerText(), new RegExp(`${catalogue.base.replace(/[.:/]/g, '\\$&')}/projects/factory_monitor`));
    await page.close();
  });
});
