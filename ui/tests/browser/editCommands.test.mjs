// The canvas edit commands in Chromium against the real application: a palette drop, the
// component and background menus, copy and paste at the pointer, the array copies and the
// image crop. The page's records are read off the stage (each drawing of the test's harness
// carries its record).
import assert from 'node:assert/strict';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { startBackend, staticServer } from './backend.mjs';
import { launchChromium, loggedInPage } from './chromium.mjs';
import { buildHarness } from './harness/build.mjs';
import { until } from './pageSeed.mjs';
import { kArtefacts } from './suite.mjs';


// A 240 x 160 picture drawn here.
const kPicture = `data:image/svg+xml,${encodeURIComponent(
  '<svg xmlns="http://www.w3.org/2000/svg" width="240" height="160"><rect width="240" height="160" fill="#e2e8f0"/><rect x="30" y="30" width="80" height="100" fill="#3b82f6"/><circle cx="170" cy="80" r="40" fill="#ef4444"/></svg>',
)}`;

const kPages = [
  {
    id: 'edit',
    name: 'Edit',
    components: [
      { id: 'p1', type: 'Pump', label: 'Pump1', x: 100, y: 100, width: 100, height: 60, tags: { sts: 'PUMP_1_STS' } },
      { id: 'p2', type: 'Pump', label: 'Pump5', x: 400, y: 100, width: 100, height: 60, tags: { sts: 'PUMP_5_STS' } },
      { id: 'btn', type: 'Valve', label: 'Valve1', x: 100, y: 400, width: 100, height: 60, tags: { action: 'V_1_CMD', actionValue: '1' } },
      { id: 'img', type: 'Image', label: 'Image', x: 700, y: 300, width: 240, height: 160, src: kPicture },
    ],
  },
];

let backend;
let browser;
let out;
let served;

before(async () => {
  backend = await startBackend();
  out = await buildHarness('edit', { root: 'editCommands', version: true });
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
  writeFileSync(path.join(backend.home, 'state.sst'), JSON.stringify({ activePageId: 'edit', startupPageId: 'edit' }));
});

async function open() {
  const page = await loggedInPage(browser.context, { token: backend.token, mode: 'edit' });
  await page.goto(`http://127.0.0.1:${served.port}/index.html#/edit/graphic`);
  await page.locator('[data-testid="active-page"][data-rendered-page="edit"]').waitFor();
  return page;
}

// The records on the stage, their screen boxes, the selection, and the canvas-to-screen mapping.
function scene(page) {
  return page.evaluate(() => {
    const stage = window.Konva.stages.at(-1);
    const box = stage.container().getBoundingClientRect();
    const items = {};
    for (const node of stage.find('.canvas-item')) {
      const r = node.getClientRect();
      const record = node.findOne('.record')?.getAttr('record');
      items[node.id()] = { ...(record ? JSON.parse(record) : {}), screen: { x: box.left + r.x, y: box.top + r.y, w: r.width, h: r.height } };
    }
    const tr = stage.findOne('Transformer');
    return {
      items,
      order: stage.find('.canvas-item').map((n) => n.id()),
      selected: tr ? tr.nodes().map((n) => n.id()) : [],
      origin: { x: box.left + stage.x(), y: box.top + stage.y() },
      scale: stage.scaleX(),
    };
  });
}

const centre = (item) => ({ x: item.screen.x + item.screen.w / 2, y: item.screen.y + item.screen.h / 2 });
const toScreen = (s, p) => ({ x: s.origin.x + p.x * s.scale, y: s.origin.y + p.y * s.scale });
const added = (s) => Object.keys(s.items).filter((id) => id.startsWith('comp_'));

// An entry of the menu bar's edit menu, the menu opened.
async function editMenuItem(page, id) {
  await page.locator('.tv-menu[data-menu="edit"] .tv-menu-title').click();
  return page.locator(`.tv-menu-items .tv-menu-item[data-id="${id}"]`);
}


