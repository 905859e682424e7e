// The palette catalogue in Chromium against the real application: built-in items dragged and
// click-placed from the palette onto the page with their default sizes and numbering, Escape
// disarming, the 도형 menu, the favourites the placements leave, and a component of a type
// without a drawing (a Trend) shown as the placeholder box yet selected, moved and deleted. What
// the application keeps is read from the page's template export.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { loggedInPage } from './chromium.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

const kPages = [{ id: 'plant', name: 'Plant', components: [{ id: 'trend', type: 'Trend', label: 'Trend', x: 200, y: 200, width: 160, height: 100, tags: {} }] }];

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite());
});

after(() => stopSuite(backend, browser));

beforeEach(() => {
  writeFileSync(path.join(backend.home, 'pages.spg'), JSON.stringify(kPages));
  writeFileSync(path.join(backend.home, 'state.sst'), JSON.stringify({ activePageId: 'plant', startupPageId: 'plant' }));
});

async function open() {
  const page = await loggedInPage(browser.context, { token: backend.token, mode: 'edit' });
  await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
  await page.locator('[data-testid="active-page"][data-rendered-page="plant"]').waitFor();
  return page;
}

async function openPalette(page) {
  await page.locator('.tv-menu-title', { hasText: '도구(T)' }).click();
  await page.locator('.tv-menu-item', { hasText: '그래픽 라이브러리(B)...' }).click();
  const palette = page.getByTestId('palette-window');
  await palette.waitFor();
  return palette;
}

// Canvas units to the page's pixels (whole pixels), and back, from the canvas library's stage.
async function screenOf(page, p) {
  return page.evaluate(({ x, y }) => {
    const stage = window.Konva.stages.at(-1);
    const box = stage.container().getBoundingClientRect();
    return { x: Math.round(box.left + stage.x() + x * stage.scaleX()), y: Math.round(box.top + stage.y() + y * stage.scaleY()) };
  }, p);
}
async function canvasOf(page, p) {
  return page.evaluate(({ x, y }) => {
    const stage = window.Konva.stages.at(-1);
    const box = stage.container().getBoundingClientRect();
    return { x: (x - box.left - stage.x()) / stage.scaleX(), y: (y - box.top - stage.y()) / stage.scaleY() };
  }, p);
}

// The page as the application keeps it: its template export.
async function exported(page) {
  const download = page.waitForEvent('download');
  await page.locator('[data-testid="page-tab"][data-page-id="plant"]').click({ button: 'right' });
  await page.getByTestId('page-context-menu').getByRole('menuitem', { name: '템플릿 저장' }).click();
  return JSON.parse(readFileSync(await (await download).path(), 'utf8')).components;
}

const item = (scope, type) => scope.locator(`[data-palette-item="${type}"]`).first();
const added = (components) => components.filter((c) => c.id !== 'trend');

// Drags a palette item onto the page; answers the canvas point it was dropped at.
async function dropAt(page, source, at) {
  const pixel = await screenOf(page, at);
  const canvas = page.getByTestId('graphic-canvas');
  const box = await canvas.boundingBox();
  await source.dragTo(canvas, { targetPosition: { x: pixel.x - box.x, y: pixel.y - box.y } });
  return canvasOf(page, pixel);
}

function assertCentred(component, point) {
  const centre = { x: component.x + component.width / 2, y: component.y + component.height / 2 };
  assert.ok(Math.abs(centre.x - point.x) < 0.51 && Math.abs(centre.y - point.y) < 0.51, `centre ${JSON.stringify(centre)} vs ${JSON.stringify(point)}`);
}

