// The contact sheet in Chromium against the real application: one page holding two components of
// every type the symbol registry has a drawing for (taken from the registry as the application
// builds it, harness/contactSheet), each fitted into a grid cell captioned with its type, one
// bound to a status tag reading 0 and one to a status tag reading 1, both with their values on a
// tag reading 65. It is opened in edit and monitoring mode in every theme, and every cell must show
// a drawing: neither empty (unless its type draws nothing on purpose, a settings record) nor the
// canvas's placeholder. In a browser the palette lists no library images (their listing is a
// shell command).
import assert from 'node:assert/strict';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { build } from 'vite';

import { startBackend, staticServer } from './backend.mjs';
import { launchChromium, loggedInPage } from './chromium.mjs';
import { deadline } from './deadline.mjs';
import { kArtefacts } from './suite.mjs';
import { recordTakenTags, tookRecord } from './takenTags.mjs';

const kVersion = /kAppVersion = "([^"]+)"/.exec(readFileSync(new URL('../../../src/core/app_version.h', import.meta.url), 'utf8'))[1];

// The placeholder's look, as the canvas module defines it.
const kSymbolSource = readFileSync(new URL('../../src/canvas/symbol.ts', import.meta.url), 'utf8');
const kPlaceholder = {
  fill: /kPlaceholderFill = '([^']+)'/.exec(kSymbolSource)[1],
  text: /kPlaceholderText = '([^']+)'/.exec(kSymbolSource)[1],
};

const kTags = [
  { id: 'contact_off', name: 'Contact off', type: 'DV', address: 'DV:virtual', value: '0' },
  { id: 'contact_on', name: 'Contact on', type: 'DV', address: 'DV:virtual', value: '1' },
  { id: 'contact_value', name: 'Contact value', type: 'VA', address: 'VA:virtual', value: '65' },
];
const kStates = [
  { key: 'off', sts: 'contact_off' },
  { key: 'on', sts: 'contact_on' },
];

// A picture of our own for the image types and a path for the path type, which show nothing
// without them.
const kSampleSvg = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(
  '<svg xmlns="http://www.w3.org/2000/svg" width="80" height="60"><rect x="4" y="4" width="72" height="52" rx="6" fill="#0ea5e9" stroke="#0c4a6e" stroke-width="4"/><circle cx="40" cy="30" r="12" fill="#e0f2fe"/></svg>',
)}`;
const kTypeExtras = {
  Image: { src: kSampleSvg },
  CustomImage: { src: kSampleSvg, isCustomSvg: true },
  ShapeImage: { src: kSampleSvg },
  ShapePath: { data: 'M 6 54 L 30 6 L 54 54 Z', fill: '#38bdf8' },
};

// 16 cells of 120 x 110 a row: the drawing fitted into 100 x 76, its caption below.
const kCell = { w: 120, h: 110, drawW: 100, drawH: 76, top: 6 };
const kColumns = 16;
const kPageId = 'contact';

function contactSheet(types, sizes) {
  const components = [];
  types.forEach((type, t) => {
    const size = sizes[type] ?? { w: 60, h: 60 };
    const fit = Math.min(kCell.drawW / size.w, kCell.drawH / size.h);
    const width = Math.round(size.w * fit * 10) / 10;
    const height = Math.round(size.h * fit * 10) / 10;
    kStates.forEach((state, s) => {
      const cell = t * kStates.length + s;
      const col = cell % kColumns;
      const row = Math.floor(cell / kColumns);
      components.push({
        id: `cell_${t}_${state.key}`,
        type,
        x: col * kCell.w + (kCell.w - width) / 2,
        y: row * kCell.h + kCell.top + (kCell.drawH - height) / 2,
        width,
        height,
        text: type,
        label: type,
        showLabel: true,
        tags: { sts: state.sts, val: 'contact_value', val2: 'contact_value', lvl: 'contact_value', temp: 'contact_value' },
        ...kTypeExtras[type],
      });
    });
  });
  const rows = Math.ceil(components.length / kColumns);
  return { id: kPageId, name: 'Contact sheet', canvasWidth: kColumns * kCell.w, canvasHeight: Math.max(1080, rows * kCell.h + 20), components };
}

let backend;
let browser;
let out;
let served;
let registered;

before(async () => {
  backend = await startBackend({ tags: kTags });
  out = mkdtempSync(path.join(tmpdir(), 'tavrix-contact-'));
  await build({
    configFile: path.join(import.meta.dirname, 'harness/vite.config.mjs'),
    root: path.join(import.meta.dirname, 'harness/contactSheet'),
    define: { __APP_VERSION__: JSON.stringify(kVersion) },
    build: { outDir: out, target: 'es2022' },
  });
  // The shipped pictures sit beside the built files, as the application's own build puts them.
  for (const folder of ['graphics', 'icons']) {
    const from = path.resolve(import.meta.dirname, '../../../resources', folder);
    if (existsSync(from)) cpSync(from, path.join(out, folder), { recursive: true });
  }
  served = await staticServer(out, backend.apiPort);
  browser = await launchChromium();
  mkdirSync(kArtefacts, { recursive: true });
  // The registry as the application fills it.
  writeFileSync(path.join(backend.home, 'pages.spg'), JSON.stringify([{ id: kPageId, name: 'Contact sheet', components: [] }]));
  const page = await loggedInPage(browser.context, { token: backend.token, mode: 'edit' });
  await page.goto(`http://127.0.0.1:${served.port}/index.html#/edit/graphic`);
  registered = await (await page.waitForFunction(() => window.__contactSheet)).jsonValue();
  await page.close();
});

