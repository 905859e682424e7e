// The shipped graphics library in Chromium. Against the real application: every shipped file is
// served under graphics/ (Korean names and spaces included) and decodes as a picture, and a page
// holding the Korean-named chiller drawing, by its address and as the data URL a palette drop
// makes, draws it. On the palette's own page: the library the shell's symbol listing gives (a
// stand-in bridge answers it with the shipped folder, listed by the back end's rules) fills the
// palette's groups under the Korean labels, every picture decoded; its screenshot is kept.
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { startBackend, staticServer } from './backend.mjs';
import { launchChromium } from './chromium.mjs';
import { buildHarness } from './harness/build.mjs';
import { openPage, seedPages, until } from './pageSeed.mjs';
import { kArtefacts } from './suite.mjs';

const kGraphics = path.resolve(import.meta.dirname, '../../../resources/graphics');
const kKoreanChiller = 'Chillers/터보 냉동기_widget.svg';

function shippedFiles(dir = kGraphics, prefix = '') {
  return readdirSync(dir).flatMap((name) => (statSync(path.join(dir, name)).isDirectory() ? shippedFiles(path.join(dir, name), `${prefix}${name}/`) : [`${prefix}${name}`]));
}

// The back end's listing of the folder: SVG text with its text elements cut, pictures as data URLs.
function stripTextElements(svg) {
  let out = svg;
  for (let open = out.indexOf('<text'); open >= 0; open = out.indexOf('<text', Math.max(0, open - 4))) {
    const close = out.indexOf('</text>', open);
    if (close < 0) break;
    out = out.slice(0, open) + out.slice(close + 7);
  }
  return out;
}

function listing() {
  return shippedFiles().map((file) => {
    const filename = path.basename(file);
    const entry = { id: filename.replace(/\.[^.]+$/, ''), filename, category: path.dirname(file) };
    const bytes = readFileSync(path.join(kGraphics, file));
    return filename.endsWith('.svg') ? { ...entry, type: 'svg', content: stripTextElements(bytes.toString('utf8')) } : { ...entry, type: 'raster', src: `data:image/webp;base64,${bytes.toString('base64')}` };
  });
}

const kFiles = shippedFiles();
// Drawn by built-in types, or kept out of the 파이프 group, so never palette items.
const kNotInPalette = new Set(['Chillers/cooling_tower_isometric.svg', 'Chillers/absorption-chiller.svg', ...kFiles.filter((f) => f.startsWith('Pipes/'))]);
const kGroupOf = { Boilers: '열원설비', Chillers: '냉동설비', Tanks: '수조설비', Pumps: '펌프설비', HVAC: '공조설비', Valves: '공조설비', Sensors: '공조설비', Controllers: '컨트롤러', webp: '3D 이미지 그래픽', Others: '기타' };

let browser;

before(async () => {
  browser = await launchChromium();
  mkdirSync(kArtefacts, { recursive: true });
});

after(async () => {
  await browser?.close();
});

describe('graphics served by the application', () => {
  let backend;
  before(async () => {
    backend = await startBackend();
  });
  after(async () => {
    await backend?.stop();
  });

  it('serves all 78 files, each decoding; a page draws the Korean-named chiller by address and as a dropped data URL', async () => {
    assert.equal(kFiles.length, 78);
    const svg = readFileSync(path.join(kGraphics, kKoreanChiller), 'utf8');
    seedPages(backend, [
      {
        id: 'plant',
        name: '냉동기',
        components: [
          { id: 'byAddress', type: 'Image', x: 40, y: 40, width: 300, height: 220, src: `graphics/${kKoreanChiller}`, tags: {} },
          {
            id: 'dropped',
            type: 'Image',
            x: 400,
            y: 40,
            width: 300,
            height: 220,
            src: `data:image/svg+xml;charset=utf-8,${encodeURIComponent(stripTextElements(svg))}`,
            isCustomSvg: true,
            customSvgName: '터보 냉동기_widget',
            tags: {},
          },
        ],
      },
    ]);
    const page = await openPage(browser, backend, { pageId: 'plant' });
    const sizes = await page.evaluate(async (files) => {
      const out = {};
      for (const file of files) {
        const image = new Image();
        image.src = `graphics/${file.split('/').map(encodeURIComponent).join('/')}`;
        try {
          await image.decode();
          out[file] = image.naturalWidth;
        } catch {
          out[file] = 0;
        }
      }
      return out;
    }, kFiles);
    assert.deepEqual(Object.entries(sizes).filter(([, w]) => !(w > 0)), []);

    const drawn = await until(
      () =>
        page.evaluate(() => {
          const stage = window.Konva.stages.find((s) => s.findOne('.canvas-item'));
          const widths = ['byAddress', 'dropped'].map((id) => stage?.findOne(`#${id}`)?.find('Image').find((n) => n.image()?.naturalWidth > 0)?.image().naturalWidth ?? 0);
          return widths.every((w) => w > 0) ? widths : undefined;
        }),
      'the two chiller pictures drawn',
    );
    assert.deepEqual(drawn, [300, 300]);
    await page.screenshot({ path: path.join(kArtefacts, 'graphics-korean-page.png') });
    await page.close();
  });
});