describe('palette catalogue', () => {
  it('drags and click-places built-in items, Escape disarms, 도형 opens its menu; favourites follow; screenshot with every group open', async () => {
    const page = await open();
    const palette = await openPalette(page);
    const list = palette.getByTestId('palette-list');
    // Without the desktop's symbol listing only the built-in groups show.
    assert.deepEqual(await list.locator(':scope > section').evaluateAll((s) => s.map((e) => e.dataset.group)), ['basic', 'lamp', 'switch', 'equipment', 'pipe', 'controller', 'building', 'comprehensive', 'advanced']);
    assert.deepEqual(
      await list.locator('[data-group="equipment"] > .tv-palette-subgroups > section > .tv-palette-group-head').allTextContents(),
      ['열원설비(5)', '냉동설비(5)', '수조설비(9)', '펌프설비(7)', '배수설비(1)', '공조설비(5)', 'HVAC 그래픽(32)', '풍량기설비(10)', '유량계(7)', '모터(7)'],
    );
    assert.equal(await item(palette, 'LampLED').textContent(), '소형 메탈 LED');

    // Two boilers dragged in: 120 x 200, centred on the drop point, numbered from the Korean name.
    const first = await dropAt(page, item(palette, 'Boiler'), { x: 300, y: 400 });
    const second = await dropAt(page, item(palette, 'Boiler'), { x: 700, y: 400 });
    let components = added(await exported(page));
    assert.deepEqual(
      components.map((c) => [c.type, c.width, c.height, c.label, c.name]),
      [
        ['Boiler', 120, 200, '보일러', 'Boiler'],
        ['Boiler', 120, 200, '보일러2', 'Boiler_2'],
      ],
    );
    assertCentred(components[0], first);
    assertCentred(components[1], second);
    assert.match(components[0].id, /^comp_\d+_[0-9a-z]{6}$/);

    // A click arms the LED lamp; a click on the page places a 40 x 40 Lamp there and disarms it.
    await item(palette, 'LampLED').click();
    assert.equal(await item(palette, 'LampLED').getAttribute('data-armed'), 'true');
    const lampAt = await screenOf(page, { x: 1000, y: 300 });
    await page.mouse.click(lampAt.x, lampAt.y);
    await page.waitForFunction(() => document.querySelector('[data-palette-item="LampLED"]')?.getAttribute('data-armed') === 'false');
    components = added(await exported(page));
    const lamp = components.find((c) => c.type === 'Lamp');
    assert.deepEqual([lamp.width, lamp.height, lamp.style, lamp.label], [40, 40, { lampShape: 'led' }, '램프']);
    assertCentred(lamp, await canvasOf(page, lampAt));

    // Armed, then Escape: the next click on the page places nothing.
    await item(palette, 'Valve').click();
    assert.equal(await item(palette, 'Valve').getAttribute('data-armed'), 'true');
    await page.keyboard.press('Escape');
    assert.equal(await item(palette, 'Valve').getAttribute('data-armed'), 'false');
    const empty = await screenOf(page, { x: 1200, y: 800 });
    await page.mouse.click(empty.x, empty.y);
    assert.equal(added(await exported(page)).length, 3);

    // 도형 is not dragged itself: it opens its four shapes, and a circle dragged from there lands 80 x 80.
    assert.equal(await item(palette, 'ShapeGroup').getAttribute('draggable'), 'false');
    await item(palette, 'ShapeGroup').click();
    const menu = page.getByTestId('palette-group-popup');
    assert.deepEqual(await menu.getByTestId('palette-item').allTextContents(), ['사각형', '둥근사각형', '원', '타원']);
    const circleAt = await dropAt(page, item(menu, 'ShapeCircle'), { x: 500, y: 800 });
    const circle = added(await exported(page)).find((c) => c.type === 'ShapeCircle');
    assert.deepEqual([circle.width, circle.height], [80, 80]);
    assertCentred(circle, circleAt);

    // Favourites: the latest first, the most used first; the menu itself never counts.
    assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem('scada_component_usage'))), { Boiler: 2, LampLED: 1, Valve: 1, ShapeCircle: 1 });
    await palette.getByRole('tab', { name: '즐겨찾기' }).click();
    const favourites = await palette.getByTestId('palette-group').evaluateAll((groups) =>
      groups.map((g) => [g.querySelector('.tv-palette-group-head span').textContent, [...g.querySelectorAll('[data-testid="palette-item"]')].map((i) => i.textContent)]),
    );
    assert.deepEqual(favourites, [
      ['🕐 최근 사용', ['원', '밸브', '소형 메탈 LED', '보일러 (난방/급탕)']],
      ['자주 사용하는 컴포넌트', ['보일러 (난방/급탕)', '원', '밸브', '소형 메탈 LED']],
    ]);

    // A search for 펌프 in the system tab: the whole 펌프설비 group, elsewhere only what names a pump.
    await palette.getByRole('tab', { name: '시스템' }).click();
    const search = palette.getByRole('textbox', { name: '검색' });
    await search.fill('펌프');
    assert.deepEqual(await list.locator('[data-group="pump"] [data-testid="palette-item"]').count(), 7);
    assert.deepEqual(await list.locator('[data-testid="palette-item"]:not([data-group="pump"] *)').evaluateAll((items) => items.map((i) => i.dataset.paletteItem)), ['InlinePump2D', 'BuildingMinimap']);
    await search.fill('없는 이름');
    await palette.getByText('검색 결과가 없습니다.').waitFor();
    await palette.getByRole('button', { name: '지우기' }).click();

    // Every group open, the palette pulled down to show them all.
    await page.setViewportSize({ width: 1280, height: 5200 });
    const grip = await page.getByTestId('palette-grip-bottom').boundingBox();
    await page.mouse.move(grip.x + grip.width / 2, grip.y + grip.height / 2);
    await page.mouse.down();
    await page.mouse.move(grip.x + grip.width / 2, 5190, { steps: 5 });
    await page.mouse.up();
    await palette.screenshot({ path: path.join(kArtefacts, 'palette-catalogue.png') });
    await page.close();
  });

  it('floating, the palette offers one category picker with counts, kept for the session', async () => {
    const page = await open();
    const palette = await openPalette(page);
    const title = await page.getByTestId('palette-title').boundingBox();
    await page.mouse.move(title.x + 60, title.y + title.height / 2);
    await page.mouse.down();
    await page.mouse.move(title.x - 300, title.y + 60, { steps: 10 });
    await page.mouse.up();
    assert.equal(await palette.getAttribute('data-form'), 'floating');
    assert.equal(await palette.getByRole('tab').count(), 0);
    const picker = palette.getByTestId('palette-picker');
    await palette.getByText('위 드롭다운에서 카테고리를 선택하세요.').waitFor();
    const options = await picker.locator('option').allTextContents();
    assert.deepEqual([options[0], options[1], options[6], options.at(-1)], ['설비 선택', '모든 그래픽 (전체보기) (155)', '펌프설비 (7)', '사용자 그래픽 (미분류) (0)']);
    await picker.selectOption({ label: '펌프설비 (7)' });
    assert.equal(await palette.getByTestId('palette-item').count(), 7);
    assert.equal(await page.evaluate(() => sessionStorage.getItem('scada_palette_category')), 'pump');
    await picker.selectOption({ label: '사용자 그래픽 (미분류) (0)' });
    await palette.getByText('항목이 없습니다.').waitFor();
    await page.close();
  });

  it('a Trend, which has no drawing, shows the placeholder box and is selected, moved and deleted', async () => {
    const page = await open();
    const look = await page.evaluate(() => {
      const node = window.Konva.stages.at(-1).findOne('#trend');
      const box = node.find('Rect').find((r) => r.fill() === '#64748b');
      return { box: box && [box.width(), box.height(), box.stroke()], text: node.findOne('Text')?.text() };
    });
    assert.deepEqual(look, { box: [160, 100, '#ffffff'], text: 'Trend' });

    const from = await screenOf(page, { x: 280, y: 250 });
    await page.mouse.click(from.x, from.y);
    assert.deepEqual(await page.evaluate(() => window.Konva.stages.at(-1).findOne('Transformer')?.nodes().map((n) => n.id())), ['trend']);
    const to = await screenOf(page, { x: 580, y: 450 });
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 12 });
    await page.mouse.up();
    const [moved] = await exported(page);
    assert.equal(moved.id, 'trend');
    assert.ok(Math.abs(moved.x - 500) <= 10 && Math.abs(moved.y - 400) <= 10, `moved to ${moved.x}, ${moved.y}`);

    await page.mouse.click(to.x, to.y);
    await page.keyboard.press('Delete');
    await page.waitForFunction(() => !window.Konva.stages.at(-1).findOne('#trend'));
    assert.deepEqual(await exported(page), []);
    await page.close();
  });
});
