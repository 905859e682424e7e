// The instrument symbols in Chromium against the real application: lamps of every shape and mode,
// sensors, flow meters and the dial gauge, in edit and monitoring mode in each theme; lamp colours
// read from the screen after tags change through the back end's control route; a blinking lamp on
// Playwright's clock, and its off colours once its tag turns 0, leaving the frame loop.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { controlTag, openPage, pauseClock, seedPages, until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';


const kTags = [
  { id: 'lamp_a', name: 'LampA', type: 'DV', address: 'DV:virtual', value: '0' },
  { id: 'lamp_b', name: 'LampB', type: 'DV', address: 'DV:virtual', value: '1' },
  { id: 'press', name: 'Press', type: 'AI', address: 'AI:virtual', value: '12' },
  { id: 'temp', name: 'Temp', type: 'AI', address: 'AI:virtual', value: '23.4' },
];

const at = (i) => ({ x: 30 + (i % 7) * 175, y: 30 + Math.floor(i / 7) * 155 });
const lamp = (id, type, extra = {}) => ({ id, type, width: 60, height: 60, showLabel: true, label: id, tags: { val: 'lamp_a' }, ...extra });
const kComponents = [
  lamp('red', 'RedLamp', { style: { lampShape: 'panel' } }),
  lamp('green', 'GreenLamp'),
  lamp('blue', 'BlueLamp'),
  lamp('yellow', 'YellowLamp', { style: { lampShape: 'led' } }),
  lamp('orange', 'OrangeLamp'),
  lamp('cyan', 'CyanLamp'),
  lamp('white', 'WhiteLamp'),
  lamp('lamp', 'Lamp', { width: 50, height: 80 }),
  lamp('lamp_panel', 'Lamp', { color: '#3b82f6', style: { lampShape: 'panel' } }),
  lamp('dome', 'LampDome', { width: 50, height: 80, color: '#f97316', style: { lampShape: 'flat' } }),
  lamp('flat', 'LampFlat'),
  lamp('led', 'LampLED', { width: 40, height: 40 }),
  lamp('panel', 'LampPanel', { color: '#eab308' }),
  lamp('blink', 'LampFlat', { tags: { val: 'lamp_b' }, style: { lampMode: 'blink' } }),
  lamp('fade', 'Lamp', { tags: { val: 'lamp_b' }, style: { lampMode: 'fade', lampShape: 'flat' } }),
  lamp('rainbow', 'Lamp', { tags: { val: 'lamp_b' }, style: { lampMode: 'color', lampShape: 'led' } }),
  { id: 'sensor', type: 'Sensor', width: 40, height: 100, useValTag: true, tags: { val: 'temp' } },
  { id: 'sensor_quiet', type: 'Sensor', width: 40, height: 100, tags: { val: 'temp' } },
  { id: 'duct', type: 'DuctTempSensor', width: 60, height: 120, useValTag: true, tags: { val: 'temp' } },
  { id: 'screen', type: 'StevensonScreen', width: 80, height: 120 },
  { id: 'gauge', type: 'NativeGauge', width: 120, height: 120, label: 'Pressure_3', tags: { val: 'press' } },
  { id: 'flow', type: 'Flow', width: 80, height: 100 },
  { id: 'emag', type: 'ElectroMagFlow', width: 100, height: 100, showLabel: true, label: 'FM-1' },
  { id: 'vortex', type: 'VortexFlow', width: 100, height: 100, showLabel: true, label: 'FM-2' },
  { id: 'turbine', type: 'TurbineFlow', width: 100, height: 100, showLabel: true, label: 'FM-3' },
  { id: 'ultra', type: 'UltrasonicFlow', width: 100, height: 100, showLabel: true, label: 'FM-4' },
  { id: 'coriolis', type: 'CoriolisFlow', width: 100, height: 100, showLabel: true, label: 'FM-5' },
  { id: 'paddle', type: 'PaddleFlow', width: 100, height: 100, showLabel: true, label: 'FM-6' },
].map((c, i) => ({ ...c, ...at(i) }));

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: kTags }));
});

after(() => stopSuite(backend, browser));

