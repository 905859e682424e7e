// The foundation symbols in Chromium against the real application: a page holding pictures,
// frame animations, a status indicator, shapes, texts, value boxes and tables, opened in edit and
// monitoring mode in each theme; a value box on a stale tag; a Text fitting a longer text.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { openPage, seedPages, until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';


const kTags = [
  { id: 'pi_val', name: 'Pi', type: 'AI', address: 'AI:virtual', value: '3.14159' },
  { id: 'run', name: 'Run', type: 'DV', address: 'DV:virtual', value: '1' },
  { id: 'small_val', name: 'Small', type: 'AI', address: 'AI:virtual', value: '0.047' },
];

const svgUrl = (body, caption = '') =>
  `data:image/svg+xml;base64,${Buffer.from(`<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">${body}${caption}</svg>`).toString('base64')}`;
const kFan = svgUrl('<circle cx="50" cy="50" r="44" fill="#64748b"/><path d="M50 50 L50 10 A40 40 0 0 1 84 30 Z" fill="#e2e8f0"/><path d="M50 50 L16 70 A40 40 0 0 1 20 24 Z" fill="#e2e8f0"/>', '<text x="50" y="96" text-anchor="middle" font-size="12">급기팬</text>');
const kRed = svgUrl('<rect width="100" height="100" fill="#ef4444"/>');
const kGreen = svgUrl('<rect width="100" height="100" fill="#22c55e"/>');

const at = (i) => ({ x: 40 + (i % 6) * 300, y: 40 + Math.floor(i / 6) * 220 });
const kComponents = [
  { id: 'img', type: 'Image', src: kFan, showLabel: false, animations: { type: 'spin' }, val: 1, isEquipment: true, width: 140, height: 140 },
  { id: 'img_caption', type: 'Image', src: kFan, width: 140, height: 140, animations: { type: 'blink' }, tags: { sts: 'run' } },
  { id: 'img_bad', type: 'Image', src: 'data:image/svg+xml;base64,%%%', width: 140, height: 140 },
  { id: 'img_fill', type: 'CustomImage', src: kFan, animations: { type: 'fill' }, val: 60, width: 140, height: 140 },
  { id: 'img_tint', type: 'Image', src: kFan, animations: { type: 'color', activeColor: '#f59e0b' }, val: 1, width: 140, height: 140 },
  { id: 'tower', type: 'CoolingTowerIsometric', animations: { type: 'spin' }, val: 1, width: 160, height: 180 },
  { id: 'frames_none', type: 'ChangeImage', width: 160, height: 120 },
  { id: 'frames', type: 'ChangeImage', frames: [kRed, kGreen], frameInterval: 500, width: 160, height: 120 },
  { id: 'status', type: 'StatusIndicator', statusMode: 'text', onText: '운전', offText: '정지', tags: { sts: 'run' }, width: 120, height: 60 },
  { id: 'status_none', type: 'StatusIndicator', statusMode: 'both', width: 120, height: 120 },
  { id: 'rect', type: 'ShapeRect', width: 160, height: 100, fill: '#1d4ed8', style: { strokeColor: '#93c5fd', strokeWidth: 3, lineType: 'dashed' } },
  { id: 'round', type: 'RoundRect', width: 160, height: 100, style: { useGradient: true, strokeColor: '#f8fafc' }, animations: { type: 'borderRing' } },
  { id: 'line', type: 'Line', width: 160, height: 100, style: { strokeColor: '#f97316', strokeWidth: 4, lineType: 'dashDot' } },
  { id: 'circle', type: 'ShapeCircle', width: 120, height: 120, style: { backgroundColor: '#10b981', strokeColor: '#064e3b' }, animations: { type: 'blink' } },
  { id: 'ellipse', type: 'ShapeEllipse', width: 180, height: 100, style: { useGradient: true, gradientStart: '#facc15', gradientEnd: '#7c3aed', lineType: 'dotted' } },
  { id: 'path', type: 'ShapePath', data: 'M10 90 L50 10 L90 90 Z', width: 100, height: 100, style: { backgroundColor: '#fde68a', strokeColor: '#b45309' } },
  { id: 'shape', type: 'SymbolShape', shapeType: 'circle', width: 100, height: 100, style: { backgroundColor: '#a855f7' } },
  { id: 'text', type: 'Text', label: '펌프', width: 200, height: 60, style: { fontSize: 24 } },
  { id: 'text2', type: 'SymbolText', text: 'Hz', width: 200, height: 60, style: { fontSize: 24 } },
  { id: 'label', type: 'Label', text: '냉수 공급', width: 160, height: 40 },
  { id: 'title', type: 'Title', text: '중앙 감시', width: 260, height: 60 },
  { id: 'vb_live', type: 'ValueBox', width: 160, height: 50, tags: { val: 'pi_val' }, style: { decimals: 2, unit: '℃' } },
  { id: 'vb_stale', type: 'ValueBox', width: 160, height: 50, tags: { val: 'gone_tag' }, style: { unit: '℃', backgroundColor: '#0f172a' } },
  { id: 'table', type: 'Table', width: 240, height: 160 },
  { id: 'table_classic', type: 'Table', width: 240, height: 160, config: { template: 'classic', rows: 3, cols: 2, cells: { '0_0': { value: '항목' }, '0_1': { value: '값' }, '1_0': { value: 'Pi' }, '1_1': { isTagBinding: true, tagId: 'pi_val' } } } },
  { id: 'table_steel', type: 'Table', width: 240, height: 160, config: { template: 'steel' } },
  { id: 'table_orange', type: 'Table', width: 240, height: 160, config: { template: 'orange', boldCol1: true } },
  { id: 'settings', type: 'SymbolValveSettings', width: 60, height: 60 },
  { id: 'page_title', type: 'PageTitle', text: 'Foundation', width: 60, height: 60 },
  { id: 'vb_small', type: 'ValueBox', width: 160, height: 50, tags: { val: 'small_val' }, style: { decimals: 3 } },
].map((c, i) => ({ ...c, ...at(i) }));

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: kTags }));
});