describe('the palette library', () => {
  let out;
  let served;
  before(async () => {
    out = await buildHarness('graphics', { pages: ['graphicsLibrary'] });
    // The built-in items' icons refer to shipped files, which the application serves beside its pages.
    for (const folder of ['graphics', 'icons']) cpSync(path.resolve(kGraphics, '..', folder), path.join(out, folder), { recursive: true });
    served = await staticServer(out);
  });
  after(() => {
    served?.server.close();
    if (out) rmSync(out, { recursive: true, force: true });
  });

  it('lists every shipped file but the hidden five plus two in its group under its Korean label, each picture decoded; screenshot kept', async () => {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1280, height: 1400 });
    await page.addInitScript((entries) => {
      const quiet = async () => undefined;
      window.__listed = 0;
      window.__TAVRIX__ = {
        core: {
          invoke: async (command) => {
            if (command !== 'get_svg_symbols') return null;
            window.__listed += 1;
            return entries;
          },
        },
        event: { listen: async () => () => undefined, emit: quiet },
        window: { label: async () => 'main', setTitle: quiet, setIcon: quiet, startDragging: quiet, minimize: quiet },
      };
    }, listing());
    await page.goto(`http://127.0.0.1:${served.port}/graphicsLibrary.html`);
    const palette = page.getByTestId('palette-window');
    await palette.locator('[data-palette-item="custom_pressure_gauge"]').waitFor();

    const shown = await until(
      () =>
        page.evaluate(() => {
          const items = [...document.querySelectorAll('[data-testid="palette-item"]')].filter((i) => i.dataset.paletteItem.startsWith('custom_'));
          if (!items.every((i) => i.querySelector('img')?.complete && i.querySelector('img').naturalWidth > 0)) return undefined;
          return items.map((i) => ({
            name: i.dataset.paletteItem.slice('custom_'.length),
            group: i.closest('[data-testid="palette-group"]').querySelector('[data-group-header]').dataset.groupHeader,
            label: i.textContent,
          }));
        }),
      'every library picture decoded',
    );
    const expected = kFiles
      .filter((f) => !kNotInPalette.has(f))
      .map((f) => ({ name: path.basename(f).replace(/\.[^.]+$/, ''), group: kGroupOf[path.dirname(f)] }))
      .sort((a, b) => `${a.group}/${a.name}`.localeCompare(`${b.group}/${b.name}`));
    assert.equal(expected.length, 71);
    assert.deepEqual(shown.map(({ name, group }) => ({ name, group })).sort((a, b) => `${a.group}/${a.name}`.localeCompare(`${b.group}/${b.name}`)), expected);
    for (const item of shown) assert.match(item.label, /[\uac00-\ud7a3]/, `${item.name} has no Korean label`);
    const label = (name) => shown.find((s) => s.name === name).label;
    assert.equal(label('pressure_gauge'), '압력계');
    assert.equal(label('hex_pump_run'), '열교환기+펌프 기동 (3D)');
    assert.equal(label('터보 냉동기_widget'), '터보 냉동기 위젯');
    assert.equal(await page.evaluate(() => window.__listed), 1);

    // Screenshots of the 3-D group and of the air-side group.
    await palette.locator('[data-palette-item="custom_hex_pump_run"]').scrollIntoViewIfNeeded();
    await page.screenshot({ path: path.join(kArtefacts, 'graphics-library-palette.png') });
    await palette.locator('[data-palette-item="custom_coil_chilled"]').scrollIntoViewIfNeeded();
    await page.screenshot({ path: path.join(kArtefacts, 'graphics-library-hvac.png') });
    await page.close();
  });
});
