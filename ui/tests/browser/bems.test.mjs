// The energy dashboard and the psychrometric chart in Chromium against the real application:
// figures from tags seeded with energy purposes, targets saved through the dialog and stored by
// the back end, a failed summary and the refresh and clock periods on the page clock; the chart's
// badges turning "Live" for tags changed through the API, the unit chosen in the address without
// a new history entry, simulation, and the unit dialog writing both stores.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { sql } from './backend.mjs';
import { loggedInPage } from './chromium.mjs';
import { controlTag, pauseClock, until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

const va = (id, value) => ({ id, name: id, type: 'VA', address: 'VA:virtual', value });
const kTags = [
  { ...va('E_HVAC', '900'), bems_category: 'cooling_heating' },
  { ...va('E_LIGHT', '450'), bems_category: 'lighting' },
  { ...va('E_MOTOR', '150'), bems_category: 'motive_power' },
  va('AHU_10F.OA_Temp', '31'),
  va('AHU_10F.OA_Hum', '65'),
  va('AHU_10F.RA_Temp', '25'),
  va('AHU_10F.RA_Hum', '50'),
  va('AHU_10F.SA_Temp', '16'),
  va('AHU_10F.SA_Hum', '90'),
  va('AHU_10F.OA_Damper', '40'),
  va('AHU_10F.Airflow', '9000'),
];

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: kTags }));
});

after(() => stopSuite(backend, browser));

async function open(route) {
  const page = await loggedInPage(browser.context, { token: backend.token });
  await page.addInitScript(() => {
    localStorage.setItem('scada_bems_enabled', 'true');
    localStorage.setItem('scada_psychrometric_enabled', 'true');
  });
  await page.goto(`${backend.baseUrl}index.html#${route}`);
  return page;
}

const text = (page, id) => page.getByTestId(id).textContent();

describe('energy dashboard', () => {
  it('shows the month from the seeded tags, saves targets and colours the bars; screenshot kept', async () => {
    const page = await open('/monitor/bems');
    await page.getByTestId('bems-dashboard').waitFor();
    await until(async () => (await text(page, 'bems-value-power')) === '1,500.0 kWh', 'the month total');
    assert.equal(await page.locator('.tv-bems-header h2').getByTestId('sample-mark').count(), 0);
    assert.equal(await text(page, 'bems-value-cost'), '₩180,000');
    assert.equal(await text(page, 'bems-value-co2'), '699.45');
    assert.equal(await text(page, 'bems-sub-co2'), 'TOE 환산: 345.00 TOE');
    // No target yet: no share and an empty bar; the emission card shows no trend at all.
    assert.equal((await text(page, 'bems-trend-power')).trim(), 'N/A');
    assert.equal(await page.getByTestId('bems-bar-power').evaluate((e) => e.style.width), '0%');
    assert.equal(await page.getByTestId('bems-trend-co2').count(), 0);
    assert.deepEqual(await page.getByTestId('bems-legend').locator('li').allTextContents(), [
      ' 냉난방 (60.0%)',
      ' 전열기기 (0.0%)',
      ' 조명 (30.0%)',
      ' 동력 (10.0%)',
      ' 기타 (0.0%)',
    ]);
    const insight = page.getByTestId('bems-insight');
    assert.match(await insight.textContent(), /^ AI 에너지 절감 인사이트 /);
    assert.equal(await insight.getByTestId('sample-mark').count(), 1);
    // No history rows: the back end's stand-in monthly shares are marked as samples.
    assert.equal(await page.getByTestId('bems-yoy').getByTestId('sample-mark').count(), 1);
    assert.equal(await page.getByTestId('bems-series-current').getAttribute('points').then((p) => p.split(' ')[0].split(',')[0]), '0');

    await page.getByTestId('bems-open-targets').click();
    const dialog = page.getByTestId('bems-target-dialog');
    assert.equal(await dialog.getByTestId('bems-target-power').inputValue(), '0');
    await dialog.getByTestId('bems-target-power').fill('1250');
    await dialog.getByTestId('bems-target-cost').fill('200000');
    await dialog.getByTestId('bems-target-save').click();
    await dialog.waitFor({ state: 'detached' });
    await until(async () => (await text(page, 'bems-sub-power')) === '목표: 1250 kWh', 'the saved target shown');
    const stored = sql(backend.dbPath, "SELECT key || '=' || value FROM configs WHERE key LIKE 'bems_target_%' ORDER BY key;").trim().split('\n');
    assert.deepEqual(stored, ['bems_target_cost=200000', 'bems_target_power=1250']);

    // 120 %: full red and rising; 90 %: amber.
    assert.equal((await text(page, 'bems-trend-power')).trim(), '120.0%');
    assert.equal(await page.getByTestId('bems-trend-power').getAttribute('data-rising'), 'true');
    const bar = (id) => page.getByTestId(id).evaluate((e) => [e.style.width, getComputedStyle(e).backgroundColor]);
    assert.deepEqual(await bar('bems-bar-power'), ['100%', 'rgb(239, 68, 68)']);
    assert.equal((await text(page, 'bems-trend-cost')).trim(), '90.0%');
    assert.deepEqual(await bar('bems-bar-cost'), ['90%', 'rgb(245, 158, 11)']);
    await page.screenshot({ path: path.join(kArtefacts, 'bems-dashboard.png') });
    await page.close();
  });

  it('a failed summary ends the loading with the defaults, marked as not measured', async () => {
    const page = await loggedInPage(browser.context, { token: backend.token });
    await page.route('**/api/bems/dashboard', (route) => route.fulfill({ status: 500, contentType: 'application/json', body: '{"status":"error"}' }));
    await page.addInitScript(() => localStorage.setItem('scada_bems_enabled', 'true'));
    await page.goto(`${backend.baseUrl}index.html#/monitor/bems`);
    await page.getByTestId('bems-dashboard').waitFor();
    assert.equal(await text(page, 'bems-value-power'), '0.0 kWh');
    assert.equal(await text(page, 'bems-value-co2'), '0.00');
    assert.equal((await text(page, 'bems-trend-power')).trim(), 'N/A');
    assert.equal(await page.locator('.tv-bems-header h2').getByTestId('sample-mark').count(), 1);
    assert.equal(await page.getByTestId('bems-sector-empty').count(), 1);
    await page.close();
  });
});