beforeEach(() => seedPages(backend, [{ id: 'inst', name: 'Instruments', canvasWidth: 1280, canvasHeight: 800, components: kComponents }]));

const setTag = (id, value) => controlTag(backend, kTags.find((t) => t.id === id).type, id, value);

const open = (mode, theme, beforeGo) => openPage(browser, backend, { pageId: 'inst', mode, theme, beforeGo });

// Per component: the placeholder look, its texts, the lamp body's paint and the colour on screen
// at the body's centre (the layers' own pixels, top layer first).
function scene(page) {
  return page.evaluate(() => {
    const stage = window.Konva.stages.at(-1);
    const hex = (d) => `#${[d[0], d[1], d[2]].map((v) => v.toString(16).padStart(2, '0')).join('')}`;
    const pixel = (x, y) => {
      for (const layer of [...stage.getLayers()].reverse()) {
        const canvas = layer.getCanvas();
        const ratio = canvas.getPixelRatio();
        const d = canvas.getContext()._context.getImageData(Math.round(x * ratio), Math.round(y * ratio), 1, 1).data;
        if (d[3] > 200) return hex(d);
      }
      return undefined;
    };
    const items = {};
    for (const node of stage.find('.canvas-item')) {
      const texts = node.find('Text');
      const body = node.findOne('.lamp-body');
      const box = body?.getClientRect();
      items[node.id()] = {
        placeholder: texts.some((t) => t.text() === node.getAttr('type') && t.fill() === '#ffffff'),
        texts: Object.fromEntries(texts.filter((t) => t.name()).map((t) => [t.name(), t.text()])),
        lamp: body && { fill: body.fill(), stroke: body.stroke(), dynamic: body.hasName('dynamic-lamp'), tagId: body.getAttr('tagId'), screen: pixel(box.x + box.width / 2, box.y + box.height / 2) },
        needle: node.findOne('.gauge-needle')?.rotation(),
      };
    }
    return items;
  });
}


const kOff = '#64748b';

