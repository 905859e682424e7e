// The page canvas in Chromium against the real application: an engineer edits a page (drags,
// bands, keys, undo, resize, a template instance) and an operator watches and switches it
// (values, the stale mark, a switch through POST /api/control, the device choice of a multi
// page). The application runs with two drawings of the test's own registered (harness/canvas).
import assert from 'node:assert/strict';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { sql, startBackend, staticServer } from './backend.mjs';
import { launchChromium, loggedInPage } from './chromium.mjs';
import { buildHarness } from './harness/build.mjs';
import { pauseClock, until } from './pageSeed.mjs';
import { kArtefacts } from './suite.mjs';
import { recordTakenTags, tookRecord } from './takenTags.mjs';


const kTags = [
  { id: 'pi_val', name: 'Pi', type: 'AI', address: 'AI:virtual', value: '3.14159' },
  { id: 'v_tag', name: 'Virtual', type: 'VA', address: 'VA:virtual', value: '7' },
  { id: 'AHU_1F.OA_Temp', name: '1F outdoor', type: 'VA', address: 'VA:virtual', value: '21.5' },
  { id: 'AHU_2F.OA_Temp', name: '2F outdoor', type: 'VA', address: 'VA:virtual', value: '19' },
  { id: 'pump_run', name: 'Pump run', type: 'DV', address: 'DV:virtual', value: '0' },
  { id: 'dyn_probe', name: 'Probe', type: 'VA', address: 'VA:virtual', value: '0' },
];

// A floor plan drawn here, as a data URL.
const kPlanImage = `data:image/svg+xml,${encodeURIComponent(
  '<svg xmlns="http://www.w3.org/2000/svg" width="240" height="160"><rect width="240" height="160" fill="#e2e8f0"/><rect x="20" y="20" width="90" height="120" fill="none" stroke="#334155" stroke-width="4"/><rect x="130" y="20" width="90" height="55" fill="#93c5fd" stroke="#334155" stroke-width="4"/><circle cx="175" cy="115" r="22" fill="#fca5a5"/></svg>',
)}`;

const value = (id, tag, x, y, extra = {}) => ({ id, type: 'ValueText', x, y, width: 160, height: 40, tags: { val: tag }, style: { decimals: 2, unit: '℃' }, ...extra });

const kPages = [
  {
    id: 'edit',
    name: 'Edit',
    components: [
      { id: 'pump', type: 'Pump', x: 100, y: 100, width: 100, height: 60 },
      { id: 'lock', type: 'Pump', x: 300, y: 400, width: 80, height: 80, locked: true },
      { id: 'g1', type: 'Valve', x: 500, y: 500, width: 40, height: 40, groupId: 'group_1' },
      { id: 'g2', type: 'Valve', x: 560, y: 500, width: 40, height: 40, groupId: 'group_1' },
      { id: 'text', type: 'Text', x: 800, y: 100, width: 200, height: 40, text: 'Title', style: { fontSize: 20 } },
      // A record the canvas cannot draw stays where it is.
      { id: 7, note: 'undrawn' },
    ],
  },
  { id: 'tmpl', name: 'Template', canvasSettings: { basePrefix: 'AHU_BASE' }, components: [value('oa', 'AHU_BASE.OA_Temp', 200, 200)] },
  { id: 'fixed', name: 'Fixed', canvasSettings: { sourcePageId: 'tmpl', basePrefix: 'AHU_BASE', fixedPrefix: 'AHU_1F' }, components: [] },
  { id: 'multi', name: 'Multi', canvasSettings: { sourcePageId: 'tmpl', basePrefix: 'AHU_BASE', prefixOptions: 'AHU_1F, AHU_2F' }, components: [] },
  {
    id: 'mon',
    name: 'Monitor',
    components: [
      value('pi', 'pi_val', 100, 100),
      value('bad', 'gone_tag', 100, 200),
      value('virt', 'v_tag', 100, 300),
      { id: 'sw', type: 'ToggleSwitch', x: 400, y: 100, width: 80, height: 40, tags: { sts: 'pump_run' } },
    ],
  },
  { id: 'dyn', name: 'Live text', components: [{ id: 'probe', type: 'DynText', x: 100, y: 100, width: 200, height: 40, tags: { val: 'dyn_probe' } }] },
  {
    id: 'img',
    name: 'Plan',
    components: [
      // A frame of no bindings: drawn on the static layer, from a bitmap once still.
      { id: 'frame', type: 'Rect', x: 150, y: 100, width: 420, height: 300 },
      { id: 'plan', type: 'Image', x: 200, y: 150, width: 300, height: 200, src: kPlanImage, style: { enableZoomOnClick: true } },
    ],
  },
];

