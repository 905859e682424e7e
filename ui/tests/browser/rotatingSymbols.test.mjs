// The rotating equipment symbols in Chromium against the real application: every type drawn in
// edit and monitoring mode in each theme; lamps following a tag changed through the API; rotors
// on Playwright's clock: they move one step a tick, stand still when stopped, with animation
// "none", in edit mode for the fans and while the page is hidden; a deleted one leaves no tick.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { controlTag, openPage, pauseClock, seedPages, until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';


const kTags = [{ id: 'run', name: 'Run', type: 'DV', address: 'DV:virtual', value: '1' }];

const kTypes = [
  ['Pump', 60, 120], ['CentrifugalPump', 60, 60], ['MultistagePump', 160, 100], ['BoosterPump', 200, 120], ['BoosterPumpDetailed', 190, 118],
  ['DrainPump', 80, 160], ['DrainPumpAnimated', 120, 180], ['SumpPump', 180, 220], ['CircPump', 80, 100], ['WellPump', 60, 100],
  ['Fan', 80, 80], ['InductionFan', 120, 60], ['InductionFanCard', 200, 220], ['HVACFanAnimated', 140, 180], ['Blower', 120, 100],
  ['ExhaustFan', 120, 100], ['SiroccoFan', 100, 100], ['RoofFan', 100, 100], ['FireDamper', 80, 100], ['CircularFireDamper', 100, 100],
  ['InductionMotor', 60, 60], ['ServoMotor', 60, 60], ['GearMotor', 60, 60], ['StepMotor', 60, 60], ['DCMotor', 60, 60], ['BrakeMotor', 60, 60], ['InverterMotor', 60, 60],
];
const at = (i) => ({ x: 30 + (i % 9) * 210, y: 30 + Math.floor(i / 9) * 250 });
const kComponents = [
  ...kTypes.map(([type, width, height]) => ({ id: type, type, width, height, val: 1, label: type.startsWith('Multi') || type.endsWith('Motor') ? '가동' : undefined, ...(type.startsWith('Booster') ? { tags: { sts: 'run', sts2: 'run' }, pumpCount: 3, color: type === 'BoosterPumpDetailed' ? '#f59e0b' : undefined } : {}) })),
  { id: 'pump_live', type: 'Pump', width: 60, height: 120, tags: { val: 'run' } },
  { id: 'pump_two', type: 'Pump', width: 60, height: 120, val: 2 },
  { id: 'drain_none', type: 'DrainPumpAnimated', width: 120, height: 180, val: 1, animations: { type: 'none' } },
  { id: 'hvac_none', type: 'HVACFanAnimated', width: 140, height: 180, val: 1, fanType: 'kitchen', animations: { type: 'none' } },
  { id: 'card_alarm', type: 'InductionFanCard', width: 200, height: 220, val: 2 },
  { id: 'fan_stopped', type: 'InductionFan', width: 120, height: 60, val: 0 },
].map((c, i) => ({ ...c, ...at(i) }));

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: kTags }));
});

after(() => stopSuite(backend, browser));

beforeEach(() => seedPages(backend, [{ id: 'rot', name: 'Rotating', canvasWidth: 1920, canvasHeight: 1600, components: kComponents }]));

const open = (mode, theme = 'dark', beforeGo = undefined) => openPage(browser, backend, { pageId: 'rot', mode, theme, beforeGo });

function scene(page) {
  return page.evaluate(() => {
    const stage = window.Konva.stages.at(-1);
    const box = stage.container().getBoundingClientRect();
    const items = {};
    for (const node of stage.find('.canvas-item')) {
      const r = node.getClientRect();
      items[node.id()] = {
        texts: node.find('Text').map((t) => t.text()),
        rotors: node.find('.rotor').map((n) => n.rotation()),
        lamps: node.find('.status-lamp').map((n) => n.fill()),
        picture: node.findOne('.booster-picture')?.image()?.src,
        sample: !!node.findOne('.sample-mark'),
        screen: { x: box.left + r.x + r.width / 2, y: box.top + r.y + r.height / 2 },
      };
    }
    return { items, pending: window.__SCADA_SLOW_FRAMES?.pending.size ?? 0 };
  });
}


const control = (id, value) => controlTag(backend, 'DV', id, value);

