// A symbol type defined by one record in the test's own harness page, known to no other file: in
// Chromium against the real application it is listed in the palette, placed at its own size and
// drawn, edited in the property editor, drawn themed, and takes the pointer in monitoring.
import assert from 'node:assert/strict';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { startBackend, staticServer } from './backend.mjs';
import { launchChromium, loggedInPage } from './chromium.mjs';
import { buildHarness } from './harness/build.mjs';
import { until } from './pageSeed.mjs';
import { kArtefacts } from './suite.mjs';

const kPages = [{ id: 'plant', name: 'Plant', components: [{ id: 'g1', type: 'FixtureGauge', name: 'Seeded', x: 600, y: 300, width: 90, height: 70, tags: {} }] }];

let backend;
let browser;
let out;
let served;

before(async () => {
  backend = await startBackend();
  out = await buildHarness('symbol-definition', { root: 'symbolDefinition', version: true });
  served = await staticServer(out, backend.apiPort);
  browser = await launchChromium();
  mkdirSync(kArtefacts, { recursive: true });
});

after(async () => {
  await browser?.close();
  served?.server.close();
  await backend?.stop();
  if (out) rmSync(out, { recursive: true, force: true });
});

beforeEach(() => {
  writeFileSync(path.join(backend.home, 'pages.spg'), JSON.stringify(kPages));
  writeFileSync(path.join(backend.home, 'state.sst'), JSON.stringify({ activePageId: 'plant', startupPageId: 'plant' }));
});

async function open(mode, theme) {
  const page = await loggedInPage(browser.context, { token: backend.token, mode: mode === 'edit' ? 'edit' : 'monitoring' });
  await page.addInitScript((t) => localStorage.setItem('scada_theme', t), theme);
  await page.goto(`http://127.0.0.1:${served.port}/index.html#/${mode}/graphic`);
  await page.locator('[data-testid="active-page"][data-rendered-page="plant"]').waitFor();
  return page;
}

// The fixture's drawings by component id: the record each was drawn from and its screen box.
function scene(page) {
  return page.evaluate(() => {
    const stage = window.Konva.stages.find((s) => s.findOne('.canvas-item'));
    if (!stage) return undefined;
    const box = stage.container().getBoundingClientRect();
    const items = {};
    for (const node of stage.find('.canvas-item')) {
      const drawing = node.findOne('.fixture-drawing');
      if (!drawing) continue;
      const r = drawing.getClientRect();
      items[node.id()] = { record: JSON.parse(drawing.getAttr('record')), screen: { x: box.left + r.x + r.width / 2, y: box.top + r.y + r.height / 2 } };
    }
    return { items, cursor: stage.container().style.cursor, origin: { x: box.left + stage.x(), y: box.top + stage.y() }, scale: stage.scaleX() };
  });
}

const placed = (s) => Object.entries(s?.items ?? {}).filter(([id]) => id.startsWith('comp_'));

describe('a symbol type defined by its own record', () => {
  it('is listed in the palette, placed at its size, drawn themed and edited in the property editor', async () => {
    const page = await open('edit', 'dark');
    await page.locator('.tv-menu-title', { hasText: '도구(T)' }).click();
    await page.locator('.tv-menu-item', { hasText: '그래픽 라이브러리(B)...' }).click();
    const palette = page.getByTestId('palette-window');
    const item = palette.locator('[data-group="basic"] [data-palette-item="FixtureGauge"]');
    assert.equal(await item.textContent(), 'FixtureGauge');

    // Armed by a click, placed by a click on the page, centred there at the type's own 90 x 70.
    await item.click();
    const s = await scene(page);
    const at = { x: s.origin.x + 300 * s.scale, y: s.origin.y + 500 * s.scale };
    await page.mouse.click(at.x, at.y);
    const [[id, gauge]] = await until(async () => {
      const list = placed(await scene(page));
      return list.length === 1 && list;
    }, 'the placed gauge');
    assert.deepEqual([gauge.record.type, gauge.record.width, gauge.record.height], ['FixtureGauge', 90, 70]);
    assert.ok(Math.abs(gauge.record.x + 45 - 300) < 1 && Math.abs(gauge.record.y + 35 - 500) < 1, `at ${gauge.record.x}, ${gauge.record.y}`);
    // Dark theme: a shape without a colour is drawn white, the stored record keeps none.
    assert.equal(gauge.record.color, '#ffffff');

    await page.mouse.dblclick(gauge.screen.x, gauge.screen.y);
    const editor = page.getByTestId('property-editor');
    await editor.waitFor();
    assert.equal(await page.getByTestId('property-editor-kind').textContent(), 'FixtureGauge');
    assert.deepEqual(await editor.getByRole('tab').evaluateAll((tabs) => tabs.map((t) => t.dataset.testid)), ['props-tab-tag', 'props-tab-behavior', 'props-tab-style']);
    await page.getByTestId('prop-name').fill('Gauge A');
    await page.getByTestId('props-save').click();
    await editor.waitFor({ state: 'detached' });
    const renamed = await until(async () => {
      const now = (await scene(page))?.items[id];
      return now?.record.name === 'Gauge A' && now;
    }, 'the renamed gauge drawn');
    assert.equal(renamed.record.color, '#ffffff');
    await page.screenshot({ path: path.join(kArtefacts, 'symbol-definition-edit.png') });
    await page.close();
  });

  it('in monitoring it is drawn as stored under the light theme and shows the hand pointer', async () => {
    const page = await open('monitor', 'light');
    const gauge = await until(async () => (await scene(page))?.items.g1, 'the seeded gauge');
    assert.equal(gauge.record.name, 'Seeded');
    assert.equal(gauge.record.color, undefined);
    await page.mouse.move(gauge.screen.x, gauge.screen.y);
    await until(async () => (await scene(page)).cursor === 'pointer', 'the hand pointer over the gauge');
    await page.close();
  });
});
