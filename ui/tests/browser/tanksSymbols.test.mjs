// The tank, heat-exchange, valve and chiller symbols in Chromium against the real application: a
// page of every type opened in edit and monitoring mode in each theme; levels and texts after tag
// changes through the control API; a chiller's wheel back at 0° when switched off; a sewage
// package in alarm blinking while monitored and steady while edited.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { sql } from './backend.mjs';
import { loggedInPage } from './chromium.mjs';
import { controlTag, openPage, pauseClock, seedPages, until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';


const tag = (id, value) => ({ id, name: id, type: 'VA', address: 'VA:virtual', value: String(value) });
const kTags = [
  tag('t_lvl', 40),
  tag('ht_lvl', 60),
  tag('ft_lvl', 30),
  tag('w_lvl', 50),
  tag('r_a', 35),
  tag('r2_a', 20),
  tag('r2_b', 80),
  tag('fw_lvl', 55),
  tag('sew_alarm', 1),
  tag('boil_run', 1),
  tag('boil_temp', 65),
  tag('hex_mode', 1),
  tag('hex_open', 70),
  tag('tcv_run', 1),
  tag('valve_run', 0),
  tag('ch_run', 1),
  tag('ab_run', 1),
  tag('ct_run', 1),
  tag('coil_sts', 1),
];

const at = (i) => ({ x: 40 + (i % 6) * 310, y: 60 + Math.floor(i / 6) * 300 });
const kComponents = [
  { id: 'tank', type: 'Tank', width: 100, height: 150, tags: { lvl: 't_lvl' } },
  { id: 'tank_none', type: 'Tank', width: 100, height: 150 },
  { id: 'high', type: 'HighTank', width: 150, height: 120, tags: { lvl: 'ht_lvl' }, text: '고가수조', showLabel: true },
  { id: 'fire', type: 'FireTank', width: 150, height: 120, tags: { lvl: 'ft_lvl' } },
  { id: 'water', type: 'WaterTank', width: 150, height: 120, tags: { lvl: 'w_lvl' } },
  { id: 'res', type: 'WaterReservoirAB', width: 280, height: 220, tankMode: 'dual', tags: { val: 'r_a' } },
  { id: 'res2', type: 'WaterReservoirAB', width: 280, height: 220, tankMode: 'dual', tags: { val: 'r2_a', val2: 'r2_b' } },
  { id: 'fwt', type: 'FireWaterTankLP', width: 180, height: 200, tags: { lvl: 'fw_lvl' } },
  { id: 'septic', type: 'SepticTankLP', width: 240, height: 180 },
  { id: 'sewage', type: 'SewagePackage', width: 180, height: 220, tags: { alarm: 'sew_alarm' }, text: '오수처리', showLabel: true },
  { id: 'boiler', type: 'Boiler', width: 120, height: 200, tags: { val: 'boil_run', temp: 'boil_temp' } },
  { id: 'hex', type: 'Hex', width: 100, height: 180 },
  { id: 'hexlp', type: 'HeatExchangerLP', width: 200, height: 240, tags: { sts: 'hex_open', val: 'hex_mode' } },
  { id: 'tcv', type: 'TCV', width: 60, height: 100, tags: { val: 'tcv_run' } },
  { id: 'valve', type: 'Valve', width: 60, height: 60, tags: { val: 'valve_run' }, text: 'V-1', showLabel: true },
  { id: 'chiller', type: 'Chiller', width: 120, height: 100, tags: { val: 'ch_run' }, text: '냉동기', showLabel: true },
  { id: 'absorb', type: 'AbsorptionChiller', width: 120, height: 100, tags: { val: 'ab_run' } },
  { id: 'tower', type: 'CoolingTower', width: 100, height: 120, tags: { val: 'ct_run' } },
  { id: 'coil', type: 'PipeHeatingCoil', width: 160, height: 60, tags: { sts: 'coil_sts' } },
].map((c, i) => ({ ...c, ...at(i) }));
const kFamily = ['Tank', 'HighTank', 'FireTank', 'WaterTank', 'WaterReservoirAB', 'FireWaterTankLP', 'SepticTankLP', 'SewagePackage', 'Boiler', 'Hex', 'HeatExchangerLP', 'TCV', 'Valve', 'Chiller', 'AbsorptionChiller', 'CoolingTower', 'PipeHeatingCoil'];

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: kTags }));
});

