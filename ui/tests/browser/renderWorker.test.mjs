// The monitoring overlay's render worker in Chromium against the real application: every simple
// type drawn as editing showed it (per type, each theme), an instance page's values, a blinking
// arrow, a page without simple types, a stale value box's mark, and a broken engine file.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { deflateSync } from 'node:zlib';

import { openPage, seedPages, until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

const kTags = [
  { id: 'AHU_BASE_OA_Temp', name: 'OA base', type: 'AI', address: 'AI:virtual', value: '10.0' },
  { id: 'AHU_1F_OA_Temp', name: 'OA 1F', type: 'AI', address: 'AI:virtual', value: '21.5' },
  { id: 'run', name: 'Run', type: 'DV', address: 'DV:virtual', value: '1' },
];

// A raster picture (the worker decodes bitmaps; SVG stays with the main canvas): a blue square
// with an orange centre, written as a PNG here.
function pngPicture(size = 100) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'ascii');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc(Buffer.concat([Buffer.from(type, 'ascii'), data])), 0);
    return Buffer.concat([head, data, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;
  header[9] = 2;
  const rows = [];
  for (let y = 0; y < size; y++) {
    const row = Buffer.alloc(1 + size * 3);
    for (let x = 0; x < size; x++) {
      const centre = Math.abs(x - size / 2) < size / 4 && Math.abs(y - size / 2) < size / 4;
      row.set(centre ? [0xf9, 0x73, 0x16] : [0x0e, 0xa5, 0xe9], 1 + x * 3);
    }
    rows.push(row);
  }
  const png = Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header), chunk('IDAT', deflateSync(Buffer.concat(rows))), chunk('IEND', Buffer.alloc(0))]);
  return `data:image/png;base64,${png.toString('base64')}`;
}
const kPicture = pngPicture();

// One of each simple type the overlay takes over, each in a cell of its own.
const kCell = { w: 260, h: 180 };
const cellAt = (i) => ({ x: 30 + (i % 6) * kCell.w, y: 30 + Math.floor(i / 6) * kCell.h });
const kSimple = [
  { id: 's_rect', type: 'ShapeRect', width: 160, height: 100, fill: '#1d4ed8', style: { strokeColor: '#93c5fd', strokeWidth: 3 } },
  { id: 's_round', type: 'RoundRect', width: 160, height: 100, fill: '#be123c', style: { strokeColor: '#fecdd3', strokeWidth: 2 } },
  { id: 's_circle', type: 'ShapeCircle', width: 120, height: 120, style: { backgroundColor: '#10b981', strokeColor: '#064e3b' } },
  { id: 's_ellipse', type: 'ShapeEllipse', width: 180, height: 100, fill: '#facc15', style: { strokeColor: '#854d0e', strokeWidth: 2 } },
  { id: 's_line', type: 'Line', width: 160, height: 100, style: { strokeColor: '#f97316', strokeWidth: 4 } },
  { id: 's_path', type: 'ShapePath', data: 'M10 90 L50 10 L90 90 Z', width: 100, height: 100, style: { backgroundColor: '#fde68a', strokeColor: '#b45309' } },
  { id: 's_shape', type: 'SymbolShape', shapeType: 'circle', width: 100, height: 100, style: { backgroundColor: '#a855f7' } },
  { id: 's_shape_rect', type: 'SymbolShape', width: 140, height: 90, style: { backgroundColor: '#0891b2', strokeColor: '#164e63', strokeWidth: 3 } },
  { id: 's_text', type: 'Text', label: 'PUMP', width: 160, height: 60, style: { fontSize: 24 } },
  { id: 's_symtext', type: 'SymbolText', text: 'Hz', width: 160, height: 60, style: { fontSize: 24, textColor: '#22d3ee' } },
  { id: 's_label', type: 'Label', text: 'SUPPLY', width: 160, height: 40 },
  { id: 's_valuebox', type: 'ValueBox', width: 160, height: 50, style: { backgroundColor: '#334155', unit: 'C' } },
  { id: 's_image', type: 'Image', src: kPicture, width: 120, height: 120 },
];
// Drawn by the worker too, but their edit drawing is another's (placeholder, own pipe look):
// shown side by side in the artefacts, not compared.
const kShownOnly = [
  { id: 's_arrow', type: 'Arrow', width: 150, height: 30, stroke: '#e11d48', strokeWidth: 3 },
  { id: 's_card', type: 'DashboardCard', label: 'CARD', width: 200, height: 140, fill: '#1e293b' },
  { id: 's_table', type: 'Table', width: 200, height: 120, config: { rows: 3, cols: 2, cells: { '0_0': { value: 'A' }, '0_1': { value: 'B' } } } },
  { id: 's_pipe', type: 'PipeH', width: 160, height: 30 },
];
const kEveryType = [...kSimple, ...kShownOnly].map((c, i) => ({ ...c, ...cellAt(i) }));

