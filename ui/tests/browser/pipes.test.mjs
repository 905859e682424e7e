// Pipes on the page canvas in Chromium against the real application: an engineer draws connected
// pipes with the pipe tool (from and to equipment ports, by clicks and Enter), they hop where they
// cross, follow a dragged pump, and keep the size chosen. What the application keeps is read from
// the page's template export, as an engineer would take it away.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { loggedInPage } from './chromium.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

const pumpA = { id: 'pumpA', type: 'Pump', label: 'Pump', x: 300, y: 300, width: 100, height: 60 };
const pumpB = { id: 'pumpB', type: 'Pump', label: 'Pump2', x: 800, y: 500, width: 100, height: 60 };
const bound = {
  id: 'comp_1_connected_pipe',
  type: 'ConnectedPipe',
  x: 0,
  y: 0,
  width: 1920,
  height: 1080,
  label: 'ConnectedPipe_auto',
  tags: {},
  showLabel: false,
  style: { strokeColor: '#94a3b8', pipeSize: 8, strokeWidth: 8, lineType: 'solid' },
  startComponentId: 'pumpA',
  startPort: 'right',
  endComponentId: null,
  endPort: null,
  waypoints: [{ x: 400, y: 330 }, { x: 700, y: 330 }, { x: 700, y: 150 }],
};
const kPages = [
  { id: 'plant', name: 'Plant', components: [pumpA, pumpB] },
  { id: 'bound', name: 'Bound', components: [pumpA, bound] },
  {
    id: 'lines',
    name: 'Lines',
    components: [
      { id: 'pipe', type: 'Pipe', x: 100, y: 100, width: 200, height: 40, style: { lineType: 'dashed' } },
      { id: 'tee', type: 'TPipe', x: 100, y: 200, width: 200, height: 40, color: '#22c55e' },
      { id: 'arrow', type: 'Arrow', x: 100, y: 300, width: 200, height: 40, style: { useGradient: true } },
      { id: 'poly', type: 'Polyline', x: 400, y: 100, width: 100, height: 100, points: 'M 0 0 L 100 100' },
    ],
  },
  { id: 'turned', name: 'Turned', components: [{ id: 'pumpC', type: 'Pump', label: 'Pump', x: 600, y: 300, width: 100, height: 60, rotation: 90, flipX: true }] },
];

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite());
});

after(() => stopSuite(backend, browser));

beforeEach(() => writeFileSync(path.join(backend.home, 'pages.spg'), JSON.stringify(kPages)));

async function open(activePageId) {
  writeFileSync(path.join(backend.home, 'state.sst'), JSON.stringify({ activePageId, startupPageId: activePageId }));
  const page = await loggedInPage(browser.context, { token: backend.token, mode: 'edit' });
  await page.goto(backend.baseUrl + 'index.html#/edit/graphic');
  await page.locator(`[data-testid="active-page"][data-rendered-page="${activePageId}"]`).waitFor();
  return page;
}

// Canvas units to the page's pixels, from the canvas library's own stage.
async function screenOf(page, p) {
  return page.evaluate(({ x, y }) => {
    const stage = window.Konva.stages.at(-1);
    const box = stage.container().getBoundingClientRect();
    return { x: box.left + stage.x() + x * stage.scaleX(), y: box.top + stage.y() + y * stage.scaleY() };
  }, p);
}

// A click lands on a whole pixel: the canvas point the application sees there, in whole units.
async function clickAt(page, p, options) {
  const at = await screenOf(page, p);
  const pixel = { x: Math.round(at.x), y: Math.round(at.y) };
  await page.mouse.click(pixel.x, pixel.y, options);
  return page.evaluate(({ x, y }) => {
    const stage = window.Konva.stages.at(-1);
    const box = stage.container().getBoundingClientRect();
    return { x: Math.round((x - box.left - stage.x()) / stage.scaleX()), y: Math.round((y - box.top - stage.y()) / stage.scaleY()) };
  }, pixel);
}

