// The palette icons in Chromium: every built-in item and menu tile drawn in a grid (kept as
// palette-icons.png) with the shipped pictures beside them, palette tiles given them as the frame
// gives them, and the application serving the shipped pictures from its front end's root.
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { build } from 'vite';

import { startBackend, staticServer } from './backend.mjs';
import { launchChromium } from './chromium.mjs';
import { kArtefacts } from './suite.mjs';

const kResources = path.resolve(import.meta.dirname, '../../../resources');

let backend;
let browser;
let out;
let served;

before(async () => {
  backend = await startBackend();
  out = mkdtempSync(path.join(tmpdir(), 'tavrix-icons-'));
  await build({
    configFile: path.join(import.meta.dirname, 'harness/vite.config.mjs'),
    build: { outDir: out, rollupOptions: { input: { index: path.join(import.meta.dirname, 'harness/index.html'), icons: path.join(import.meta.dirname, 'harness/icons.html') } } },
  });
  // As the application's build places them: resources/graphics and resources/icons at the root.
  for (const folder of ['graphics', 'icons']) cpSync(path.join(kResources, folder), path.join(out, folder), { recursive: true });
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

describe('palette icons', () => {
  it('every item and menu tile has its own icon, every shipped picture loads; grid kept as palette-icons.png', async () => {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1440, height: 1100 });
    await page.goto(`http://127.0.0.1:${served.port}/icons.html`);
    await page.locator('#icons [data-type]').first().waitFor();
    const cells = await page.locator('#icons [data-type]').evaluateAll((nodes) =>
      nodes.map((n) => ({ type: n.dataset.type, icon: n.querySelector('svg')?.dataset.icon, painted: (({ width, height }) => width + height > 0)(n.querySelector("svg").getBBox()) })),
    );
    assert.deepEqual(
      cells.filter((c) => c.icon !== c.type || !c.painted).map((c) => c.type),
      [],
    );
    await page.waitForFunction(() => [...document.querySelectorAll('#pictures img')].every((img) => img.complete));
    const broken = await page.locator('#pictures img').evaluateAll((imgs) => imgs.filter((img) => !(img.naturalWidth > 0)).map((img) => img.dataset.file));
    assert.deepEqual(broken, []);
    if (process.env.TAVRIX_UI_ARTEFACTS) await page.screenshot({ path: path.join(process.env.TAVRIX_UI_ARTEFACTS, 'palette-icons.png'), fullPage: true });
    await page.close();
  });

  it('palette tiles show the icons the frame hands in; an unknown type the circle', async () => {
    const page = await browser.context.newPage();
    await page.goto(`http://127.0.0.1:${served.port}/icons.html`);
    const tile = (type) => page.locator(`#tiles [data-palette-item="${type}"] svg`);
    await tile('CentrifugalPump').waitFor();
    assert.equal(await tile('CentrifugalPump').getAttribute('data-icon'), 'CentrifugalPump');
    assert.equal(await tile('PipeElbowTR').getAttribute('data-icon'), 'PipeElbowTR');
    assert.equal(await tile('WaterReservoirAB').locator('image').getAttribute('href'), 'icons/water_reservoir.svg');
    assert.equal(await tile('NoSuchType').getAttribute('data-icon-fallback'), '');
    assert.equal(await tile('NoSuchType').locator('circle').count(), 1);
    await page.close();
  });

  it('the application serves the shipped pictures at the root of its front end', async () => {
    const kinds = { '.svg': 'image/svg+xml', '.webp': 'image/webp' };
    for (const file of ['icons/water_reservoir.svg', 'icons/fire_water_tank.svg', 'icons/septic_tank.svg', 'graphics/Chillers/cooling_tower_isometric.svg', 'graphics/Chillers/absorption-chiller.svg', 'graphics/webp/heating_coil_on.webp', 'graphics/webp/heating_coil_off.webp', 'graphics/webp/booster_pump_3d.webp']) {
      const reply = await fetch(backend.baseUrl + file);
      assert.equal(reply.status, 200, file);
      assert.equal(reply.headers.get('content-type')?.split(';')[0], kinds[path.extname(file)], file);
    }
  });
});