const kPages = [
  { id: 'simple', name: 'Simple', canvasWidth: 1600, canvasHeight: 800, components: kEveryType },
  {
    id: 'ahu_1f',
    name: 'AHU 1F',
    canvasWidth: 1600,
    canvasHeight: 800,
    canvasSettings: { basePrefix: 'AHU_BASE', fixedPrefix: 'AHU_1F' },
    components: [{ id: 'oa', type: 'ValueBox', x: 100, y: 100, width: 200, height: 60, tags: { val: 'AHU_BASE_OA_Temp' }, style: { decimals: 1 } }],
  },
  {
    id: 'blink',
    name: 'Blink',
    canvasWidth: 1600,
    canvasHeight: 800,
    components: [{ id: 'arrow', type: 'Arrow', x: 100, y: 100, width: 300, height: 60, stroke: '#e11d48', strokeWidth: 6, tags: { sts: 'run' }, animations: { type: 'blink', onState: '>', onValue: 0 } }],
  },
  {
    id: 'linked',
    name: 'Linked',
    canvasWidth: 1600,
    canvasHeight: 800,
    components: [...kEveryType, { id: 'go', type: 'Text', text: 'GO', x: 1200, y: 650, width: 120, height: 60, tags: { val: 'run' }, style: { fontSize: 24 } }],
  },
  { id: 'symbols', name: 'Symbols', canvasWidth: 1600, canvasHeight: 800, components: [{ id: 'pump', type: 'Pump', x: 900, y: 500, width: 80, height: 80 }] },
  {
    id: 'stale',
    name: 'Stale',
    canvasWidth: 1600,
    canvasHeight: 800,
    components: [
      { id: 'vb_gone', type: 'ValueBox', x: 100, y: 100, width: 160, height: 50, tags: { val: 'gone_tag' } },
      { id: 'vb_live', type: 'ValueBox', x: 400, y: 100, width: 160, height: 50, tags: { val: 'AHU_1F_OA_Temp' } },
    ],
  },
];

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: kTags }));
});

after(() => stopSuite(backend, browser));

function seed(first) {
  const pages = [kPages.find((p) => p.id === first), ...kPages.filter((p) => p.id !== first)];
  seedPages(backend, pages);
}

// What the render worker answered the page, in order.
function spyOnWorkers() {
  window.__fromRender = [];
  const Original = window.Worker;
  window.Worker = class extends Original {
    constructor(...args) {
      super(...args);
      if (String(args[0]).includes('renderWorker')) this.addEventListener('message', (e) => window.__fromRender.push(e.data.type === 'initResult' ? `initResult:${e.data.success}` : e.data.type));
    }
  };
}
const answered = (page, type) => until(() => page.evaluate((t) => window.__fromRender.includes(t), type), `the worker's ${type}`);

const renderWorkerOf = (page) => until(() => page.workers().find((w) => w.url().includes('renderWorker')), 'the render worker');

// The worker's scene once it holds count records.
async function workerScene(page, count) {
  const worker = await renderWorkerOf(page);
  return until(
    async () => {
      const s = await worker.evaluate(() => {
        const scene = self.renderScene;
        return scene ? { count: scene.inputs.length, texts: [...scene.tables.texts.values()].map((t) => String(t.displayValue)), images: [...scene.tables.images.values()].filter((i) => i.bitmap).length } : undefined;
      });
      return s && s.count === count && s;
    },
    `${count} records in the worker`,
  );
}

const mainNodes = (page, selector) => page.evaluate((sel) => window.Konva.stages.at(-1).find(sel).map((n) => (n.hasName('canvas-item') ? n : n.findAncestor('.canvas-item'))?.id()), selector);

// Two frames of the worker, so the overlay shows the latest state.
const workerFrames = async (page) => (await renderWorkerOf(page)).evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true)))));

const grid = () => `[data-testid="graphic-canvas"]`;