after(async () => {
  await browser?.close();
  served?.server.close();
  await backend?.stop();
  if (out) rmSync(out, { recursive: true, force: true });
});

async function open(mode, theme, sheet) {
  writeFileSync(path.join(backend.home, 'state.sst'), JSON.stringify({ activePageId: kPageId, startupPageId: kPageId }));
  const page = await loggedInPage(browser.context, { token: backend.token, mode: mode === 'edit' ? 'edit' : 'monitoring' });
  await page.addInitScript((t) => localStorage.setItem('scada_theme', t), theme);
  await recordTakenTags(page);
  // Tall enough that the whole sheet is in view (monitoring draws only what is).
  await page.setViewportSize({ width: 1920, height: Math.min(8000, Math.ceil(sheet.canvasHeight * 1.1) + 300) });
  await page.goto(`http://127.0.0.1:${served.port}/index.html#/${mode === 'edit' ? 'edit' : 'monitor'}/graphic`);
  await page.locator(`[data-testid="active-page"][data-rendered-page="${kPageId}"]`).waitFor();
  return page;
}

// Each cell as the canvas drew it: the placeholder's own two nodes, and how much of the drawing's
// box the drawing paints (its caption and stale mark are outside the measured group). The cells in
// skip were seen painted already: reading their pixels again would only keep the page's thread
// from drawing the rest.
function cells(page, placeholder, types, skip = []) {
  return page.evaluate((look) => {
    const skip = new Set(look.skip);
    const stage = window.Konva.stages.at(-1);
    const found = {};
    for (const item of stage.find('.canvas-item')) {
      const drawing = item.getChildren()[0];
      const parts = drawing.getChildren();
      // The canvas's caption under the drawing, or the drawing's own caption where it writes one.
      const own = look.types[item.id()];
      const type =
        item.findOne((n) => n.getClassName() === 'Text' && n.getParent() === item)?.text() ??
        (item.findOne((n) => n.getClassName() === 'Text' && n.text().includes(own)) ? own : undefined) ??
        (document.querySelector(`[data-html-symbol="${item.id()}"]`)?.textContent.includes(own) ? own : undefined);
      const isPlaceholder =
        parts.some((n) => n.getClassName() === 'Rect' && n.fill() === look.fill && n.stroke() === look.text) &&
        parts.some((n) => n.getClassName() === 'Text' && n.text() === type && n.fill() === look.text);
      let painted = 0;
      if (skip.has(item.id())) {
        found[item.id()] = { type, placeholder: isPlaceholder, painted: null };
        continue;
      }
      const box = look.html.includes(look.types[item.id()]) ? document.querySelector(`[data-html-symbol="${item.id()}"]`) : undefined;
      // An HTML drawing may leave a mode to the canvas (an empty box): the canvas is read then.
      const html = box?.querySelector('svg, button, input') ? box : undefined;
      if (html) {
        // Its HTML box shown over the cell, holding a drawing or a control.
        const svg = html.querySelector('svg');
        const shapes = svg && svg.querySelectorAll('rect, circle, path, ellipse, polyline, line, text').length > 0;
        painted = getComputedStyle(html).visibility === 'visible' && (shapes || html.querySelector('button, input')) ? 1 : 0;
      } else try {
        const canvas = drawing.toCanvas({ pixelRatio: 1 });
        if (canvas.width > 0 && canvas.height > 0) {
          const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
          let n = 0;
          for (let i = 3; i < data.length; i += 4) if (data[i] > 0) n++;
          painted = n / (canvas.width * canvas.height);
        }
      } catch {
        // A picture the browser will not let be read back: drawn when it has loaded.
        painted = drawing.find('Image').some((n) => n.image()?.naturalWidth > 0) ? 1 : 0;
      }
      found[item.id()] = { type, placeholder: isPlaceholder, painted };
    }
    return found;
  }, { ...placeholder, types, html: placeholder.html ?? [], skip });
}

// The cells that fail, by type. A cell counts as drawn once it has been seen painted, so pictures
// still loading and blinking drawings do not fail it; the placeholder fails it whenever seen.
async function faultyCells(page, sheet, blank) {
  const seen = new Set();
  const placeholders = new Set();
  const end = Date.now() + deadline();
  for (;;) {
    const drawn = await cells(page, { ...kPlaceholder, html: registered.html }, Object.fromEntries(sheet.components.map((c) => [c.id, c.type])), [...seen]);
    for (const c of sheet.components) {
      const cell = drawn[c.id];
      if (cell?.placeholder) placeholders.add(c.id);
      else if (cell && (cell.painted >= 0.005 || blank.has(c.type))) seen.add(c.id);
    }
    const done = sheet.components.every((c) => seen.has(c.id) || placeholders.has(c.id));
    if (done || Date.now() > end) {
      const faults = sheet.components
        .filter((c) => placeholders.has(c.id) || !seen.has(c.id))
        .map((c) => `${c.type} (${c.id}): ${placeholders.has(c.id) ? 'placeholder' : drawn[c.id] ? 'empty' : 'not on the canvas'}`);
      return { faults, drawn };
    }
    await new Promise((r) => setTimeout(r, 250));
  }
}