// The drawn connected pipes: path data and stroke width by id.
function drawnPipes(page) {
  return page.evaluate(() => {
    const stage = window.Konva.stages.at(-1);
    const out = {};
    for (const item of stage.find('.canvas-item')) {
      const path = item.findOne('.pipe-path');
      if (path && item.id().includes('connected_pipe')) out[item.id()] = { d: path.data(), width: path.strokeWidth() };
    }
    return out;
  });
}

// The page as the application keeps it: its template export.
async function exported(page, pageId) {
  const download = page.waitForEvent('download');
  await page.locator(`[data-testid="page-tab"][data-page-id="${pageId}"]`).click({ button: 'right' });
  await page.getByTestId('page-context-menu').getByRole('menuitem', { name: '템플릿 저장' }).click();
  const file = await download;
  return JSON.parse(readFileSync(await file.path(), 'utf8')).components;
}

const tool = (page) => page.getByTestId('pipe-tool-button');

describe('the pipe tool', () => {
  it('draws from a port by clicks and Enter, and port to port; crossing pipes hop; screenshot kept', async () => {
    const page = await open('plant');
    assert.equal(await tool(page).textContent(), '배관 그리기');
    assert.equal(await tool(page).getAttribute('title'), '배관 그리기 모드 (클릭으로 배관 경로 그리기)');
    await tool(page).click();
    assert.equal(await tool(page).textContent(), '배관 그리기 중...');
    assert.equal(await tool(page).getAttribute('title'), '배관 그리기 종료 (ESC)');
    const bar = page.getByTestId('pipe-info-bar');
    await bar.getByText('클릭: 꺾이점 추가').waitFor();

    // Pump A's right port, then two clicks snapped to the axes; Enter finishes.
    await clickAt(page, { x: 400, y: 330 });
    const bend = await clickAt(page, { x: 600, y: 210 });
    const top = await clickAt(page, { x: 615, y: 150 });
    assert.equal(await page.getByTestId('pipe-point-count').textContent(), '포인트: 3');
    await bar.getByRole('button', { name: '✓ 배관 생성' }).waitFor();
    await page.keyboard.press('Enter');
    await bar.waitFor({ state: 'detached' });
    // The new pipe is the selection: handles on its free waypoints only.
    assert.equal(await page.evaluate(() => window.Konva.stages.at(-1).find('.pipe-waypoint').length), 2);

    // Pump A's top port, a bend and a run across the first pipe, ending on pump B's top port.
    await tool(page).click();
    await clickAt(page, { x: 350, y: 300 });
    const rise = await clickAt(page, { x: 352, y: 250 });
    const across = await clickAt(page, { x: 750, y: 256 });
    await clickAt(page, { x: 850, y: 500 });
    await bar.waitFor({ state: 'detached' });

    const pipes = (await exported(page, 'plant')).filter((c) => c.type === 'ConnectedPipe');
    assert.equal(pipes.length, 2);
    const [first, second] = pipes;
    assert.deepEqual(
      [first.startComponentId, first.startPort, first.endComponentId, first.endPort, first.waypoints],
      ['pumpA', 'right', null, null, [{ x: 400, y: 330 }, { x: bend.x, y: 330 }, { x: bend.x, y: top.y }]],
    );
    assert.deepEqual(
      [second.startComponentId, second.startPort, second.endComponentId, second.endPort, second.waypoints],
      ['pumpA', 'top', 'pumpB', 'top', [{ x: 350, y: 300 }, { x: 350, y: rise.y }, { x: across.x, y: rise.y }, { x: 850, y: 500 }]],
    );
    assert.deepEqual([first.label, first.x, first.y, first.width, first.height, first.style], ['ConnectedPipe_auto', 0, 0, 1920, 1080, { strokeColor: '#94a3b8', pipeSize: 8, strokeWidth: 8, lineType: 'solid' }]);
    assert.match(first.id, /^comp_\d+_connected_pipe$/);
    // The first pipe's vertical run hops over the second's horizontal one, going up.
    const drawn = await drawnPipes(page);
    const [x, y] = [bend.x, rise.y];
    assert.equal(drawn[first.id].d, `M 400 330 L ${x} 330 L ${x} ${y + 8} A 8 8 0 0 0 ${x} ${y - 8} L ${x} ${top.y}`);
    assert.equal(drawn[second.id].d, `M 350 300 L 350 ${y} L ${across.x} ${y} L 850 ${y} L 850 500`);

    // Zoomed in, the tool on again over the two pipes: the hop, the ports and the pointer.
    for (let i = 0; i < 5; i++) await page.keyboard.press('Control+=');
    await tool(page).click();
    await clickAt(page, { x: 900, y: 200 });
    const aim = await screenOf(page, { x: 1000, y: 330 });
    await page.mouse.move(aim.x, aim.y);
    await page.screenshot({ path: path.join(kArtefacts, 'pipe-tool-hops.png') });
    await page.keyboard.press('Escape');
    await page.close();
  });

  it('Escape drops the points; a pipe drawn with size 20 is drawn 20 wide; the button keeps its place', async () => {
    const page = await open('plant');
    await tool(page).click();
    await clickAt(page, { x: 100, y: 100 });
    await page.keyboard.press('Escape');
    await page.getByTestId('pipe-info-bar').waitFor({ state: 'detached' });
    assert.equal(await tool(page).textContent(), '배관 그리기');

    await tool(page).click();
    await page.getByTestId('pipe-size').selectOption({ label: '초대형 (20)' });
    const a = await clickAt(page, { x: 100, y: 700 });
    // A double click at the end finishes.
    const b = await clickAt(page, { x: 500, y: 705 });
    const c = await clickAt(page, { x: 500, y: 900 }, { clickCount: 2 });
    await page.getByTestId('pipe-info-bar').waitFor({ state: 'detached' });
    const [pipe] = (await exported(page, 'plant')).filter((c) => c.type === 'ConnectedPipe');
    assert.deepEqual([pipe.style.strokeWidth, pipe.style.pipeSize, pipe.waypoints], [20, 20, [a, { x: b.x, y: a.y }, { x: b.x, y: c.y }]]);
    assert.equal((await drawnPipes(page))[pipe.id].width, 20);

    // Dragged by the button itself: past 5 pixels it moves and is kept, and no click comes of it.
    const box = await tool(page).boundingBox();
    await page.mouse.move(box.x + 20, box.y + 10);
    await page.mouse.down();
    await page.mouse.move(box.x - 80, box.y + 40, { steps: 5 });
    await page.mouse.up();
    assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem('scada_pipe_btn_pos'))), { x: -100, y: 30 });
    assert.equal(await tool(page).textContent(), '배관 그리기');
    await page.getByRole('button', { name: '배관 도구 숨기기' }).click();
    await page.getByRole('button', { name: '배관 도구 표시' }).click();
    await tool(page).waitFor();
    await page.close();
  });
});