// Per component: the share of pixels whose channels differ by more than 48, each mode's own box
// of it drawn at one common size, compared in the browser.
async function cellDifferences(page, a, aBoxes, b, bBoxes) {
  return page.evaluate(
    async ({ a, aBoxes, b, bBoxes }) => {
      const load = async (b64) => createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
      const [ia, ib] = await Promise.all([load(a), load(b)]);
      const crop = (img, box, w, h) => {
        const c = new OffscreenCanvas(w, h);
        const ctx = c.getContext('2d');
        ctx.drawImage(img, box.x, box.y, box.w, box.h, 0, 0, w, h);
        return ctx.getImageData(0, 0, w, h).data;
      };
      const out = {};
      for (const box of aBoxes) {
        const other = bBoxes.find((o) => o.id === box.id);
        const w = Math.round(box.cw);
        const h = Math.round(box.ch);
        const da = crop(ia, box, w, h);
        const db = crop(ib, other, w, h);
        let differing = 0;
        for (let k = 0; k < da.length; k += 4) {
          if (Math.max(Math.abs(da[k] - db[k]), Math.abs(da[k + 1] - db[k + 1]), Math.abs(da[k + 2] - db[k + 2])) > 48) differing++;
        }
        out[box.id] = Math.round((1000 * differing) / (w * h)) / 1000;
      }
      return out;
    },
    { a: a.toString('base64'), aBoxes, b: b.toString('base64'), bBoxes },
  );
}

// Pixels of a box on screen within 40 of a colour in each channel.
async function countColour(page, box, rgb) {
  const shot = await page.screenshot({ clip: { x: box.x, y: box.y, width: box.w, height: box.h } });
  return page.evaluate(
    async ({ b64, rgb }) => {
      const img = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
      const c = new OffscreenCanvas(img.width, img.height);
      const ctx = c.getContext('2d');
      ctx.drawImage(img, 0, 0);
      const d = ctx.getImageData(0, 0, img.width, img.height).data;
      let n = 0;
      for (let k = 0; k < d.length; k += 4) if (Math.abs(d[k] - rgb[0]) < 40 && Math.abs(d[k + 1] - rgb[1]) < 40 && Math.abs(d[k + 2] - rgb[2]) < 40) n++;
      return n;
    },
    { b64: shot.toString('base64'), rgb },
  );
}

// Until the stage's place and scale held over three polls (the view centres itself after loading).
async function stageSettled(page) {
  const where = () => page.evaluate(() => {
    const stage = window.Konva.stages.at(-1);
    const box = stage.container().getBoundingClientRect();
    return JSON.stringify([box.left, box.top, stage.x(), stage.y(), stage.scaleX()]);
  });
  let last = await where();
  let same = 0;
  await until(async () => {
    const now = await where();
    same = now === last ? same + 1 : 0;
    last = now;
    return same >= 3;
  }, 'a settled stage');
}

// The on-screen box of each component, from the stage's scale and position.
async function cellBoxes(page, components) {
  return page.evaluate((list) => {
    const stage = window.Konva.stages.at(-1);
    const box = stage.container().getBoundingClientRect();
    const s = stage.scaleX();
    return list.map((c) => ({ id: c.id, x: box.left + stage.x() + (c.x - 6) * s, y: box.top + stage.y() + (c.y - 6) * s, w: (c.width + 12) * s, h: (c.height + 12) * s, cw: c.width + 12, ch: c.height + 12 }));
  }, components);
}