after(() => stopSuite(backend, browser));

beforeEach(() => seedPages(backend, [{ id: 'found', name: 'Foundation', canvasWidth: 1920, canvasHeight: 1200, components: kComponents }]));

const open = (mode, theme) => openPage(browser, backend, { pageId: 'found', mode, theme });

// Per component: whether it shows the placeholder look, and the facts the cases read.
function scene(page) {
  return page.evaluate(() => {
    const stage = window.Konva.stages.at(-1);
    const items = {};
    for (const node of stage.find('.canvas-item')) {
      const type = node.findOne('Text') && node.find('Text').find((t) => t.text() === node.getAttr('type'));
      const value = node.findOne('.value-text');
      const text = node.findOne('.text-node');
      items[node.id()] = {
        placeholder: node.find('Rect').some((r) => r.fill() === '#64748b') && node.find('Text').some((t) => !t.hasName('text-node') && t.text() !== '' && !t.hasName('value-text') && !t.hasName('table-cell') && !t.hasName('title-text') && !t.hasName('label-text') && !t.hasName('status-text') && t.fontSize() <= 14 && t.fill() === '#ffffff'),
        type,
        picture: !!node.findOne('.image-picture') || !!node.findOne('.frame-picture'),
        src: (node.findOne('.image-picture') ?? node.findOne('.frame-picture'))?.image()?.src,
        rotation: node.findOne('.image-picture')?.rotation(),
        pending: !!node.findOne('.image-pending'),
        value: value ? { text: value.text(), fill: value.fill() } : undefined,
        text: text ? { text: text.text(), width: text.width() } : undefined,
      };
    }
    return items;
  });
}