describe('rotating symbols', () => {
  for (const theme of ['light', 'dark', 'cyber']) {
    for (const mode of ['edit', 'monitoring']) {
      it(`draw in ${theme} ${mode}: every type, no placeholder, samples marked; screenshot kept`, async () => {
        const page = await open(mode, theme);
        const { items } = await until(async () => {
          const s = await scene(page);
          return s.items.BoosterPumpDetailed?.picture && s;
        }, 'the booster picture');
        assert.deepEqual(kTypes.filter(([type]) => !items[type] || items[type].texts.includes(type)).map(([type]) => type), []);
        assert.ok(items.BoosterPumpDetailed.picture.endsWith('graphics/webp/booster_pump_3d.webp'));
        assert.deepEqual([items.InductionFanCard.sample, items.HVACFanAnimated.sample], [true, true]);
        if (mode === 'monitoring') await until(async () => (await scene(page)).items.pump_live.lamps[0] === '#10b981', 'the first poll');
        await page.screenshot({ path: path.join(kArtefacts, `rotating-${theme}-${mode}.png`) });
        await page.close();
      });
    }
  }

  it('lamps and chips follow the values: a tag set to 0 through the API turns the pump red', async () => {
    const page = await open('monitoring');
    let { items } = await until(async () => {
      const s = await scene(page);
      return s.items.pump_live?.lamps[0] === '#10b981' && s;
    }, 'the running pump');
    assert.deepEqual(items.pump_two.lamps, ['#ef4444']);
    assert.ok(items.card_alarm.texts.includes('ALARM'));
    assert.ok(items.InductionFanCard.texts.includes('RUN'));
    assert.ok(items.HVACFanAnimated.texts.some((t) => t.includes('CMH')));
    assert.deepEqual(items.BoosterPump.lamps, ['#10b981', '#10b981', '#ef4444']);
    await control('run', 0);
    ({ items } = await until(async () => {
      const s = await scene(page);
      return s.items.pump_live.lamps[0] === '#ef4444' && s;
    }, 'the stopped pump'));
    assert.deepEqual(items.BoosterPump.lamps, ['#ef4444', '#ef4444', '#ef4444']);
    await control('run', 1);
    await until(async () => (await scene(page)).items.pump_live.lamps[0] === '#10b981', 'the pump running again');
    await page.close();
  });

  // Last: the installed clock stays with the browser context.
  describe('on the test clock', () => {
    // One run of the shared tick: a counter of our own rides on the same scheduler.
    const tick = async (page) => {
      const seen = await page.evaluate(() => {
        if (window.__ticks === undefined) {
          window.__ticks = 0;
          const slow = window.__SCADA_SLOW_FRAMES;
          const count = () => {
            window.__ticks += 1;
            slow.request(count);
          };
          slow.request(count);
        }
        return window.__ticks;
      });
      for (let spent = 0; (await page.evaluate(() => window.__ticks)) === seen; spent += 20) {
        if (spent > 2000) throw new Error(`no tick in 2 s of the test clock (${await page.evaluate(() => [window.__SCADA_SLOW_FRAMES.pending.size, window.__SCADA_SLOW_FRAMES.handle])})`);
        await page.clock.runFor(20);
      }
      return (await scene(page)).items;
    };
    const turned = (a, b, id) => b[id].rotors.map((r, k) => (r - a[id].rotors[k] + 360) % 360);

    it('rotors move one step a tick and stand still when stopped or with animation "none"; hidden, they freeze and resume without a jump', async () => {
      // Installed before the page loads: frame times taken on the real clock would stand ahead of
      // the test clock's, and the slow frames would wait for it to catch up.
      const page = await open('monitoring', 'dark', (p) => p.clock.install());
      await until(async () => (await scene(page)).items.pump_live?.lamps[0] === '#10b981', 'the first poll');
      await pauseClock(page, 1000);
      await tick(page);
      const a = await tick(page);
      const b = await tick(page);
      assert.deepEqual(turned(a, b, 'InductionFan'), [12]);
      assert.deepEqual(turned(a, b, 'InductionFanCard'), [4]);
      assert.deepEqual(turned(a, b, 'HVACFanAnimated'), [3]);
      assert.deepEqual(turned(a, b, 'ExhaustFan'), [5]);
      assert.deepEqual(turned(a, b, 'DrainPumpAnimated'), [3]);
      assert.deepEqual(turned(a, b, 'Pump'), [36]);
      assert.deepEqual(turned(a, b, 'BoosterPump'), [36, 36, 0]);
      for (const id of ['pump_two', 'drain_none', 'hvac_none', 'fan_stopped']) assert.ok(turned(a, b, id).every((d) => d === 0), `${id} still`);

      await page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (window.__hidden ? 'hidden' : 'visible') });
        window.__hidden = true;
        document.dispatchEvent(new Event('visibilitychange'));
      });
      const hidden = (await scene(page)).items;
      await page.clock.runFor(3000);
      const later = (await scene(page)).items;
      for (const id of ['InductionFan', 'Pump', 'ExhaustFan']) assert.ok(turned(hidden, later, id).every((d) => d === 0), `${id} frozen`);
      await page.evaluate(() => {
        window.__hidden = false;
        document.dispatchEvent(new Event('visibilitychange'));
      });
      const shown = await tick(page);
      assert.deepEqual(turned(later, shown, 'InductionFan'), [12]);
      assert.ok(turned(later, shown, 'Pump')[0] <= 36, 'no jump of the impeller');
      assert.deepEqual(turned(shown, await tick(page), 'Pump'), [36]);
      // The clock belongs to the whole context: the next page loads on running time.
      await page.clock.resume();
      await page.close();
    });

    it('in edit mode the fans stand still while a pump turns; a deleted running pump leaves no tick behind', async () => {
      const page = await open('edit');
      await until(async () => (await scene(page)).items.Pump, 'the page');
      await pauseClock(page, 1000);
      await tick(page);
      const a = await tick(page);
      const b = await tick(page);
      for (const id of ['InductionFan', 'InductionFanCard', 'HVACFanAnimated', 'ExhaustFan']) assert.ok(turned(a, b, id).every((d) => d === 0), `${id} still in edit mode`);
      assert.deepEqual(turned(a, b, 'Pump'), [36]);
      const before = (await scene(page)).pending;
      await page.mouse.click(a.Pump.screen.x, a.Pump.screen.y);
      await page.keyboard.press('Delete');
      await page.waitForFunction(() => !window.Konva.stages.at(-1).findOne('#Pump'));
      await tick(page);
      assert.equal((await scene(page)).pending, before - 1);
      await page.clock.resume();
      await page.close();
    });
  });
});