let backend;
let browser;
let out;
let served;
let refused;

before(async () => {
  backend = await startBackend({ tags: kTags });
  out = await buildHarness('canvas', { root: 'canvas', version: true });
  // The loopback API accepts the operator's writes; the web server, with control from browsers
  // off, refuses them.
  served = await staticServer(out, backend.apiPort);
  refused = await staticServer(out, backend.webPort);
  browser = await launchChromium();
  mkdirSync(kArtefacts, { recursive: true });
});

after(async () => {
  await browser?.close();
  served?.server.close();
  refused?.server.close();
  await backend?.stop();
  if (out) rmSync(out, { recursive: true, force: true });
});

beforeEach(() => {
  writeFileSync(path.join(backend.home, 'pages.spg'), JSON.stringify(kPages));
  sql(backend.dbPath, "UPDATE tags SET value = '0' WHERE id = 'pump_run'; UPDATE tags SET value = '3.14159' WHERE id = 'pi_val';");
});

async function open(activePageId, { mode = 'edit', server = served, theme } = {}) {
  writeFileSync(path.join(backend.home, 'state.sst'), JSON.stringify({ activePageId, startupPageId: activePageId }));
  const page = await loggedInPage(browser.context, { token: backend.token, mode: mode === 'edit' ? 'edit' : 'monitoring' });
  if (theme) await page.addInitScript((t) => localStorage.setItem('scada_theme', t), theme);
  await page.goto(`http://127.0.0.1:${server.port}/index.html#/${mode === 'edit' ? 'edit' : 'monitor'}/graphic`);
  await page.locator(`.tv-page-area[data-active-page="${activePageId}"]`).waitFor();
  // The canvas says when every component of the page is drawn.
  await page.locator(`[data-testid="active-page"][data-rendered-page="${activePageId}"]`).waitFor();
  return page;
}

// Scene facts, read from the canvas library's own stage.
function scene(page) {
  return page.evaluate(() => {
    const stage = window.Konva.stages.at(-1);
    const box = stage.container().getBoundingClientRect();
    const items = {};
    for (const node of stage.find('.canvas-item')) {
      const r = node.getClientRect();
      items[node.id()] = {
        x: node.x(),
        y: node.y(),
        screen: { x: box.left + r.x, y: box.top + r.y, w: r.width, h: r.height },
        stale: !!node.findOne('.stale-mark'),
        text: node.findOne('.value-text')?.text() ?? node.findOne('.switch-state')?.text(),
        fontSize: node.findOne('.text-node')?.fontSize(),
      };
    }
    const tr = stage.findOne('Transformer');
    const anchor = tr?.findOne('.bottom-right');
    const a = anchor?.getClientRect();
    return {
      items,
      scale: stage.scaleX(),
      selected: tr ? tr.nodes().map((n) => n.id()) : [],
      anchor: a ? { x: box.left + a.x + a.width / 2, y: box.top + a.y + a.height / 2 } : undefined,
    };
  });
}

async function drag(page, from, to, { steps = 12 } = {}) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps });
  await page.mouse.up();
}

const centre = (item) => ({ x: item.screen.x + item.screen.w / 2, y: item.screen.y + item.screen.h / 2 });