describe('psychrometric chart', () => {
  it('turns badges "Live" for tags set through the back end and keeps the unit in the address; screenshot kept', async () => {
    await controlTag(backend, 'VA', 'AHU_10F.OA_Temp', 33);
    await controlTag(backend, 'VA', 'AHU_10F.OA_Hum', 70);
    const page = await open('/monitor/psychrometric');
    await page.getByTestId('psychrometric-screen').waitFor();
    assert.equal(await page.getByTestId('psychrometric-screen').getAttribute('data-ahu'), 'AHU_10F');
    const badge = (name) => text(page, `psy-badge-${name}`);
    await until(async () => (await badge('oa')) === 'Live' && (await badge('sa')) === 'Live', 'live badges');
    assert.equal(await badge('ra'), 'Live');
    assert.equal(await badge('ma'), 'Sim/Calc');
    await until(async () => (await page.getByTestId('psy-state-oa').locator('.tv-psy-state-value').textContent()) === '33.0°C / 70%', 'the value set through the back end');
    assert.equal(await text(page, 'psy-airflow'), '공조 풍량 (Airflow):9,000 CMH');
    assert.equal(await page.getByTestId('psy-mode').getAttribute('data-mode'), 'coolingDehumidification');
    assert.equal(await page.getByTestId('psy-energy').getByTestId('sample-mark').count(), 0);

    await page.getByTestId('psy-chart').hover({ position: { x: 470, y: 390 } });
    await page.getByText('📊 실시간 공기진단').waitFor();
    await page.screenshot({ path: path.join(kArtefacts, 'psychrometric-chart.png') });

    // Another unit without tags: every badge "Sim", the summer preset, the address replaced.
    const before = await page.evaluate(() => history.length);
    await page.getByTestId('psy-unit').selectOption('AHU_1F');
    await until(async () => page.url().includes('ahu_id=AHU_1F'), 'the unit in the address');
    assert.equal(await page.evaluate(() => history.length), before);
    await until(async () => (await badge('oa')) === 'Sim', 'simulated badges');
    assert.equal(await page.getByTestId('psy-state-oa').locator('.tv-psy-state-value').textContent(), '32.5°C / 70%');
    assert.equal(await page.getByTestId('psy-energy').getByTestId('sample-mark').count(), 1);

    // Simulation: the spring preset heats sensibly.
    await page.getByTestId('psy-simulation').click();
    await page.getByTestId('psy-season').selectOption('spring');
    assert.equal(await page.getByTestId('psy-mode').getAttribute('data-mode'), 'sensibleHeating');
    assert.equal(await text(page, 'psy-load'), '🔥 실시간 가열 코일부하4.72 kW');
    await page.getByTestId('theme-button').click();
    await page.screenshot({ path: path.join(kArtefacts, 'psychrometric-simulation-dark.png') });

    // A unit added in the dialog is kept in the local store and chosen.
    await page.getByTestId('psy-open-config').click();
    const dialog = page.getByTestId('psy-config-dialog');
    // The selectors offer the back end's tags.
    await until(async () => (await dialog.getByTestId('psy-cfg-tag-oaTemp').locator('option').allTextContents()).includes('E_HVAC'), 'the tag list');
    await dialog.getByTestId('psy-cfg-delete-AHU_B1').click();
    await page.getByText('AHU_B1 설비를 삭제하시겠습니까?').waitFor();
    await page.getByRole('button', { name: '확인' }).click();
    await dialog.getByTestId('psy-cfg-unit-AHU_B1').waitFor({ state: 'detached' });
    await dialog.getByTestId('psy-cfg-new-id').fill('ahu_10f');
    await dialog.getByTestId('psy-cfg-add').click();
    assert.equal(await text(page, 'psy-cfg-error'), '이미 존재하는 설비 ID입니다.');
    await dialog.getByTestId('psy-cfg-new-id').fill('ahu_roof');
    await dialog.getByTestId('psy-cfg-new-name').fill('옥상 공조기');
    await dialog.getByTestId('psy-cfg-add').click();
    assert.equal(await dialog.getByTestId('psy-cfg-tag-maTemp').inputValue(), 'AHU_ROOF.MA_Temp');
    const posted = page.waitForRequest((r) => r.method() === 'POST' && r.url().endsWith('/api/configs'));
    await dialog.getByTestId('psy-cfg-save').click();
    await dialog.waitFor({ state: 'detached' });
    assert.equal(JSON.parse((await posted).postData()).psychrometricConfig.AHU_ROOF.maHum, 'AHU_ROOF.MA_Hum');
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('tavrix_psychrometric_chart_config')));
    assert.equal(stored.AHU_ROOF.name, '옥상 공조기');
    assert.equal(Object.keys(stored).length, 11);
    assert.equal(stored.AHU_B1, undefined);
    assert.equal(await page.getByTestId('psychrometric-screen').getAttribute('data-ahu'), 'AHU_1F');
    await page.close();
  });
});

