// The plant panels and the tank, pit and parking-fan views in Chromium against the real
// application: two water tanks on one page keep their own levels, colours and definitions; a pit
// clicked five times is live again; a map shortcut only asks; a parking fan stops on a tag change
// by the bypass road, without its drawing being made anew; leaving the panels' page stops their
// timers. Screenshots of every panel.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { controlTag, openPage, seedPages, until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

const kTags = [
  { id: 'lvl_low', name: 'Level low', type: 'VA', address: 'VA:virtual', value: '20' },
  { id: 'lvl_high', name: 'Level high', type: 'VA', address: 'VA:virtual', value: '85' },
  { id: 'fan_sts', name: 'Fan status', type: 'DV', address: 'DV:virtual', value: '1' },
  { id: 'pit_alarm', name: 'Pit alarm', type: 'DV', address: 'DV:virtual', value: '1' },
];

const kPanels = ['WaterTankPIDFull', 'DrainagePIDFull', 'VentilationPIDFull', 'HeatingPIDFull', 'ChillerPIDFull', 'ComprehensiveMapFull'];

const kViews = [
  // Ids that stripped of their "_" would be the same.
  { id: 'a_1b', type: 'WaterTank3D', x: 20, y: 20, width: 540, height: 365, tags: { lvl: 'lvl_low' }, label: 'T-1', showLabel: true },
  { id: 'a1_b', type: 'WaterTank3D', x: 600, y: 20, width: 540, height: 365, tags: { lvl: 'lvl_high' }, label: 'T-2', showLabel: true },
  { id: 'fan', type: 'VentSupplyFan', x: 20, y: 420, width: 280, height: 180, tags: { sts: 'fan_sts' }, label: 'SF-1', showLabel: true },
  { id: 'pit_1', type: 'DrainagePit', x: 320, y: 420, width: 180, height: 150, usePumpSts: true, tags: { sts: 'fan_sts', alarm: 'pit_alarm' } },
  { id: 'pit1', type: 'DrainagePit', x: 520, y: 420, width: 180, height: 150 },
  { id: 'sump', type: 'SumpTank3DStandalone', x: 720, y: 420, width: 440, height: 310, tags: { val: 'lvl_high' } },
  { id: 'fire', type: 'FireTank3D', x: 1180, y: 20, width: 360, height: 220, tags: { lvl: 'lvl_low' } },
  { id: 'septic', type: 'SepticTank3D', x: 1180, y: 260, width: 350, height: 250 },
  { id: 'ifan', type: 'VentInductionFan', x: 1180, y: 540, width: 200, height: 110, tags: { sts: 'fan_sts' } },
  { id: 'efan', type: 'VentExhaustFan', x: 1400, y: 540, width: 280, height: 180, tags: { sts: 'fan_sts' } },
];

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: kTags, allowControl: true }));
});

after(() => stopSuite(backend, browser));

beforeEach(async () => {
  seedPages(backend, [
    { id: 'views', name: 'Views', canvasWidth: 1700, canvasHeight: 760, components: kViews },
    { id: 'other', name: 'Other', components: [] },
    ...kPanels.map((type) => ({ id: `p_${type}`, name: type, canvasWidth: 1500, canvasHeight: 840, components: [{ id: `c_${type}`, type, x: 0, y: 0, width: type === 'ComprehensiveMapFull' ? 1500 : 1280, height: type === 'ComprehensiveMapFull' ? 840 : 720 }] })),
  ]);
  await controlTag(backend, 'DV', 'fan_sts', 1);
});

const box = (page, id) => page.locator(`[data-html-symbol="${id}"]`);

// Errors the page raises or logs.
function errorsOf(page) {
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  return errors;
}

// The colour the screen shows at a point, read from a one-pixel screenshot.
async function pixel(page, { x, y }) {
  const png = (await page.screenshot({ clip: { x, y, width: 1, height: 1 } })).toString('base64');
  return page.evaluate(async (data) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const canvas = new OffscreenCanvas(1, 1);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    return [...context.getImageData(0, 0, 1, 1).data.slice(0, 3)];
  }, png);
}