describe('editing a page', () => {
  it('a drag stops at the canvas edge on the grid; with Alt it is not rounded', async () => {
    const page = await open('edit');
    let s = await scene(page);
    await drag(page, centre(s.items.pump), { x: centre(s.items.pump).x + 3000 * s.scale, y: centre(s.items.pump).y + 33 * s.scale });
    s = await scene(page);
    assert.deepEqual([s.items.pump.x, s.items.pump.y], [1820, 130]);

    await page.keyboard.down('Alt');
    await drag(page, centre(s.items.pump), { x: centre(s.items.pump).x - 333 * s.scale, y: centre(s.items.pump).y + 7 * s.scale });
    await page.keyboard.up('Alt');
    s = await scene(page);
    assert.notEqual(s.items.pump.x % 10, 0, `x ${s.items.pump.x} was rounded`);
    assert.ok(Math.abs(s.items.pump.x - (1820 - 333)) < 3, `x ${s.items.pump.x}`);
    await page.close();
  });

  it('a band started on a locked one selects what it covers, never the locked one; screenshot kept', async () => {
    const page = await open('edit');
    let s = await scene(page);
    const start = { x: s.items.lock.screen.x + 5, y: s.items.lock.screen.y + 5 };
    const end = { x: s.items.g2.screen.x + s.items.g2.screen.w + 10, y: s.items.g2.screen.y + s.items.g2.screen.h + 10 };
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(end.x, end.y, { steps: 8 });
    await page.screenshot({ path: path.join(kArtefacts, 'canvas-edit-band.png') });
    await page.mouse.up();
    s = await scene(page);
    assert.deepEqual(s.selected.sort(), ['g1', 'g2']);
    assert.deepEqual([s.items.lock.x, s.items.lock.y], [300, 400]);
    await page.close();
  });

  it('Ctrl+A and arrow moves are one undo step; locked ones stay put', async () => {
    const page = await open('edit');
    await page.keyboard.press('Control+a');
    let s = await scene(page);
    assert.deepEqual(s.selected.sort(), ['g1', 'g2', 'pump', 'text']);
    // Arrow moves closer together than the undo's gap (800 ms) are one step: the three go in one
    // task, as a held key's would, so a busy machine cannot space them wider.
    await page.evaluate(() => {
      for (let i = 0; i < 3; i++) window.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true }));
    });
    s = await scene(page);
    assert.deepEqual([s.items.pump.x, s.items.g1.x, s.items.lock.x], [130, 530, 300]);
    await page.keyboard.press('Control+z');
    s = await scene(page);
    assert.deepEqual([s.items.pump.x, s.items.g1.x, s.items.lock.x], [100, 500, 300]);
    await page.close();
  });

  it('a drag of one of the selected moves them all by its move; locked ones stay put', async () => {
    const page = await open('edit');
    await page.keyboard.press('Control+a');
    let s = await scene(page);
    await drag(page, centre(s.items.pump), { x: centre(s.items.pump).x + 100 * s.scale, y: centre(s.items.pump).y + 50 * s.scale });
    s = await scene(page);
    assert.deepEqual([s.items.pump.x, s.items.pump.y, s.items.g1.x - s.items.pump.x, s.items.lock.x, s.items.lock.y], [200, 150, 400, 300, 400]);
    await page.close();
  });

  it("a Text's font follows its resize", async () => {
    const page = await open('edit');
    let s = await scene(page);
    await page.mouse.click(centre(s.items.text).x, centre(s.items.text).y);
    s = await scene(page);
    assert.deepEqual(s.selected, ['text']);
    // Twice as high: the font doubles from 20 (the ratio is kept only with Shift).
    await drag(page, s.anchor, { x: s.anchor.x, y: s.anchor.y + 40 * s.scale });
    s = await scene(page);
    assert.equal(s.items.text.fontSize, 40);
    await page.close();
  });

  it('a move on a fixed instance moves the template page', async () => {
    const page = await open('fixed');
    let s = await scene(page);
    await drag(page, centre(s.items.oa), { x: centre(s.items.oa).x + 100 * s.scale, y: centre(s.items.oa).y });
    await page.locator('[data-testid="page-tab"][data-page-id="tmpl"]').click();
    await page.locator('[data-testid="active-page"][data-rendered-page="tmpl"]').waitFor();
    s = await scene(page);
    assert.equal(s.items.oa.x, 300);
    await page.close();
  });
});