describe('line-like components', () => {
  it('are stroked from their box by their type, colour, width and line type', async () => {
    const page = await open('lines');
    const drawn = await page.evaluate(() => {
      const stage = window.Konva.stages.at(-1);
      const out = {};
      for (const item of stage.find('.canvas-item')) {
        const path = item.findOne('.pipe-path') ?? item.findOne('.polyline-path');
        // A shaded pipe: its outer stroke is the pipe's width, its colour stroke the pipe's colour.
        const body = item.findOne('.pipe-colour') ?? path;
        out[item.id()] = { d: path.data(), stroke: body.stroke(), width: path.strokeWidth(), dash: path.dash(), stops: body.strokeLinearGradientColorStops() };
      }
      // Unset attributes left out.
      return JSON.parse(JSON.stringify(out));
    });
    assert.deepEqual(drawn, {
      pipe: { d: 'M0,20 L 200,20', stroke: '#94a3b8', width: 6, dash: [12, 9] },
      tee: { d: 'M 0 20 L 200 20 M 100 0 L 100 20', stroke: '#22c55e', width: 6 },
      arrow: { d: 'M0,20 L 200,20', stroke: '#000000', width: 2, stops: [0, '#3b82f6', 1, '#ef4444'] },
      poly: { d: 'M 0 0 L 100 100', stroke: '#000000', width: 2 },
    });
    await page.close();
  });
});