async function showPage(page, id) {
  await page.locator(`[data-testid="page-tab"][data-page-id="${id}"]`).click();
  await page.locator(`[data-testid="active-page"][data-rendered-page="${id}"]`).waitFor();
}

describe('plant views', () => {
  it('two water tanks draw their own levels, colours and definitions; the others follow their tags; screenshot kept', async () => {
    const page = await openPage(browser, backend, { pageId: 'views', mode: 'monitoring', theme: 'light' });
    const tank = (id) =>
      box(page, id).evaluate((el) => {
        const water = el.querySelector('[data-part="water"]');
        const label = el.querySelector('[data-part="label"]');
        const r = water.getBoundingClientRect();
        const ids = [...el.querySelectorAll('[id]')].map((n) => n.id);
        const refs = [...el.querySelectorAll('[fill^="url("], [clip-path^="url("]')].map((n) => /url\(#([^)]+)\)/.exec(n.getAttribute('fill') ?? n.getAttribute('clip-path'))[1]);
        return {
          level: el.querySelector('svg').dataset.level,
          fill: water.getAttribute('fill'),
          height: Number(water.getAttribute('height')),
          spot: { x: Math.round(r.left + r.width / 2), y: Math.round(r.bottom - 8) },
          alarm: label.dataset.alarm,
          text: label.textContent,
          ids,
          refsResolveHere: refs.every((id) => el.contains(document.getElementById(id))),
        };
      });
    const low = await until(async () => {
      const t = await tank('a_1b');
      return t.level === '20' && t;
    }, 'the first poll');
    const high = await until(async () => {
      const t = await tank('a1_b');
      return t.level === '85' && t;
    }, 'the second tank');
    assert.deepEqual([low.fill, low.text, low.alarm, low.refsResolveHere], ['rgba(234, 179, 8, 0.85)', '20%', 'true', true]);
    assert.deepEqual([high.fill, high.text, high.alarm, high.refsResolveHere], ['rgba(239, 68, 68, 0.85)', '85%', 'true', true]);
    // On screen, once the levels' transitions have run: amber water in the first tank, red in the
    // second, each near its own bottom.
    await until(
      () => page.evaluate(() => [...document.querySelectorAll('[data-part="water"]')].every((w) => !w.getAnimations().some((a) => a instanceof CSSTransition))),
      'the levels at rest',
    );
    const [lowPixel, highPixel] = [await pixel(page, low.spot), await pixel(page, high.spot)];
    assert.ok(lowPixel[0] > 200 && lowPixel[1] > 150 && lowPixel[2] < 120, `amber: ${lowPixel}`);
    assert.ok(highPixel[0] > 200 && highPixel[1] < 120 && highPixel[2] < 120, `red: ${highPixel}`);
    assert.deepEqual([low.height, high.height], [52, 221]);
    assert.deepEqual(low.ids.filter((id) => high.ids.includes(id)), []);
    // No id is defined twice on the page.
    const dupes = await page.evaluate(() => {
      const seen = new Map();
      for (const n of document.querySelectorAll('[data-html-symbol] [id]')) seen.set(n.id, (seen.get(n.id) ?? 0) + 1);
      return [...seen].filter(([, n]) => n > 1);
    });
    assert.deepEqual(dupes, []);
    // The fire tank glows at 20; the septic tank without a tag shows 45; the sump at 85 has HH off.
    assert.equal(await box(page, 'fire').locator('[data-glow]').getAttribute('data-glow'), 'true');
    assert.equal(await box(page, 'septic').locator('svg').getAttribute('data-level'), '45');
    assert.equal(await box(page, 'sump').locator('[data-part="float-hh"]').getAttribute('data-lit'), 'false');
    assert.equal(await box(page, 'sump').locator('[data-part="pump1"]').getAttribute('data-running'), 'true');
    assert.equal(await box(page, 'pit_1').locator('svg').getAttribute('data-alarm'), 'true');
    assert.equal(await box(page, 'pit1').locator('text').last().textContent(), 'PIT');
    await page.screenshot({ path: path.join(kArtefacts, 'pid-views.png') });
    await page.close();
  });

  it('a parking fan stops on a tag change by the bypass road, its drawing kept', async () => {
    const page = await openPage(browser, backend, { pageId: 'views', mode: 'monitoring', theme: 'dark' });
    const errors = errorsOf(page);
    const impeller = box(page, 'fan').locator('[data-part="impeller"]');
    await until(async () => (await impeller.evaluate((el) => getComputedStyle(el).animationPlayState)) === 'running', 'the fan running');
    assert.deepEqual(await impeller.evaluate((el) => [el.classList.contains('scada-bypass'), el.dataset.ststag, el.dataset.bypassAction]), [true, 'fan_sts', 'playState']);
    const extras = box(page, 'fan').locator('[data-part="running"]');
    assert.equal(await extras.getAttribute('data-bypass-action'), 'visibility');
    // Marks on the nodes themselves: a drawing made anew would lose them.
    await page.evaluate(() => {
      for (const el of document.querySelectorAll('[data-html-symbol="fan"] [data-part], [data-testid="active-page"] canvas')) el.__kept = true;
    });
    await controlTag(backend, 'DV', 'fan_sts', 0);
    await until(async () => (await impeller.evaluate((el) => getComputedStyle(el).animationPlayState)) === 'paused', 'the fan stopped');
    assert.equal(await extras.evaluate((el) => getComputedStyle(el).visibility), 'hidden');
    assert.equal(await box(page, 'pit_1').locator('[data-part="impeller"]').evaluate((el) => getComputedStyle(el).animationPlayState), 'paused');
    assert.equal(await box(page, 'ifan').locator('[data-part="airflow"]').evaluate((el) => getComputedStyle(el).visibility), 'hidden');
    assert.ok(await page.evaluate(() => [...document.querySelectorAll('[data-html-symbol="fan"] [data-part], [data-testid="active-page"] canvas')].every((el) => el.__kept === true)), 'the same nodes');
    await controlTag(backend, 'DV', 'fan_sts', 1);
    await until(async () => (await impeller.evaluate((el) => getComputedStyle(el).animationPlayState)) === 'running', 'the fan running again');
    assert.deepEqual(errors, []);
    await page.close();
  });
});

// What each panel does on its own controls (all local: nothing is written anywhere).
const kBehaviours = {
  async WaterTankPIDFull(panel) {
    const domestic = panel.locator('[data-part="domestic"]');
    assert.deepEqual([await domestic.getAttribute('data-glow'), await panel.locator('[data-part="halfA"]').getAttribute('fill')], ['false', 'rgba(59, 130, 246, 0.7)']);
    await panel.getByTestId('legend-high').click();
    assert.deepEqual([await domestic.getAttribute('data-glow'), await panel.locator('[data-part="halfB"]').getAttribute('fill'), await panel.locator('[data-part="badgeB"]').textContent()], ['true', 'rgba(239, 68, 68, 0.7)', 'B 85%']);
    await panel.getByTestId('legend-high').click();
    assert.equal(await panel.locator('[data-part="badgeA"]').textContent(), 'A 68%');
    await panel.getByTestId('legend-low').click();
    assert.equal(await panel.locator('[data-part="fire"] [data-part="badge"]').textContent(), '20% ⚠');
    await panel.getByTestId('booster-3').click();
    assert.equal(await panel.getByTestId('booster-3').getAttribute('data-running'), 'true');
    await panel.getByTestId('booster-alarm').click();
    assert.equal(await panel.getByTestId('booster-alarm').textContent(), 'AL ⚠');
    await panel.getByTestId('septic-alarm-3').click();
    assert.equal(await panel.getByTestId('septic-alarm-3').textContent(), '정전경보 ⚠');
  },
  async HeatingPIDFull(panel) {
    await panel.getByTestId('heat-tab-hw').click();
    assert.equal(await panel.getByTestId('heat-system').textContent(), '급탕 계통 (HX-HW-1 / HX-HW-2)');
    await panel.getByTestId('heat-pump-1').click();
    assert.equal(await panel.getByTestId('heat-pump-1').getAttribute('data-running'), 'false');
  },
  async ChillerPIDFull(panel) {
    const card = panel.getByTestId('chiller-card');
    assert.equal(await card.getAttribute('data-state'), 'RUN');
    await card.click();
    assert.equal(await card.getAttribute('data-state'), 'STOP');
    assert.ok((await card.textContent()).includes('▶ 기동 전환'));
  },
};

describe('plant panels', () => {
  it('every panel draws with its sample mark and acts on its own controls, writing nothing; screenshots kept', async () => {
    const page = await openPage(browser, backend, { pageId: 'views', mode: 'monitoring', theme: 'light' });
    const writes = [];
    page.on('request', (r) => {
      if (r.method() === 'POST' && new URL(r.url()).pathname === '/api/control') writes.push(r.url());
    });
    for (const type of kPanels) {
      await showPage(page, `p_${type}`);
      const panel = box(page, `c_${type}`).locator(`[data-pid-panel="${type}"]`);
      await panel.waitFor();
      assert.equal(await panel.locator('[data-testid="sample-mark"]').count(), 1, `${type} marked`);
      assert.match(await panel.locator('[data-pid-clock]').textContent(), /^\d\d:\d\d:\d\d$/);
      await page.screenshot({ path: path.join(kArtefacts, `pid-${type}.png`) });
      await kBehaviours[type]?.(panel);
    }
    assert.deepEqual(writes, []);
    await page.close();
  });

  it('a pit clicked five times is live again; the floor plan opens and closes', async () => {
    const page = await openPage(browser, backend, { pageId: 'views', mode: 'monitoring', theme: 'light' });
    await showPage(page, 'p_DrainagePIDFull');
    const pit = page.getByTestId('pit-PIT-003');
    const seen = [await pit.getAttribute('data-state')];
    for (let i = 0; i < 5; i++) {
      await pit.click();
      seen.push(await pit.getAttribute('data-state'));
      if (i === 0) assert.equal(await pit.getAttribute('data-level'), '95');
    }
    assert.deepEqual(seen, ['0', '1', '2', '3', '4', '0']);
    // Live again: the simulated level near its start of 18.
    assert.ok(Math.abs(Number(await pit.getAttribute('data-level')) - 18) < 20);
    // PIT-010 starts at 85: the map button is red, and its marker red on B3.
    await page.getByTestId('pit-map-button').click();
    await page.getByTestId('pit-floor-plan').waitFor();
    await page.getByTestId('pit-floor-B3').click();
    assert.equal(await page.getByTestId('pit-marker-PIT-010').getAttribute('data-colour'), '#ef4444');
    await page.screenshot({ path: path.join(kArtefacts, 'pid-drainage-floor-plan.png') });
    await page.getByTestId('pit-map-close').click();
    await page.getByTestId('pit-floor-plan').waitFor({ state: 'detached' });
    await page.close();
  });

  it('the ventilation panel counts its fans and shows the psychrometric button only behind its setting', async () => {
    let page = await openPage(browser, backend, { pageId: 'views', mode: 'monitoring', theme: 'dark' });
    await showPage(page, 'p_VentilationPIDFull');
    assert.equal(await page.getByTestId('vent-main-count').textContent(), '3대 / 2대');
    assert.deepEqual([await page.getByTestId('vent-B1-count').textContent(), await page.getByTestId('vent-B2-count').textContent()], ['B1: 3대 / 4대', 'B2: 6대 / 8대']);
    await page.getByTestId('fan-IF-B2-04').click();
    assert.equal(await page.getByTestId('vent-B2-count').textContent(), 'B2: 7대 / 8대');
    assert.equal(await page.getByTestId('psychrometric-button').count(), 0);
    await page.close();
    page = await openPage(browser, backend, { pageId: 'views', mode: 'monitoring', theme: 'dark', beforeGo: (p) => p.addInitScript(() => localStorage.setItem('scada_psychrometric_enabled', 'true')) });
    await showPage(page, 'p_VentilationPIDFull');
    await page.getByTestId('psychrometric-button').click();
    await until(() => /#\/monitor\/psychrometric\?ahu_id=AHU_B1(&|$)/.test(page.url()), 'the psychrometric screen');
    await page.close();
  });

  it('a map shortcut only asks and stays on the page', async () => {
    const page = await openPage(browser, backend, { pageId: 'views', mode: 'monitoring', theme: 'dark' });
    await showPage(page, 'p_ComprehensiveMapFull');
    const url = page.url();
    const asked = [];
    const answered = [];
    page.on('dialog', async (d) => {
      asked.push(d.message());
      await d.accept();
      answered.push(d.message());
    });
    await page.getByTestId('map-node-8').click();
    await page.getByTestId('map-card').waitFor();
    await page.getByTestId('map-shortcut-watertank').click();
    await page.getByTestId('map-alarm-shortcut').click();
    await until(() => answered.length === 2, 'two questions answered');
    assert.deepEqual(asked, ["[템플릿 시뮬레이션]\n'/controls/watertank'(으)로 이동하시겠습니까?", "[템플릿 시뮬레이션]\n'/controls/alarm-monitor'(으)로 이동하시겠습니까?"]);
    // The click that asked has run to its end once the page takes the next script.
    assert.equal(await page.evaluate(() => location.href), url);
    assert.equal(page.url(), url);
    await page.locator('[data-testid="active-page"][data-rendered-page="p_ComprehensiveMapFull"]').waitFor();
    await page.close();
  });

  it("leaving a panel's page stops its timers: the clock advanced, nothing changes, no errors", async () => {
    const page = await openPage(browser, backend, {
      pageId: 'views',
      mode: 'monitoring',
      theme: 'light',
      beforeGo: async (p) => {
        await p.clock.install();
        // Every interval alive, by its period.
        await p.addInitScript(() => {
          const alive = new Map();
          const set = window.setInterval.bind(window);
          const clear = window.clearInterval.bind(window);
          window.setInterval = (fn, ms, ...rest) => {
            const id = set(fn, ms, ...rest);
            alive.set(id, ms);
            return id;
          };
          window.clearInterval = (id) => {
            alive.delete(id);
            clear(id);
          };
          window.__intervals = () => [...alive.values()];
        });
      },
    });
    const errors = errorsOf(page);
    const count = (periods) => page.evaluate((p) => window.__intervals().filter((ms) => p.includes(ms)).length, periods);
    const before = await count([1000, 2000, 2500, 3000, 5000]);
    await showPage(page, 'p_DrainagePIDFull');
    // The panel is a chunk of its own: it may mount a moment after the page shows.
    await page.locator('[data-pid-panel="DrainagePIDFull"]').waitFor();
    await page.clock.runFor(2600);
    await until(async () => (await count([2500])) >= 1, 'the pit simulation runs');
    await showPage(page, 'p_HeatingPIDFull');
    await page.clock.runFor(2100);
    assert.equal(await count([2500]), 0, 'the pit simulation stopped');
    await showPage(page, 'other');
    await page.clock.runFor(20000);
    assert.equal(await count([1000, 2000, 2500, 3000, 5000]), before);
    assert.equal(await page.locator('[data-pid-panel]').count(), 0);
    assert.deepEqual(errors, []);
    await page.close();
  });
});