describe('render worker', () => {
  for (const theme of ['light', 'dark', 'cyber']) {
    it(`draws every simple type in ${theme} as editing showed it`, async () => {
      seed('simple');
      // The edit drawing, with the grid off so only the components differ.
      const edit = await openPage(browser, backend, { pageId: 'simple', mode: 'edit', theme, renderWorker: true });
      await edit.setViewportSize({ width: 1800, height: 900 });
      await until(() => edit.evaluate(() => window.Konva.stages.at(-1).find('.image-picture').length === 1), 'the edit picture');
      await edit.evaluate(() => {
        window.Konva.stages.at(-1).find('.grid-major, .grid-minor, .grid-dots').forEach((n) => n.visible(false));
        window.Konva.stages.at(-1).batchDraw();
      });
      // Editing fits a Text to its text; monitoring then shows it in the fitted box.
      const fitted = await until(
        () =>
          edit.evaluate(() => {
            const out = {};
            for (const id of ['s_text', 's_symtext']) {
              const t = window.Konva.stages.at(-1).findOne(`#${id}`)?.findOne('.text-node');
              if (!t || t.width() >= 160) return undefined;
              out[id] = { width: t.width(), height: t.height() };
            }
            return out;
          }),
        'the fitted texts',
      );
      const laid = kEveryType.map((c) => (fitted[c.id] ? { ...c, ...fitted[c.id] } : c));
      await stageSettled(edit);
      const boxes = await cellBoxes(edit, laid);
      const editShot = await edit.screenshot({ path: path.join(kArtefacts, `render-worker-${theme}-edit.png`) });
      await edit.close();

      seedPages(backend, [{ ...kPages[0], components: laid }]);
      const monitor = await openPage(browser, backend, { pageId: 'simple', mode: 'monitoring', theme, renderWorker: true });
      await monitor.setViewportSize({ width: 1800, height: 900 });
      const s = await workerScene(monitor, kEveryType.length);
      await until(async () => (await workerScene(monitor, kEveryType.length)).images === 1, 'the worker picture');
      // The main scene keeps only the picture's hit area (none has a binding, a click or a caption).
      assert.deepEqual(await mainNodes(monitor, '.canvas-item'), ['s_image']);
      assert.equal(s.count, kEveryType.length);
      await stageSettled(monitor);
      await workerFrames(monitor);
      const monitorShot = await monitor.screenshot({ path: path.join(kArtefacts, `render-worker-${theme}-monitoring.png`) });
      const overlay = await monitor.getByTestId('render-overlay').evaluate((e) => ({ z: getComputedStyle(e).zIndex, pointer: getComputedStyle(e).pointerEvents, display: getComputedStyle(e).display, origin: getComputedStyle(e).transformOrigin }));
      assert.deepEqual(overlay, { z: '10', pointer: 'none', display: 'block', origin: '0px 0px' });
      const simple = laid.filter((c) => kSimple.some((o) => o.id === c.id));
      const compared = boxes.filter((b) => kSimple.some((c) => c.id === b.id));
      const differences = await cellDifferences(monitor, editShot, compared, monitorShot, await cellBoxes(monitor, simple));
      // Glyph edges of the small text boxes account for the most.
      const far = Object.entries(differences).filter(([, share]) => share > 0.07);
      assert.deepEqual(far, [], JSON.stringify(differences));
      await monitor.close();
    });
  }

  it('hides the overlay while editing', async () => {
    seed('simple');
    const page = await openPage(browser, backend, { pageId: 'simple', mode: 'edit', renderWorker: true });
    await until(() => page.getByTestId('render-overlay').count(), 'the overlay');
    assert.equal(await page.getByTestId('render-overlay').evaluate((e) => getComputedStyle(e).display), 'none');
    await page.close();
  });

  it("an instance page's value box shows its own device's value; the web server's policy refuses nothing of the engine", async () => {
    seed('ahu_1f');
    const refusedByPolicy = [];
    const seen = (m) => /Content Security Policy/i.test(m.text()) && refusedByPolicy.push(m.text());
    const page = await openPage(browser, backend, {
      pageId: 'ahu_1f',
      mode: 'monitoring',
      renderWorker: true,
      beforeGo: async (p) => {
        await p.addInitScript(spyOnWorkers);
        p.on('console', seen);
        p.on('worker', (worker) => worker.on('console', seen));
      },
    });
    // The engine is WebAssembly, compiled in the worker under the policy of its script.
    await answered(page, 'initResult:true');
    await until(async () => (await workerScene(page, 1)).texts[0] === '21.5', 'the AHU_1F value');
    await workerFrames(page);
    await page.screenshot({ path: path.join(kArtefacts, 'render-worker-instance.png') });
    assert.deepEqual(refusedByPolicy, []);
    await page.close();
  });

  it('a blinking arrow is gone every second 500 ms phase', async () => {
    seed('blink');
    const page = await openPage(browser, backend, { pageId: 'blink', mode: 'monitoring', renderWorker: true });
    await workerScene(page, 1);
    const worker = await renderWorkerOf(page);
    // The worker's clock, driven: each phase is 500 ms.
    await worker.evaluate(() => {
      self.__now = 0;
      Date.now = () => self.__now;
    });
    const [box] = await cellBoxes(page, [{ id: 'arrow', x: 100, y: 100, width: 300, height: 60 }]);
    const red = async (now) => {
      await worker.evaluate((t) => (self.__now = t), now);
      await workerFrames(page);
      return countColour(page, box, [225, 29, 72]);
    };
    // The run tag is 1: the blink is active.
    await until(async () => (await red(0)) > 200, 'the arrow in the on phase');
    // Each phase is reached and held by the overlay on screen.
    for (const [now, shown] of [[0, true], [500, false], [1000, true], [1500, false], [2250, true], [2750, false]]) {
      await until(async () => (await red(now)) > 200 === shown, `the arrow ${shown ? 'shown' : 'gone'} at ${now} ms`);
    }
    await page.close();
  });

  it('a page without simple types clears the overlay', async () => {
    seed('linked');
    const page = await openPage(browser, backend, { pageId: 'linked', mode: 'monitoring', renderWorker: true });
    await workerScene(page, kEveryType.length + 1);
    await stageSettled(page);
    await workerFrames(page);
    const [rect] = await cellBoxes(page, [kEveryType[0]]);
    assert.ok((await countColour(page, rect, [0x1d, 0x4e, 0xd8])) > 1000, 'the rectangle on the overlay');
    // The worker draws the bound text; the main canvas keeps its hit area, which takes the click.
    assert.deepEqual(await mainNodes(page, '.worker-hit-area'), ['s_image', 'go']);
    await page.evaluate(() => window.addEventListener('show-comp-status', (e) => (window.__statusOf = e.detail.compId)));
    const [go] = await cellBoxes(page, [{ id: 'go', x: 1206, y: 656, width: 108, height: 48 }]);
    await page.mouse.click(go.x + go.w / 2, go.y + go.h / 2);
    await until(() => page.evaluate(() => window.__statusOf === 'go'), 'the status of the clicked text');
    await page.keyboard.press('Escape');
    await page.locator('.tv-header').getByText('Symbols', { exact: true }).click();
    await page.locator('[data-testid="active-page"][data-rendered-page="symbols"]').waitFor();
    await workerScene(page, 0);
    await workerFrames(page);
    await stageSettled(page);
    // Where the blue rectangle was, nothing of it is left.
    const [where] = await cellBoxes(page, [kEveryType[0]]);
    await until(async () => (await countColour(page, where, [0x1d, 0x4e, 0xd8])) === 0, 'the rectangle gone from the overlay');
    await page.screenshot({ path: path.join(kArtefacts, 'render-worker-cleared.png') });
    await page.close();
  });

  it('a stale worker-drawn value box keeps its mark and its hit area', async () => {
    seed('stale');
    const page = await openPage(browser, backend, { pageId: 'stale', mode: 'monitoring', renderWorker: true });
    await workerScene(page, 2);
    await until(async () => (await mainNodes(page, '.stale-mark')).includes('vb_gone'), 'the stale mark');
    assert.deepEqual(await mainNodes(page, '.stale-mark'), ['vb_gone']);
    assert.deepEqual((await mainNodes(page, '.worker-hit-area')).sort(), ['vb_gone', 'vb_live']);
    // The value itself is the worker's.
    assert.deepEqual(await mainNodes(page, '.value-text'), []);
    await workerFrames(page);
    await page.screenshot({ path: path.join(kArtefacts, 'render-worker-stale.png') });
    await page.close();
  });

  it('with the engine file broken the main canvas draws everything', async () => {
    seed('stale');
    const page = await openPage(browser, backend, {
      pageId: 'stale',
      mode: 'monitoring',
      renderWorker: true,
      beforeGo: async (p) => {
        await p.addInitScript(spyOnWorkers);
        await p.route('**/engine/scadaEngine.wasm', (route) => route.fulfill({ status: 200, contentType: 'application/wasm', body: Buffer.from('not a module') }));
      },
    });
    await answered(page, 'initResult:false');
    await until(async () => (await mainNodes(page, '.value-text')).length === 2, 'the value boxes on the main canvas');
    assert.equal(await page.getByTestId('render-overlay').evaluate((e) => getComputedStyle(e).display), 'none');
    await page.close();
  });

  it('after the engine runs out of memory the page is told and the main canvas draws everything', async () => {
    seed('stale');
    // An engine whose memory is exhausted by the first records, as the real one aborts.
    const exhausted = `export async function createScadaEngine(o) {
      const memory = new WebAssembly.Memory({ initial: 1, maximum: 1 });
      o.onMemory?.(memory);
      let aborted = false;
      const live = () => { if (aborted) throw new Error('OOM'); };
      class ScadaEngine {
        prepareComponentsMemory(n) { live(); if (n > 0) { aborted = true; throw new Error('OOM'); } return 16; }
        getComponentsCount() { live(); return 0; }
        getComponentsBuffer() { live(); return 16; }
        update() { live(); }
      }
      return { ScadaEngine, memory };
    }`;
    const page = await openPage(browser, backend, {
      pageId: 'stale',
      mode: 'monitoring',
      renderWorker: true,
      beforeGo: async (p) => {
        await p.addInitScript(spyOnWorkers);
        await p.route('**/engine/scadaEngine.js', (route) => route.fulfill({ status: 200, contentType: 'text/javascript', body: exhausted }));
      },
    });
    await answered(page, 'engineFailed');
    assert.deepEqual(await page.evaluate(() => window.__fromRender), ['initResult:true', 'engineFailed']);
    await until(async () => (await mainNodes(page, '.value-text')).length === 2, 'the value boxes back on the main canvas');
    assert.equal(await page.getByTestId('render-overlay').evaluate((e) => getComputedStyle(e).display), 'none');
    await page.close();
  });
});