describe('connected pipes and their equipment', () => {
  it('the ports of a turned, mirrored pump sit where its drawing puts them, and a pipe starts there', async () => {
    const page = await open('turned');
    await tool(page).click();
    // Each green marker against the point of the item's own drawing transform.
    const ports = await page.evaluate(() => {
      const stage = window.Konva.stages.at(-1);
      const drawing = stage.findOne('#pumpC').getChildren()[0];
      const local = { top: { x: 50, y: 0 }, bottom: { x: 50, y: 60 }, left: { x: 0, y: 30 }, right: { x: 100, y: 30 } };
      return Object.entries(local).map(([port, p]) => {
        const drawn = drawing.getAbsoluteTransform().point(p);
        const marker = stage.findOne(`#port:pumpC:${port}`);
        const at = marker.getAbsolutePosition();
        return { port, off: Math.hypot(drawn.x - at.x, drawn.y - at.y), canvas: { x: marker.x(), y: marker.y() } };
      });
    });
    for (const p of ports) assert.ok(p.off < 0.01, `${p.port} is ${p.off} px off`);
    const right = ports.find((p) => p.port === 'right').canvas;
    // Turned by 90 degrees about its corner and mirrored: its right port is at the top left.
    assert.deepEqual([Math.round(right.x), Math.round(right.y)], [570, 300]);
    await clickAt(page, right);
    await clickAt(page, { x: 300, y: 200 });
    await page.keyboard.press('Enter');
    const [pipe] = Object.values(await drawnPipes(page));
    assert.equal(pipe.d, 'M 570 300 L 300 300');
    await page.close();
  });

  it('a dragged pump carries the bound end along while moving; the waypoints stay; a handle stores a rounded waypoint', async () => {
    const page = await open('bound');
    const before = await drawnPipes(page);
    assert.equal(before[bound.id].d, 'M 400 330 L 700 330 L 700 150');
    const from = await screenOf(page, { x: 350, y: 330 });
    const to = await screenOf(page, { x: 450, y: 380 });
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 10 });
    // Mid-drag the scene already follows.
    assert.equal((await drawnPipes(page))[bound.id].d, 'M 500 380 L 700 380 L 700 330 L 700 150');
    await page.mouse.up();
    assert.equal((await drawnPipes(page))[bound.id].d, 'M 500 380 L 700 380 L 700 330 L 700 150');
    let components = await exported(page, 'bound');
    assert.deepEqual([components[0].x, components[0].y], [400, 350]);
    assert.deepEqual(components[1].waypoints, bound.waypoints);

    // A click on the pipe's stroke selects it; the free end's handle moves it.
    await clickAt(page, { x: 700, y: 250 });
    const handles = () => page.evaluate(() => window.Konva.stages.at(-1).find('.pipe-waypoint').map((h) => ({ x: h.x(), y: h.y() })));
    assert.deepEqual(await handles(), [{ x: 700, y: 330 }, { x: 700, y: 150 }]);
    const grip = await screenOf(page, { x: 700, y: 150 });
    const drop = await screenOf(page, { x: 812.4, y: 150 });
    await page.mouse.move(grip.x, grip.y);
    await page.mouse.down();
    await page.mouse.move(drop.x, drop.y, { steps: 6 });
    await page.mouse.up();
    components = await exported(page, 'bound');
    const moved = components[1].waypoints[2];
    assert.ok(Number.isInteger(moved.x) && Number.isInteger(moved.y) && Math.abs(moved.x - 812) <= 1 && moved.y === 150, JSON.stringify(moved));
    assert.equal((await drawnPipes(page))[bound.id].d, `M 500 380 L 700 380 L 700 330 L ${moved.x} 330 L ${moved.x} 150`);
    await page.close();
  });
});
