// The HVAC graphic set in Chromium against the real application: the command buttons write
// through the control road when monitored (the back end stores the value), select and move when
// edited, the fire and page-select buttons never write; the HTML layer's boxes sit exactly over
// their components' boxes through pan, zoom, rotation and a drag. Screenshots in both themes and
// modes.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { sql } from './backend.mjs';
import { openPage, requestsSeen, seedPages, until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

const kTags = [
  { id: 'ahu_run', name: 'AHU run', type: 'DV', address: 'DV:virtual', value: '0' },
  { id: 'ahu_mode', name: 'AHU mode', type: 'DV', address: 'DV:virtual', value: '2' },
  { id: 'ahu_alarm', name: 'AHU alarm', type: 'DV', address: 'DV:virtual', value: '0' },
  { id: 'fire_alarm', name: 'Fire alarm', type: 'DV', address: 'DV:virtual', value: '1' },
  { id: 'damper_pos', name: 'Damper', type: 'VA', address: 'VA:virtual', value: '150' },
  { id: 'fan_speed', name: 'Fan speed', type: 'VA', address: 'VA:virtual', value: '900' },
  { id: 'sa_temp', name: 'Supply air', type: 'VA', address: 'VA:virtual', value: '16.5' },
];

const kComponents = [
  { id: 'casing', type: 'Casing2D', x: 20, y: 20, width: 1240, height: 80 },
  { id: 'btn_onoff', type: 'OnOffButton', x: 40, y: 140, width: 120, height: 60, tags: { sts: 'ahu_run' } },
  { id: 'btn_auto', type: 'AutoManualButton', x: 180, y: 140, width: 120, height: 60, tags: { sts: 'ahu_mode' } },
  { id: 'btn_alarm', type: 'AlarmButton', x: 320, y: 130, width: 80, height: 80, tags: { alarm: 'ahu_alarm', sts: 'fire_alarm' } },
  { id: 'btn_fire', type: 'FireButton2D', x: 420, y: 120, width: 100, height: 100, tags: { alarm: 'fire_alarm' } },
  { id: 'btn_none', type: 'OnOffButton', x: 540, y: 140, width: 120, height: 60 },
  { id: 'btn_page', type: 'PageSelectButton', x: 680, y: 140, width: 120, height: 60 },
  { id: 'btn_season', type: 'SeasonToggleButton', x: 820, y: 140, width: 120, height: 60 },
  // Disabled while the fire alarm reads 1.
  { id: 'btn_locked', type: 'UseUnuseButton', x: 1160, y: 140, width: 100, height: 50, tags: { sts: 'ahu_run', disableCondition: 'fire_alarm' }, style: { conditionType: 'disable' } },
  { id: 'btn_turned', type: 'StartStopButton', x: 980, y: 140, width: 160, height: 80, rotation: 30, tags: { sts: 'ahu_run' } },
  { id: 'damper', type: 'Damper2D', x: 40, y: 260, width: 70, height: 280, tags: { val: 'damper_pos' } },
  { id: 'coil', type: 'ChilledWaterCoil2D', x: 130, y: 260, width: 70, height: 280, tags: { sts: 'fire_alarm' } },
  { id: 'filter', type: 'Filter2D', x: 220, y: 260, width: 90, height: 280, tags: { alarm: 'fire_alarm' } },
  { id: 'fan', type: 'CentrifugalFan2D', x: 330, y: 260, width: 280, height: 250, tags: { sts: 'fire_alarm', val: 'fan_speed' } },
  { id: 'dfan', type: 'DirectCoupledFan2D', x: 630, y: 260, width: 280, height: 250, tags: { sts: 'fire_alarm' } },
  { id: 'dp', type: 'DPSensor2D', x: 930, y: 260, width: 120, height: 150, tags: { sts: 'fire_alarm' } },
  { id: 'te', type: 'TemperatureSensor', x: 1070, y: 260, width: 40, height: 120, tags: { sts: 'fire_alarm', val: 'sa_temp' } },
  { id: 'heat', type: 'HeatDetector', x: 1130, y: 260, width: 60, height: 60, tags: { alarm: 'fire_alarm' } },
  { id: 'vav', type: 'VAVBox2D', x: 930, y: 440, width: 250, height: 150 },
  { id: 'pump', type: 'InlinePump2D', x: 40, y: 580, width: 100, height: 200, tags: { sts: 'fire_alarm' } },
  { id: 'humid', type: 'Humidifier2D', x: 160, y: 580, width: 50, height: 200, tags: { sts: 'fire_alarm' } },
  { id: 'hot', type: 'HotWaterCoil2D', x: 230, y: 580, width: 60, height: 200 },
  { id: 'chiller', type: 'AbsorptionChiller2D', x: 310, y: 560, width: 290, height: 200, tags: { sts: 'fire_alarm', val: 'fan_speed' } },
  { id: 'tower', type: 'CoolingTower2D', x: 620, y: 560, width: 160, height: 210, tags: { sts: 'fire_alarm' } },
  { id: 'badge', type: 'LightPanelBadge', x: 800, y: 620, width: 300, height: 150, label: 'AHU-1 급기', showLabel: true },
  { id: 'display', type: 'AnalogValueDisplay', x: 1130, y: 640, width: 120, height: 40, unit: '℃', label: '급기온도', showLabel: true, tags: { val: 'sa_temp' } },
  { id: 'display_dark', type: 'AnalogValueDisplayDark', x: 1130, y: 720, width: 120, height: 40, unit: '℃', tags: { val: 'sa_temp' } },
  { id: 'casing_dark', type: 'Casing2DDark', x: 20, y: 800, width: 1240, height: 60 },
];

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: kTags, allowControl: true }));
});