describe('contact sheet', () => {
  it('lays out every registered type twice, from the registry itself', (t) => {
    const { types, sizes, blank } = registered;
    if (blank.length > 0) t.diagnostic(`drawn as nothing on purpose: ${blank.join(', ')}`);
    assert.ok(blank.every((type) => types.includes(type)));
    assert.equal(new Set(types).size, types.length);
    assert.deepEqual(Object.keys(sizes).sort(), [...types].sort());
    const sheet = contactSheet(types, sizes);
    assert.deepEqual(
      sheet.components.map((c) => c.type),
      types.flatMap((t) => kStates.map(() => t)),
    );
    // Each drawing inside its own cell.
    for (const c of sheet.components) {
      const col = Math.floor(c.x / kCell.w);
      const row = Math.floor(c.y / kCell.h);
      assert.ok(c.x + c.width <= (col + 1) * kCell.w && c.y + c.height <= row * kCell.h + kCell.top + kCell.drawH, c.id);
    }
  });

  const cases = ['light', 'dark', 'cyber'].flatMap((theme) => ['edit', 'monitoring'].map((mode) => ({ theme, mode })));
  for (const { theme, mode } of cases) {
    it(`every cell draws in ${mode} mode, ${theme} theme; screenshot kept`, async (t) => {
      const sheet = contactSheet(registered.types, registered.sizes);
      writeFileSync(path.join(backend.home, 'pages.spg'), JSON.stringify([sheet]));
      const page = await open(mode, theme, sheet);
      t.after(() => page.close());
      assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), theme);
      if (mode === 'monitoring' && sheet.components.length > 0) {
        // The first poll has brought all three values.
        await tookRecord(page, 'contact_off', 0);
        await tookRecord(page, 'contact_on', 1);
        await tookRecord(page, 'contact_value', 65);
      }
      const { faults, drawn } = await faultyCells(page, sheet, new Set(registered.blank));
      await page.screenshot({ path: path.join(kArtefacts, `contact-${theme}-${mode}.png`) });
      assert.deepEqual(faults, []);
      // Exactly the sheet's cells, and each captioned with its type.
      assert.deepEqual(Object.keys(drawn).sort(), sheet.components.map((c) => c.id).sort());
      for (const c of sheet.components) assert.equal(drawn[c.id].type, c.type, c.id);
    });
  }

  it('in a browser the palette lists no library images (no shell to list them); screenshot with all groups open', async () => {
    writeFileSync(path.join(backend.home, 'pages.spg'), JSON.stringify([{ id: kPageId, name: 'Contact sheet', components: [] }]));
    const page = await open('edit', 'dark', { canvasHeight: 1080 });
    await page.locator('.tv-menu-title', { hasText: '도구(T)' }).click();
    await page.locator('.tv-menu-item', { hasText: '그래픽 라이브러리(B)...' }).click();
    const palette = page.getByTestId('palette-window');
    await palette.waitFor();
    await palette.getByTestId('palette-list').waitFor();
    // The listing's call is refused at once in a browser; two frames later its answer is shown.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const keys = await palette.getByTestId('palette-item').evaluateAll((items) => items.map((i) => i.dataset.paletteItem));
    assert.deepEqual(keys.filter((k) => k.startsWith('custom_')), []);
    // Every closed group opened, sub-groups too.
    const openOneClosed = () =>
      page.evaluate(() => {
        for (const group of document.querySelectorAll('[data-testid="palette-window"] [data-testid="palette-group"]')) {
          const head = group.querySelector(':scope > [data-group-header]');
          const count = Number(/\((\d+)\)/.exec(head.textContent)?.[1] ?? 0);
          const shown = group.querySelector(':scope > .tv-palette-items, :scope > .tv-palette-subgroups');
          if (count > 0 && !shown) {
            head.click();
            return true;
          }
        }
        return false;
      });
    for (let i = 0; i < 100 && (await openOneClosed()); i++);
    // The list scrolls within the window: one screenshot a screenful, top to bottom.
    const list = palette.getByTestId('palette-list');
    const { scrollHeight, clientHeight } = await list.evaluate((el) => ({ scrollHeight: el.scrollHeight, clientHeight: Math.max(100, el.clientHeight) }));
    const screens = Math.min(40, Math.max(1, Math.ceil(scrollHeight / clientHeight)));
    for (let n = 0; n < screens; n++) {
      await list.evaluate((el, top) => (el.scrollTop = top), n * clientHeight);
      await palette.screenshot({ path: path.join(kArtefacts, `contact-palette-${n + 1}.png`) });
    }
    await page.close();
  });
});