// Last: the page clock belongs to the whole browser context.
describe('energy dashboard timers', () => {
  it('asks again every 10 s and renews the clock every minute, on the page clock', async () => {
    const page = await loggedInPage(browser.context, { token: backend.token });
    await page.clock.install({ time: new Date('2026-03-02T09:00:00') });
    await page.addInitScript(() => {
      localStorage.setItem('scada_bems_enabled', 'true');
      // The page time of each ask: the steps below are counted from the first.
      window.__askedAt = [];
      const fetched = window.fetch;
      window.fetch = (input, init) => {
        if (String(input instanceof Request ? input.url : input).endsWith('/api/bems/dashboard')) window.__askedAt.push(Date.now());
        return fetched(input, init);
      };
    });
    let asked = 0;
    page.on('request', (r) => r.url().endsWith('/api/bems/dashboard') && asked++);
    await page.goto(`${backend.baseUrl}index.html#/monitor/bems`);
    await page.getByTestId('bems-dashboard').waitFor();
    await until(() => asked === 1, 'the first request');
    const pausedAt = await pauseClock(page);
    const firstAt = await page.evaluate(() => window.__askedAt[0]);
    const clock = await text(page, 'bems-clock');
    await page.clock.runFor(firstAt + 9_500 - pausedAt);
    assert.equal(asked, 1);
    await page.clock.runFor(1_000);
    await until(() => asked === 2, 'the second request');
    await page.clock.runFor(40_000);
    await until(() => asked === 6, 'a request every 10 s');
    assert.equal(await text(page, 'bems-clock'), clock);
    await page.clock.runFor(10_000);
    await until(async () => (await text(page, 'bems-clock')) !== clock, 'the clock renewed after a minute');
    await page.clock.resume();
    await page.close();
  });
});