after(() => stopSuite(backend, browser));

beforeEach(() => {
  seedPages(backend, [{ id: 'ahu', name: 'AHU', canvasWidth: 1280, canvasHeight: 900, components: kComponents }]);
  sql(backend.dbPath, "UPDATE tags SET value = '0' WHERE id IN ('ahu_run', 'ahu_alarm'); UPDATE tags SET value = '1' WHERE id = 'fire_alarm';");
});

const open = (mode, theme = 'dark') => openPage(browser, backend, { pageId: 'ahu', mode, theme });
const stored = (id) => sql(backend.dbPath, `SELECT value FROM tags WHERE id = '${id}';`).trim();

// Each HTML box and its component's canvas box, both as page rectangles (axis-aligned bounds).
function boxes(page) {
  return page.evaluate(() => {
    const stage = window.Konva.stages.at(-1);
    const origin = stage.container().getBoundingClientRect();
    const out = {};
    for (const node of stage.find('.canvas-item')) {
      const hit = node.getChildren()[0].getChildren()[0];
      const r = hit.getClientRect();
      const el = document.querySelector(`[data-html-symbol="${node.id()}"]`);
      const h = el?.getBoundingClientRect();
      out[node.id()] = {
        canvas: { x: origin.left + r.x, y: origin.top + r.y, w: r.width, h: r.height },
        html: h && { x: h.left, y: h.top, w: h.width, h: h.height, shown: getComputedStyle(el).visibility === 'visible', pointer: getComputedStyle(el).pointerEvents, z: getComputedStyle(el).zIndex },
        text: el?.querySelector('[data-button-text]')?.getAttribute('data-button-text'),
        svg: el && Object.fromEntries([...el.querySelector('svg').attributes].filter((a) => a.name.startsWith('data-')).map((a) => [a.name.slice(5), a.value])),
        konvaTexts: node.find('Text').map((t) => t.text()),
      };
    }
    return out;
  });
}

const centre = (b) => ({ x: b.html.x + b.html.w / 2, y: b.html.y + b.html.h / 2 });

function assertAligned(all, what) {
  for (const [id, b] of Object.entries(all)) {
    if (!b.html) continue;
    assert.ok(b.html.shown, `${id} shown (${what})`);
    for (const k of ['x', 'y', 'w', 'h']) assert.ok(Math.abs(b.html[k] - b.canvas[k]) < 1, `${id} ${k}: html ${b.html[k]} canvas ${b.canvas[k]} (${what})`);
  }
}

// Every POST to the control route the page makes.
function controlPosts(page) {
  const posts = [];
  page.on('request', (r) => {
    if (r.method() === 'POST' && new URL(r.url()).pathname === '/api/control') posts.push(JSON.parse(r.postData() ?? '{}'));
  });
  return posts;
}