after(() => stopSuite(backend, browser));

beforeEach(() => seedPages(backend, [{ id: 'tanks', name: 'Tanks', canvasWidth: 1920, canvasHeight: 1000, components: kComponents }]));

async function setTag(id, value) {
  await controlTag(backend, 'VA', id, value);
  assert.equal(Number(sql(backend.dbPath, `SELECT value FROM tags WHERE id = '${id}';`).trim()), value);
}

const open = (mode, theme = 'dark') => openPage(browser, backend, { pageId: 'tanks', mode, theme });

// Per component: whether it shows the placeholder, its texts and the named parts the cases read.
function scene(page) {
  const types = Object.fromEntries(kComponents.map((c) => [c.id, c.type]));
  return page.evaluate((types) => {
    const stage = window.Konva.stages.at(-1);
    const items = {};
    for (const node of stage.find('.canvas-item')) {
      const type = types[node.id()];
      const part = (name) => node.findOne(`.${name}`);
      items[node.id()] = {
        placeholder: node.find('Text').some((t) => t.text() === type && t.fill() === '#ffffff'),
        texts: node.find('Text').map((t) => t.text()),
        tankText: node.find('.tank-text').map((t) => t.text()),
        gauge: part('tank-gauge') && { y: part('tank-gauge').y(), height: part('tank-gauge').height() },
        water: node.find('.tank-water').map((r) => Math.round(r.height() * 10) / 10),
        wheel: (part('chiller-wheel') ?? part('pump-wheel') ?? part('tower-fan'))?.rotation(),
        lamp: part('sewage-lamp')?.fill(),
        outline: part('sewage-outline')?.stroke(),
        flame: !!part('boiler-flame'),
      };
    }
    return items;
  }, types);
}