describe('monitoring a page', () => {
  it('values, units and the stale mark on the missing tag only; a back-end change within a poll; screenshots kept', async () => {
    const page = await open('mon', { mode: 'monitor', theme: 'dark' });
    let s = await until(async () => {
      const now = await scene(page);
      // The poller keeps the value as polled; the box rounds it to the two decimals it asks for.
      return now.items.pi.text === '3.14 ℃' && now;
    }, 'the first poll');
    assert.deepEqual(
      Object.entries(s.items).filter(([, item]) => item.stale).map(([id]) => id),
      ['bad'],
    );
    await page.screenshot({ path: path.join(kArtefacts, 'canvas-monitoring-dark.png') });
    sql(backend.dbPath, "UPDATE tags SET value = '2.71828' WHERE id = 'pi_val';");
    s = await until(async () => (await scene(page)).items.pi.text === '2.72 ℃', 'the changed value');
    await page.close();

    const light = await open('mon', { mode: 'monitor', theme: 'light' });
    await until(async () => (await scene(light)).items.pi.text !== undefined, 'the light page');
    await light.screenshot({ path: path.join(kArtefacts, 'canvas-monitoring-light.png') });
    await light.close();
  });

  it('a switch shows 1 at once and reaches POST /api/control; a refused write shows the polled value again', async () => {
    const page = await open('mon', { mode: 'monitor' });
    let s = await until(async () => {
      const now = await scene(page);
      return now.items.sw.text === '0' && now.items.pi.text && now;
    }, 'the first poll');
    await page.mouse.click(centre(s.items.sw).x, centre(s.items.sw).y);
    assert.equal((await scene(page)).items.sw.text, '1');
    await until(() => sql(backend.dbPath, "SELECT value FROM tags WHERE id = 'pump_run';").trim() === '1', 'the stored write');
    await page.close();

    sql(backend.dbPath, "UPDATE tags SET value = '0' WHERE id = 'pump_run';");
    const denied = await open('mon', { mode: 'monitor', server: refused });
    s = await until(async () => {
      const now = await scene(denied);
      return now.items.sw.text === '0' && now.items.pi.text && now;
    }, 'the first poll through the web server');
    await denied.mouse.click(centre(s.items.sw).x, centre(s.items.sw).y);
    await until(async () => (await scene(denied)).items.sw.text === '0', 'the polled value after the refusal');
    assert.equal(sql(backend.dbPath, "SELECT value FROM tags WHERE id = 'pump_run';").trim(), '0');
    await denied.close();
  });

  it('a multi page shows AHU_1F first, then the chosen AHU_2F', async () => {
    const page = await open('multi', { mode: 'monitor' });
    await until(async () => (await scene(page)).items.oa.text === '21.50 ℃', 'AHU_1F');
    await page.getByTestId('prefix-choice').locator('select').selectOption('AHU_2F');
    await until(async () => (await scene(page)).items.oa.text === '19.00 ℃', 'AHU_2F');
    await page.close();
  });

  it('a zoomable image opens the viewer: steps, wheel, 1:1 and a background click; screenshot kept', async () => {
    const page = await open('img', { mode: 'monitor' });
    await until(() => page.evaluate(() => window.Konva.stages.at(-1).findOne('.static-layer').isCached()), 'the static layer bitmap');
    const s = await scene(page);
    await page.mouse.click(centre(s.items.plan).x, centre(s.items.plan).y);
    const viewer = page.getByTestId('image-viewer');
    await viewer.waitFor();
    await viewer.getByText('🖱 스크롤로 줌 · 배경 클릭으로 닫기').waitFor();
    const zoom = viewer.getByTestId('image-viewer-zoom');
    assert.equal(await zoom.textContent(), '100%');
    await viewer.getByRole('button', { name: '확대', exact: true }).click();
    await viewer.getByRole('button', { name: '확대', exact: true }).click();
    assert.equal(await zoom.textContent(), '150%');
    await page.getByTestId('image-viewer-image').hover();
    await page.mouse.wheel(0, -100);
    await until(async () => (await zoom.textContent()) === '165%', 'the wheel step');
    assert.equal(Math.round((await page.getByTestId('image-viewer-image').boundingBox()).width), 396);
    await page.screenshot({ path: path.join(kArtefacts, 'canvas-image-viewer.png') });
    await viewer.getByRole('button', { name: '원래 크기' }).click();
    assert.equal(await zoom.textContent(), '100%');
    await page.mouse.click(5, 5);
    await viewer.waitFor({ state: 'detached' });
    await page.mouse.click(centre(s.items.plan).x, centre(s.items.plan).y);
    await viewer.getByRole('button', { name: '닫기' }).click();
    await viewer.waitFor({ state: 'detached' });
    await page.close();
  });

  it('monitoring zoom buttons: zoomed in the scroll bars pan the page; back at 100 % the pan resets', async () => {
    const page = await open('mon', { mode: 'monitor' });
    const stageFacts = () => page.evaluate(() => {
      const st = window.Konva.stages.at(-1);
      return { scale: st.scaleX(), x: st.x(), y: st.y() };
    });
    const base = await stageFacts();
    assert.equal(await page.getByTestId('canvas-scroll-x').count(), 0);
    await page.getByRole('button', { name: '확대 (Zoom In)' }).click();
    await page.getByRole('button', { name: '확대 (Zoom In)' }).click();
    await until(async () => Math.abs((await stageFacts()).scale - base.scale * 1.2) < 1e-6, 'zoom 120 %');
    const thumb = page.getByTestId('canvas-scroll-x').locator('div');
    const box = await thumb.boundingBox();
    assert.ok(box.width >= 30);
    await drag(page, { x: box.x + box.width / 2, y: box.y + 6 }, { x: box.x + box.width / 2 + 60, y: box.y + 6 }, { steps: 4 });
    assert.ok((await stageFacts()).x < 0);
    await page.getByRole('button', { name: '축소 (Zoom Out)' }).click();
    await page.getByRole('button', { name: '축소 (Zoom Out)' }).click();
    await until(async () => {
      const f = await stageFacts();
      return Math.abs(f.scale - base.scale) < 1e-6 && f.x === 0 && f.y === 0;
    }, 'back at 100 % with the pan reset');
    await page.close();
  });

  // Last: the installed clock stays with the browser context.
  it('value texts are written in place at most once a second, the last value following', async () => {
    const page = await loggedInPage(browser.context, { token: backend.token, mode: 'monitoring' });
    await page.clock.install();
    await recordTakenTags(page);
    // Listeners at their target run in the order they were added, so the hold on the poller's
    // updates goes in before the page's own: the poller still fills the store, but only the
    // test's own change signals reach the page.
    await page.addInitScript(() => {
      window.addEventListener('tags-updated', (e) => !window.__onlyProbes || e.detail?.probe || e.stopImmediatePropagation(), true);
    });
    writeFileSync(path.join(backend.home, 'state.sst'), JSON.stringify({ activePageId: 'dyn', startupPageId: 'dyn' }));
    await page.goto(`http://127.0.0.1:${served.port}/index.html#/monitor/graphic`);
    await page.waitForFunction(() => window.Konva?.stages?.some((s) => s.findOne('.dynamic-text')));
    // Only the test's own updates reach the page from here on; the poller's are held back.
    await page.evaluate(() => {
      window.__onlyProbes = true;
    });
    await pauseClock(page, 2000);
    // A trailing update the poller left may have run at the paused time: let its second pass.
    await page.clock.runFor(2000);
    // The value is set in the back end; once the page has taken the poll that carries it, the
    // test signals the change.
    const push = async (v) => {
      sql(backend.dbPath, `UPDATE tags SET value = '${v}' WHERE id = 'dyn_probe';`);
      await tookRecord(page, 'dyn_probe', v);
      return page.evaluate(() => {
        window.dispatchEvent(new CustomEvent('tags-updated', { detail: { probe: true } }));
        return window.Konva.stages.at(-1).findOne('.dynamic-text').text();
      });
    };
    const shown = () => page.evaluate(() => window.Konva.stages.at(-1).findOne('.dynamic-text').text());
    assert.equal(await push(1.234), '1.23 bar');
    assert.equal(await push(5.678), '1.23 bar');
    await page.clock.runFor(500);
    assert.equal(await push(9.9), '1.23 bar');
    await page.clock.runFor(499);
    assert.equal(await shown(), '1.23 bar');
    await page.clock.runFor(1);
    assert.equal(await shown(), '9.90 bar');
    // The clock belongs to the whole context: give time back to what follows.
    await page.clock.resume();
    await page.close();
  });
});