describe('canvas edit commands', () => {
  // A plain 2 x 2 PNG, as a user's file.
  const kPng = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFklEQVR4nGP8z8DAwMDAxMDAwMDAAAANHQEDasKb6QAAAABJRU5ErkJggg==', 'base64');

  for (const { item, file, want } of [
    { item: 'LampLED', want: { type: 'Lamp', style: { lampShape: 'led' }, label: '램프' } },
    { item: 'Image', file: true, want: { type: 'Image', width: 100, height: 100, style: { enableZoomOnClick: false } } },
  ]) {
    it(`a dropped ${item} is centred on the drop point: ${JSON.stringify(want)}`, async () => {
      const page = await open();
      const s = await scene(page);
      const at = toScreen(s, { x: 800, y: 700 });
      const chooser = file ? page.waitForEvent('filechooser') : undefined;
      await page.getByTestId('graphic-canvas').evaluate((el, { x, y, type }) => {
        const data = new DataTransfer();
        data.setData('componentType', type);
        for (const name of ['dragenter', 'dragover', 'drop']) el.dispatchEvent(new DragEvent(name, { dataTransfer: data, clientX: x, clientY: y, bubbles: true, cancelable: true }));
      }, { ...at, type: item });
      if (chooser) await (await chooser).setFiles({ name: 'plan.png', mimeType: 'image/png', buffer: kPng });
      const after = await until(async () => {
        const now = await scene(page);
        return added(now).length === 1 && now;
      }, `the dropped ${item}`);
      const placed = after.items[added(after)[0]];
      for (const [key, value] of Object.entries(want)) assert.deepEqual(placed[key], value, key);
      assert.match(placed.id, /^comp_\d+_[0-9a-z]{6}$/);
      if (file) assert.match(placed.src, /^data:image\/png;base64,/);
      assert.ok(Math.abs(placed.x + placed.width / 2 - 800) < 1 && Math.abs(placed.y + placed.height / 2 - 700) < 1, `at ${placed.x}, ${placed.y}`);
      await page.close();
    });
  }

  it("the menus: an empty clipboard's paste is inactive; delete removes only the target of several selected; screenshot kept", async () => {
    const page = await open();
    let s = await scene(page);
    await page.mouse.click(toScreen(s, { x: 1500, y: 900 }).x, toScreen(s, { x: 1500, y: 900 }).y, { button: 'right' });
    const menu = page.getByTestId('edit-context-menu');
    await menu.waitFor();
    assert.equal(await menu.getAttribute('data-kind'), 'bg');
    assert.equal(await menu.getByTestId('ctx-paste').isDisabled(), true);
    assert.match(await menu.getByTestId('ctx-paste').textContent(), /붙여넣기\s*\(비어있음\)/);
    await page.mouse.click(toScreen(s, { x: 1500, y: 600 }).x, toScreen(s, { x: 1500, y: 600 }).y);
    await menu.waitFor({ state: 'detached' });

    await page.keyboard.press('Control+a');
    await page.mouse.click(centre(s.items.p1).x, centre(s.items.p1).y, { button: 'right' });
    await menu.waitFor();
    assert.equal(await menu.getAttribute('data-kind'), 'component');
    s = await scene(page);
    assert.deepEqual(s.selected.sort(), ['btn', 'img', 'p1', 'p2']);
    // Beside the component, inside the window.
    const box = await menu.boundingBox();
    assert.ok(box.x >= s.items.p1.screen.x + s.items.p1.screen.w, `menu at ${box.x}`);
    await menu.getByTestId('ctx-align').hover();
    await page.screenshot({ path: path.join(kArtefacts, 'edit-context-menu.png') });
    await menu.getByTestId('ctx-delete').click();
    await menu.waitFor({ state: 'detached' });
    s = await scene(page);
    assert.deepEqual(Object.keys(s.items).sort(), ['btn', 'img', 'p2']);
    await page.keyboard.press('Control+z');
    s = await until(async () => {
      const now = await scene(page);
      return now.items.p1 && now;
    }, 'the undone delete');
    await page.close();
  });

  it('two pastes without moving the pointer: one place, two ids, bindings renumbered; a duplicated button still sends 1', async () => {
    const page = await open();
    let s = await scene(page);
    await page.mouse.click(centre(s.items.p1).x, centre(s.items.p1).y);
    await page.keyboard.press('Control+c');
    const at = toScreen(s, { x: 1000, y: 800 });
    await page.mouse.move(at.x, at.y);
    await page.keyboard.press('Control+v');
    await page.keyboard.press('Control+v');
    s = await until(async () => {
      const now = await scene(page);
      return added(now).length === 2 && now;
    }, 'two pasted copies');
    const [first, second] = added(s).map((id) => s.items[id]);
    assert.notEqual(first.id, second.id);
    assert.deepEqual([first.x, first.y], [second.x, second.y]);
    assert.ok(Math.abs(first.x - 1000) < 1 && Math.abs(first.y - 800) < 1, `at ${first.x}, ${first.y}`);
    assert.deepEqual([first.label, first.tags.sts, second.label, second.tags.sts], ['Pump6', 'PUMP_6_STS', 'Pump7', 'PUMP_7_STS']);
    assert.deepEqual(s.selected, [second.id]);

    await page.mouse.click(centre(s.items.btn).x, centre(s.items.btn).y);
    await page.keyboard.press('Control+d');
    s = await until(async () => {
      const now = await scene(page);
      return added(now).length === 3 && now;
    }, 'the duplicate');
    const dup = s.items[added(s).find((id) => s.items[id].type === 'Valve')];
    assert.deepEqual([dup.x, dup.y, dup.label, dup.tags], [120, 420, 'Valve2', { action: 'V_2_CMD', actionValue: '1' }]);

    // The frame's edit menu: cut takes the selection away and into the clipboard.
    await (await editMenuItem(page, 'edit_cut')).click();
    s = await until(async () => {
      const now = await scene(page);
      return !now.items[dup.id] && now;
    }, 'the cut');
    await page.close();
  });

  it('the edit menu "편집(E)" names its entries with their keys; its undo and delete act as Ctrl+Z and Delete do', async () => {
    const page = await open();
    let s = await scene(page);
    const edit = page.locator('.tv-menu[data-menu="edit"]');
    assert.equal(await edit.locator('.tv-menu-title').textContent(), '편집(E)');
    await edit.locator('.tv-menu-title').click();
    assert.deepEqual(await edit.locator('.tv-menu-item').allTextContents(), ['실행 취소(U)Ctrl+Z', '잘라내기(T)Ctrl+X', '복사(C)Ctrl+C', '붙여넣기(P)Ctrl+V', '삭제(D)Del']);
    await edit.locator('.tv-menu-title').click();
    await edit.locator('.tv-menu-items').waitFor({ state: 'detached' });

    // By the keys: Delete takes the selected pump away, Ctrl+Z brings it back.
    const gone = (id) => until(async () => {
      const now = await scene(page);
      return !now.items[id] && now;
    }, `${id} deleted`);
    const back = (id) => until(async () => {
      const now = await scene(page);
      return now.items[id] && now;
    }, `${id} back`);
    await page.mouse.click(centre(s.items.p1).x, centre(s.items.p1).y);
    await until(async () => (await scene(page)).selected.join() === 'p1', 'p1 selected');
    await page.keyboard.press('Delete');
    await gone('p1');
    await page.keyboard.press('Control+z');
    s = await back('p1');

    // By the menu, the same.
    await page.mouse.click(centre(s.items.p1).x, centre(s.items.p1).y);
    await until(async () => (await scene(page)).selected.join() === 'p1', 'p1 selected again');
    await (await editMenuItem(page, 'edit_delete')).click();
    s = await gone('p1');
    assert.deepEqual(Object.keys(s.items).sort(), ['btn', 'img', 'p2']);
    await (await editMenuItem(page, 'edit_undo')).click();
    s = await back('p1');
    assert.deepEqual(Object.keys(s.items).sort(), ['btn', 'img', 'p1', 'p2']);
    await page.close();
  });

  it('array duplicate of 3 at spacing 30 from the menu: copies at 130, 260 and 390 right', async () => {
    const page = await open();
    let s = await scene(page);
    await page.mouse.click(centre(s.items.p1).x, centre(s.items.p1).y, { button: 'right' });
    await page.getByTestId('ctx-array').click();
    const dialog = page.getByTestId('array-duplicate-dialog');
    await dialog.waitFor();
    assert.equal(await dialog.getByTestId('array-summary').textContent(), '선택된 1개 컴포넌트를 가로로 3개 복제, 간격 30px');
    await dialog.getByTestId('array-apply').click();
    s = await until(async () => {
      const now = await scene(page);
      return added(now).length === 3 && now;
    }, 'the array');
    assert.deepEqual(added(s).map((id) => s.items[id].x - 100).sort((a, b) => a - b), [130, 260, 390]);
    await page.close();
  });

  it('the crop dialog: the report, a handle drag, reset, and the applied PNG with its size', async () => {
    const page = await open();
    let s = await scene(page);
    await page.mouse.click(centre(s.items.img).x, centre(s.items.img).y, { button: 'right' });
    await page.getByTestId('ctx-crop').click();
    const dialog = page.getByTestId('crop-dialog');
    const report = dialog.getByTestId('crop-report');
    await report.waitFor();
    assert.equal(await report.textContent(), '원본: 240 x 160 px → 크롭: 208 x 128 px');
    const handle = await dialog.getByTestId('crop-handle-se').boundingBox();
    const stage = await dialog.getByTestId('crop-stage').boundingBox();
    const scale = stage.width / 240;
    await page.mouse.move(handle.x + handle.width / 2, handle.y + handle.height / 2);
    await page.mouse.down();
    await page.mouse.move(handle.x + handle.width / 2 + 1000, handle.y + handle.height / 2 - 40 * scale, { steps: 5 });
    await page.mouse.up();
    assert.equal(await report.textContent(), '원본: 240 x 160 px → 크롭: 224 x 88 px');
    await dialog.getByTestId('crop-reset').click();
    assert.equal(await report.textContent(), '원본: 240 x 160 px → 크롭: 208 x 128 px');
    await dialog.getByTestId('crop-apply').click();
    await dialog.waitFor({ state: 'detached' });
    s = await until(async () => {
      const now = await scene(page);
      return now.items.img.width === 208 && now;
    }, 'the cropped image');
    assert.deepEqual([s.items.img.width, s.items.img.height], [208, 128]);
    assert.match(s.items.img.src, /^data:image\/png;base64,/);
    await page.close();
  });
});