describe('foundation symbols', () => {
  for (const theme of ['light', 'dark', 'cyber']) {
    for (const mode of ['edit', 'monitoring']) {
      it(`draw in ${theme} ${mode}: no placeholder, pictures loaded, the malformed one grey; screenshot kept`, async () => {
        const page = await open(mode, theme);
        const s = await until(async () => {
          const items = await scene(page);
          return ['img', 'img_caption', 'img_fill', 'img_tint'].every((id) => items[id]?.picture) && items;
        }, 'the pictures');
        assert.deepEqual(kComponents.filter((c) => !s[c.id] || s[c.id].placeholder).map((c) => c.id), []);
        if (mode === 'edit') {
          // The grid over the 1920 wide page: a line every 50 from 0, majors every 250.
          const vertical = await page.evaluate(() =>
            window.Konva.stages.at(-1).find('.grid-major, .grid-minor').filter((l) => l.points()[0] === l.points()[2]).map((l) => [l.points()[0], l.hasName('grid-major')]),
          );
          assert.equal(vertical.length, 39);
          assert.deepEqual(vertical.filter(([, major]) => major).map(([x]) => x), [0, 250, 500, 750, 1000, 1250, 1500, 1750]);
        }
        // The page shows live values before it is kept.
        if (mode === 'monitoring') await until(async () => (await scene(page)).vb_stale.value.text === 'ERR', 'the first poll');
        assert.deepEqual([s.img_bad.pending, s.img_bad.picture], [true, false]);
        // The caption text of the SVG goes with showLabel false and stays otherwise.
        assert.deepEqual([decodeURIComponent(s.img.src).includes('급기팬'), decodeURIComponent(s.img_caption.src).includes('<text')], [false, true]);
        // A running "spin" picture turns.
        await until(async () => (await scene(page)).img.rotation > 0, 'the spin');
        await page.screenshot({ path: path.join(kArtefacts, `foundation-${theme}-${mode}.png`) });
        await page.close();
      });
    }
  }

  it('a value box on a stale tag shows ERR in red, a live one its value at its own decimals and unit; frames take turns', async () => {
    const page = await open('monitoring', 'dark');
    const s = await until(async () => {
      const items = await scene(page);
      return items.vb_stale?.value?.text === 'ERR' && items;
    }, 'ERR');
    assert.deepEqual(s.vb_stale.value, { text: 'ERR', fill: '#ef4444' });
    // The value as polled; only the box rounds, to the decimals it is set to.
    await until(async () => (await scene(page)).vb_live.value.text === '3.14 ℃', 'the live value at 2 decimals');
    await until(async () => (await scene(page)).vb_small.value.text === '0.047', 'the small value at 3 decimals');
    // The two frames take turns.
    const firstFrame = (await until(async () => (await scene(page)).frames.src, 'the first frame'));
    await until(async () => (await scene(page)).frames.src !== firstFrame, 'the second frame');
    await until(async () => (await scene(page)).frames.src === firstFrame, 'the first frame again');
    await page.close();
  });

  it('in edit mode a Text fits its text, and widens when its text grows', async () => {
    const page = await open('edit', 'dark');
    // The stored 200 wide boxes shrink to their two characters, both in the same run.
    const first = await until(async () => {
      const s = await scene(page);
      return s.text?.text?.width < 200 && s.text2?.text?.width < 200 && s.text.text;
    }, 'the fitted Texts');
    await page.getByTestId('component-list-tab').click();
    const entry = page.locator('[data-testid="component-list-entry"][data-id="text"]');
    await entry.locator('.tv-cl-label').dblclick();
    await page.getByTestId('component-list-rename').fill('펌프 운전 상태');
    await page.getByTestId('component-list-rename').press('Enter');
    const grown = await until(async () => {
      const t = (await scene(page)).text?.text;
      return t.text === '펌프 운전 상태' && t.width > first.width + 3 && t;
    }, 'the wider Text');
    assert.ok(grown.width > first.width, `${grown.width} > ${first.width}`);
    await page.close();
  });
});