describe('HVAC graphic set', () => {
  for (const theme of ['light', 'dark']) {
    for (const mode of ['edit', 'monitoring']) {
      it(`draws every member in ${theme} ${mode}, the HTML boxes over their components; screenshot kept`, async () => {
        const page = await open(mode, theme);
        if (mode === 'monitoring') await until(async () => (await boxes(page)).damper.svg.angle === '90', 'the first poll');
        const all = await boxes(page);
        assert.equal(Object.values(all).filter((b) => b.html).length, 23);
        assertAligned(all, `${theme} ${mode}`);
        assert.deepEqual(
          Object.entries(all).filter(([, b]) => b.html).map(([id, b]) => [id, b.html.pointer]).filter(([id, p]) => p !== (mode === 'monitoring' && id.startsWith('btn_') ? 'auto' : 'none')),
          [],
        );
        // Stacked by the component's place in the page.
        assert.equal(all.btn_onoff.html.z, '1');
        // The sts tag reads 2: auto is exactly 1, so manual.
        assert.equal(all.btn_auto.text, '수동');
        assert.equal(all.btn_season.text, '여름');
        if (mode === 'monitoring') assert.deepEqual(all.display.konvaTexts, ['16.5 ℃', '급기온도']);
        assert.deepEqual(all.badge.konvaTexts, ['AHU-1 급기']);
        if (mode === 'monitoring') {
          // 150 % is held at fully open.
          assert.equal(all.damper.svg.angle, '90');
          assert.equal(all.fan.svg.period, '3');
          assert.equal(all.btn_onoff.text, 'OFF');
          assert.equal(all.filter.svg.dirty, 'true');
          // The direct-drive rotor turns frame by frame; the centrifugal impeller by its CSS period.
          const rotor = page.locator('[data-html-symbol="dfan"] [data-part="rotor"]');
          const first = await until(() => rotor.getAttribute('transform'), 'the rotor turning');
          await until(async () => (await rotor.getAttribute('transform')) !== first, 'the rotor turning on');
          assert.equal(await page.locator('[data-html-symbol="fan"] [data-part="impeller"]').evaluate((el) => getComputedStyle(el).animationDuration), '3s');
        } else {
          // Fans stand still while editing.
          assert.equal(all.fan.svg.period, '0');
        }
        await page.screenshot({ path: path.join(kArtefacts, `hvac-${theme}-${mode}.png`) });
        await page.close();
      });
    }
  }

  it('monitored buttons write through the control road; the fire, page-select and unbound buttons never do', async () => {
    const page = await open('monitoring');
    const posts = controlPosts(page);
    let all = await until(async () => {
      const b = await boxes(page);
      return b.damper.svg.angle === '90' && b;
    }, 'the first poll');
    await page.mouse.click(centre(all.btn_onoff).x, centre(all.btn_onoff).y);
    await until(() => stored('ahu_run') === '1', 'ahu_run stored as 1');
    await until(async () => (await boxes(page)).btn_onoff.text === 'ON', 'the button showing ON');
    // The alarm button's target is its alarm tag (0 while the sts tag reads 1).
    await page.mouse.click(centre(all.btn_alarm).x, centre(all.btn_alarm).y);
    await until(() => stored('ahu_alarm') === '1', 'ahu_alarm stored as 1');
    await until(() => posts.length === 2, 'two control requests');
    assert.deepEqual(posts.map((p) => p.id), ['ahu_run', 'ahu_alarm']);

    // Disabled: at half opacity with the not-allowed cursor, and a click writes nothing.
    const locked = page.locator('[data-html-symbol="btn_locked"]');
    assert.equal(await locked.evaluate((el) => getComputedStyle(el).opacity), '0.5');
    assert.equal(await locked.locator('svg').evaluate((el) => getComputedStyle(el).cursor), 'not-allowed');
    await page.mouse.click(centre(all.btn_locked).x, centre(all.btn_locked).y);
    await page.mouse.click(centre(all.btn_fire).x, centre(all.btn_fire).y);
    await page.mouse.click(centre(all.btn_none).x, centre(all.btn_none).y);
    await page.mouse.click(centre(all.btn_page).x, centre(all.btn_page).y);
    // Pressed: the gold look; nothing written, nowhere navigated.
    await until(async () => (await page.locator('[data-html-symbol="btn_page"] linearGradient stop').nth(1).getAttribute('stop-color')) === '#FFD700', 'the gold look');
    all = await boxes(page);
    await requestsSeen(page);
    assert.deepEqual(posts.map((p) => p.id), ['ahu_run', 'ahu_alarm']);
    assert.equal(stored('fire_alarm'), '1');
    assert.equal(await page.locator('[data-testid="active-page"]').getAttribute('data-rendered-page'), 'ahu');

    // Pressing shrinks the button to 92 % until released.
    await page.mouse.move(centre(all.btn_season).x, centre(all.btn_season).y);
    await page.mouse.down();
    assert.match(await page.locator('[data-html-symbol="btn_season"] .tv-hvac-press').getAttribute('style'), /scale\(0\.92\)/);
    await page.mouse.move(10, 10);
    await page.mouse.up();
    assert.doesNotMatch((await page.locator('[data-html-symbol="btn_season"] .tv-hvac-press').getAttribute('style')) ?? '', /scale/);
    await page.close();
  });

  it('edited buttons select and move with the canvas and write nothing; the box follows the drag', async () => {
    const page = await open('edit');
    const posts = controlPosts(page);
    const all = await boxes(page);
    const at = centre(all.btn_onoff);
    await page.mouse.click(at.x, at.y);
    const selected = () => page.evaluate(() => window.Konva.stages.at(-1).findOne('Transformer').nodes().map((n) => n.id()));
    assert.deepEqual(await selected(), ['btn_onoff']);
    // Dragged by 100 x 50 on screen: the HTML box goes along, mid-drag too.
    await page.mouse.down();
    await page.mouse.move(at.x + 50, at.y + 25, { steps: 5 });
    assertAligned(await boxes(page), 'mid-drag');
    await page.mouse.move(at.x + 100, at.y + 50, { steps: 5 });
    await page.mouse.up();
    const moved = await boxes(page);
    assertAligned(moved, 'after the drag');
    const dx = moved.btn_onoff.html.x - all.btn_onoff.html.x;
    assert.ok(dx > 80 && dx < 120, `moved by ${dx}`);
    await page.mouse.click(centre(moved.btn_alarm).x, centre(moved.btn_alarm).y);
    assert.deepEqual(await selected(), ['btn_alarm']);
    // The selection handles stay above the HTML drawings.
    await page.screenshot({ path: path.join(kArtefacts, 'hvac-edit-selected.png') });
    await requestsSeen(page);
    assert.deepEqual(posts, []);
    assert.equal(stored('ahu_run'), '0');
    await page.close();
  });

  for (const mode of ['edit', 'monitoring']) {
    it(`the HTML layer follows zoom, pan and rotation in ${mode}; screenshots kept`, async () => {
      const page = await open(mode, 'light');
      let all = await boxes(page);
      assertAligned(all, 'at first');
      // Turned by 30 degrees: its bounds are those of the turned box.
      const ratio = all.btn_turned.html.w / all.btn_turned.html.h;
      assert.ok(ratio > 1.15 && ratio < 1.25, `turned bounds ${ratio}`);
      const stageBox = await page.locator('[data-testid="graphic-canvas"]').boundingBox();
      const over = { x: stageBox.x + stageBox.width / 2, y: stageBox.y + stageBox.height / 2 };
      await page.mouse.move(over.x, over.y);
      await page.keyboard.down('Control');
      for (let i = 0; i < 4; i++) await page.mouse.wheel(0, -100);
      await page.keyboard.up('Control');
      await until(async () => {
        const b = await boxes(page);
        return b.btn_onoff.html.w > all.btn_onoff.html.w * 1.2 && b;
      }, 'the zoom');
      all = await boxes(page);
      assertAligned(all, 'zoomed');
      // Panned with the middle button held on the canvas (on a bare spot of it).
      const bare = await page.evaluate(() => {
        const stage = window.Konva.stages.at(-1);
        const origin = stage.container().getBoundingClientRect();
        return { x: origin.left + stage.x() + 1220 * stage.scaleX(), y: origin.top + stage.y() + 400 * stage.scaleY() };
      });
      Object.assign(over, bare);
      await page.mouse.move(over.x, over.y);
      await page.mouse.down({ button: 'middle' });
      await page.mouse.move(over.x - 150, over.y - 100, { steps: 6 });
      await page.mouse.up({ button: 'middle' });
      const panned = await until(async () => {
        const b = await boxes(page);
        return Math.hypot(b.btn_onoff.html.x - all.btn_onoff.html.x, b.btn_onoff.html.y - all.btn_onoff.html.y) > 20 && b;
      }, 'the pan');
      assertAligned(panned, 'panned');
      await page.screenshot({ path: path.join(kArtefacts, `hvac-zoomed-panned-${mode}.png`) });
      await page.close();
    });
  }
});