describe('instrument symbols', () => {
  for (const theme of ['light', 'dark', 'cyber']) {
    for (const mode of ['edit', 'monitoring']) {
      it(`draw in ${theme} ${mode}: no placeholder, meter and gauge texts; screenshot kept`, async () => {
        const page = await open(mode, theme);
        const s = await until(async () => {
          const items = await scene(page);
          return kComponents.every((c) => items[c.id]) && (mode === 'edit' || items.gauge.needle === 120) && items;
        }, 'the drawings');
        assert.deepEqual(kComponents.filter((c) => s[c.id].placeholder).map((c) => c.id), []);
        assert.deepEqual([s.vortex.texts['meter-value'], s.emag.texts['meter-value'], s.coriolis.texts['meter-value'], s.flow.texts['meter-title']], ['0.00', '0.0', '0.0', 'FLOW']);
        assert.deepEqual([s.turbine.texts['meter-value'], s.paddle.texts['meter-caption'], s.ultra.texts['meter-title']], [undefined, 'FM-6', 'FLOW']);
        assert.equal(s.gauge.texts['gauge-title'], 'Pressure');
        assert.equal(s.sensor_quiet.texts['sensor-value'], undefined);
        if (mode === 'monitoring') {
          // 12 on the default 0..10 dial: the needle at its stop.
          assert.deepEqual([s.gauge.needle, s.gauge.texts['gauge-value'], s.gauge.texts['gauge-unit']], [120, '12.0', 'bar']);
          assert.deepEqual([s.sensor.texts['sensor-value'], s.duct.texts['duct-value']], ['23.4℃', '23.4℃']);
          assert.deepEqual([s.red.lamp.screen, s.lamp_panel.lamp.screen], [kOff, '#475569']);
          assert.deepEqual([s.red.lamp.dynamic, s.red.lamp.tagId], [true, 'lamp_a']);
        } else {
          assert.deepEqual([s.gauge.needle, s.duct.texts['duct-value']], [-120, 'T']);
        }
        await page.screenshot({ path: path.join(kArtefacts, `instruments-${theme}-${mode}.png`) });
        await page.close();
      });
    }
  }

  it('lamps show their own colours on screen after the next poll, and keep them on later ones', async () => {
    await setTag('lamp_a', 0);
    const page = await open('monitoring', 'dark');
    await until(async () => (await scene(page)).red?.lamp.screen === kOff, 'the red lamp off');
    await setTag('lamp_a', 1);
    const lit = await until(async () => {
      const s = await scene(page);
      return s.red.lamp.screen === '#ef4444' && s;
    }, 'the red lamp on');
    // Each lamp its own colour: fixed colours, the record's colour, the shape's rim.
    assert.deepEqual(
      ['green', 'yellow', 'lamp_panel', 'dome', 'flat', 'led', 'panel'].map((id) => lit[id].lamp.screen),
      ['#22c55e', '#eab308', '#3b82f6', '#f97316', '#22c55e', '#22c55e', '#eab308'],
    );
    await page.screenshot({ path: path.join(kArtefacts, 'instruments-dark-lamps-on.png') });
    // A later poll that changes another tag leaves the lamps in their colours.
    await setTag('press', 5);
    const later = await until(async () => {
      const s = await scene(page);
      return s.gauge.needle === 0 && s;
    }, 'the gauge at 5');
    assert.deepEqual([later.red.lamp.screen, later.lamp_panel.lamp.screen, later.red.lamp.stroke], ['#ef4444', '#3b82f6', '#dc2626']);
    await setTag('lamp_a', 0);
    await until(async () => (await scene(page)).red.lamp.screen === kOff, 'the red lamp off again');
    await setTag('press', 12);
    await page.close();
  });

  // Last: the installed clock stays with the browser context.
  it('a blinking lamp alternates every 500 ms on the clock, and shows its off colours once its tag is 0', async () => {
    await setTag('lamp_b', 1);
    const page = await open('monitoring', 'dark', (p) => p.clock.install());
    await pauseClock(page, 1000);
    const blinkFill = async () => {
      const s = await scene(page);
      return s.blink?.lamp && [s.blink.lamp.fill, s.blink.lamp.screen];
    };
    const first = await until(async () => {
      await page.clock.runFor(100);
      const f = await blinkFill();
      return f && f[0] === '#22c55e' && f[1] === '#22c55e' && f;
    }, 'the blink on');
    // Into the other half of the second, then back.
    const seen = [];
    for (let i = 0; i < 4; i++) {
      await page.clock.runFor(500);
      seen.push((await blinkFill())[0]);
    }
    assert.deepEqual(new Set(seen), new Set(['#22c55e', kOff]), JSON.stringify(seen));
    assert.notEqual(seen[0], seen[1]);
    assert.equal(seen[0], seen[2]);
    assert.ok(first);
    // The three animated lamps on lamp_b each run on the window's frame loop.
    const looping = () => page.evaluate(() => window.__SCADA_ANIM_MANAGER?.getActiveCount() ?? 0);
    assert.equal(await looping(), 3);
    await setTag('lamp_b', 0);
    await until(async () => {
      await page.clock.runFor(500);
      const s = await scene(page);
      // The blink's own off half looks the same: the fade and the LED tell the poll has come.
      return s.blink.lamp.fill === kOff && s.blink.lamp.screen === kOff && s.fade.lamp.fill === kOff && s.rainbow.lamp.fill === '#1e293b';
    }, 'the lamps off');
    // Off stays off: no more blinking.
    for (let i = 0; i < 3; i++) {
      await page.clock.runFor(250);
      const s = await scene(page);
      assert.deepEqual([s.blink.lamp.fill, s.blink.lamp.stroke, s.blink.lamp.screen], [kOff, '#475569', kOff]);
      assert.deepEqual([s.fade.lamp.fill, s.rainbow.lamp.fill, s.rainbow.lamp.screen], [kOff, '#1e293b', '#1e293b']);
    }
    // Off lamps leave the frame loop.
    assert.equal(await looping(), 0);
    await page.screenshot({ path: path.join(kArtefacts, 'instruments-dark-blink-off.png') });
    await page.clock.resume();
    await page.close();
    await setTag('lamp_b', 1);
  });
});