describe('tank, heat-exchange, valve and chiller symbols', () => {
  it('the page holds every type of the family', () => {
    assert.deepEqual([...new Set(kComponents.map((c) => c.type))].sort(), [...kFamily].sort());
  });

  for (const theme of ['light', 'dark', 'cyber']) {
    for (const mode of ['edit', 'monitoring']) {
      it(`draw in ${theme} ${mode} without a placeholder; screenshot kept`, async () => {
        const page = await open(mode, theme);
        const s = await until(async () => {
          const items = await scene(page);
          return kComponents.every((c) => items[c.id]) && (mode === 'edit' || items.tank.tankText[0] === '40%') && items;
        }, 'the drawings');
        assert.deepEqual(kComponents.filter((c) => s[c.id].placeholder).map((c) => c.id), []);
        if (mode === 'edit') {
          // Edited, tanks show no level and the sewage unit stands slate.
          assert.deepEqual([s.tank.tankText, s.water.tankText, s.sewage.lamp], [['0%'], ['0.0%'], '#64748b']);
        } else {
          assert.deepEqual(s.hexlp.texts.filter((t) => ['자동', 'AUTO', '70%', '밸브 개도'].includes(t)).sort(), ['70%', 'AUTO', '밸브 개도', '자동']);
          assert.ok(s.boiler.flame && s.boiler.texts.includes('65°C') && s.boiler.texts.includes('BOOSTER'));
          assert.deepEqual(s.res.tankText, ['35.0%', '35.0%']);
          assert.deepEqual(s.res2.tankText, ['20.0%', '80.0%']);
          assert.ok(['FDC', 'SP', '소방 펌프 연결'].every((t) => s.fwt.texts.includes(t)));
          assert.ok(['정화조', 'G.L', '유입조', '폭기조', '방류조', '유입', '방류'].every((t) => s.septic.texts.includes(t)));
          assert.deepEqual(s.tank_none.tankText, ['0%']);
        }
        await page.screenshot({ path: path.join(kArtefacts, `tanks-${theme}-${mode}.png`) });
        await page.close();
      });
    }
  }

  it('levels and texts follow tag changes: the drawn fill clamped, the tank text as received; the mode chip and the flame', async () => {
    const page = await open('monitoring');
    await until(async () => (await scene(page)).tank.tankText[0] === '40%', 'the first poll');
    // Gauge of the 150 high Tank: from 15 over 120.
    const cases = [
      { tags: { t_lvl: 150, w_lvl: 150, ht_lvl: 150, ft_lvl: -5, hex_mode: 2, boil_run: 2 }, tank: '150%', gauge: 120, water: '100.0%', waterHeight: 96, high: '150%', fire: '-5%', fireGauge: 0, chip: ['MAN', '수동'], flame: false },
      { tags: { t_lvl: 0, w_lvl: -5, ht_lvl: 0, ft_lvl: 150, hex_mode: 1, boil_run: 1 }, tank: '0%', gauge: 0, water: '0.0%', waterHeight: 0, high: '0%', fire: '150%', fireGauge: undefined, chip: ['AUTO', '자동'], flame: true },
    ];
    for (const c of cases) {
      for (const [id, value] of Object.entries(c.tags)) await setTag(id, value);
      const s = await until(async () => {
        const now = await scene(page);
        return now.tank.tankText[0] === c.tank && now.water.tankText[0] === c.water && now.fire.tankText[0] === c.fire && now.boiler.flame === c.flame && now.hexlp.texts.includes(c.chip[0]) && now;
      }, `the texts ${c.tank} ${c.water}`);
      assert.equal(s.tank.gauge.height, c.gauge);
      assert.equal(s.tank.gauge.y + s.tank.gauge.height, 135);
      assert.deepEqual(s.water.water, [c.waterHeight]);
      assert.deepEqual(s.high.tankText, [c.high]);
      assert.deepEqual(s.hexlp.texts.filter((t) => ['AUTO', 'MAN', '자동', '수동'].includes(t)), c.chip.toReversed());
      if (c.fireGauge !== undefined) assert.equal(s.fire.gauge.height, c.fireGauge);
      else assert.ok(s.fire.gauge.height > 0 && s.fire.gauge.height < 120);
    }
    await page.close();
  });

  it('a chiller switched off shows its wheel at 0°, and turns again when switched on', async () => {
    const page = await open('monitoring');
    await until(async () => (await scene(page)).chiller.wheel > 0, 'the turning wheel');
    await setTag('ch_run', 0);
    await setTag('ab_run', 0);
    const s = await until(async () => {
      const now = await scene(page);
      return now.chiller.wheel === 0 && now.absorb.wheel === 0 && now;
    }, 'the wheels at 0°');
    assert.ok(s.chiller.texts.includes('냉동기'));
    // Stopped, the wheel stays at 0° over three ticks, counted on the running tower's fan.
    let ticks = 0;
    let fan = s.tower.wheel;
    await until(async () => {
      const now = await scene(page);
      assert.equal(now.chiller.wheel, 0);
      if (now.tower.wheel !== fan) [ticks, fan] = [ticks + 1, now.tower.wheel];
      return ticks >= 3;
    }, 'three ticks of the running tower');
    await setTag('ch_run', 1);
    await until(async () => (await scene(page)).chiller.wheel > 0, 'the wheel turning again');
    await page.close();
  });

  // Last: the installed clock stays with the browser context.
  it('a sewage package in alarm blinks every 500 ms while monitored and stands steady while edited', async () => {
    const samples = async (page) => {
      await pauseClock(page, 1000);
      const seen = [];
      for (let i = 0; i < 8; i++) {
        await page.clock.runFor(250);
        const s = (await scene(page)).sewage;
        seen.push(`${s.lamp} ${s.outline}`);
      }
      return [...new Set(seen)].sort();
    };
    const monitored = await loggedInPage(browser.context, { token: backend.token, mode: 'monitoring' });
    await monitored.clock.install();
    await monitored.goto(`${backend.baseUrl}index.html#/monitor/graphic`);
    await monitored.locator('[data-testid="active-page"][data-rendered-page="tanks"]').waitFor();
    await until(async () => (await scene(monitored)).sewage?.lamp === '#ef4444', 'the alarm');
    assert.deepEqual(await samples(monitored), ['#64748b #475569', '#ef4444 #ef4444']);
    await monitored.clock.resume();
    await monitored.close();

    const edited = await open('edit');
    await until(async () => (await scene(edited)).sewage, 'the edited page');
    assert.deepEqual(await samples(edited), ['#64748b #475569']);
    await edited.clock.resume();
    await edited.close();
  });
});
