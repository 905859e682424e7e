// The trend screen in Chromium against the real application, in Seoul time: history seeded in
// the historian's monthly table at known local times is read past the route's row limit, drawn
// to its newest sample with the over-range value marked, and written to the chart's CSV.
process.env.TZ = 'Asia/Seoul';

import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { sql, startBackend } from './backend.mjs';
import { launchChromium, loggedInPage } from './chromium.mjs';
import { animationFrames, pauseClock, until } from './pageSeed.mjs';
import { kArtefacts } from './suite.mjs';
import { recordTakenTags } from './takenTags.mjs';

const kNow = new Date('2026-03-10T14:00:30+09:00');
const kTable = 'tag_history_2026_03';

const kTags = [
  { id: 'T1', name: '급기 온도', type: 'AI', address: 'AI:virtual', value: '0', unit: '℃', range_min: '0', range_max: '100' },
  { id: 'T2', name: 'Return, "B"', type: 'AI', address: 'AI:virtual', value: '0', unit: 'kW' },
  { id: 'P1', name: '펌프 상태', type: 'DI', address: 'DI:virtual', value: '0' },
];

let backend;
let browser;

before(async () => {
  mkdirSync(kArtefacts, { recursive: true });
  backend = await startBackend({ tags: kTags });
  sql(backend.dbPath, `CREATE TABLE IF NOT EXISTS ${kTable} (time DATETIME NOT NULL, tag_id VARCHAR NOT NULL, value FLOAT, quality INTEGER DEFAULT 192, PRIMARY KEY (time, tag_id));`);
  // T1 every second from 13:00:00 to 14:00:00 (3601 samples, past the "1h" limit of 1000 per
  // tag), T2 every 10 s; one over-range T1 value at 13:59:30 and the newest T1 sample 77.7.
  sql(
    backend.dbPath,
    `WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < 3600)
     INSERT INTO ${kTable} (time, tag_id, value, quality)
     SELECT strftime('%Y-%m-%d %H:%M:%S', '2026-03-10 13:00:00', '+' || n || ' seconds'), 'T1', 40 + (n % 7), 192 FROM s
     UNION ALL
     SELECT strftime('%Y-%m-%d %H:%M:%S', '2026-03-10 13:00:00', '+' || n || ' seconds'), 'T2', 20 + n / 100.0, 192 FROM s WHERE n % 10 = 0;
     UPDATE ${kTable} SET value = 250 WHERE tag_id = 'T1' AND time = '2026-03-10 13:59:30';
     UPDATE ${kTable} SET value = 77.7 WHERE tag_id = 'T1' AND time = '2026-03-10 14:00:00';`,
  );
  writeFileSync(path.join(backend.home, 'history.shs'), JSON.stringify([{ id: 'm1', name: '공조 모델', tags: ['AI:T1', 'T2'], interval: '1초', unit: '' }]));
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await backend?.stop();
});

async function openTrend() {
  const page = await loggedInPage(browser.context, { token: backend.token });
  await page.clock.setFixedTime(kNow);
  await recordTakenTags(page);
  await page.goto(`${backend.baseUrl}index.html#/monitor/trend`);
  await page.getByTestId('trend-screen').waitFor();
  // The pens take their names from the polled tags.
  await page.waitForFunction(() => window.__testTaken.some((tags) => tags.AI?.T1));
  return page;
}

// The time axis' labels as drawn, left to right.
async function xLabels(page) {
  return page.locator('.recharts-xAxis-tick-labels .recharts-cartesian-axis-tick-value').allTextContents();
}

// The pointer leaves the plot so no tooltip covers it, and the lines' animation has ended: the
// curves and their reveal are the same two frames apart.
async function settle(page) {
  await page.mouse.move(5, 790);
  const shapes = () => page.evaluate(() => [...document.querySelectorAll('[data-testid="trend-plot"] svg path, [data-testid="trend-plot"] clipPath rect')].map((n) => n.getAttribute('d') ?? n.getAttribute('width')).join('|'));
  let before = await shapes();
  await until(async () => {
    await animationFrames(page);
    const now = await shapes();
    const still = now === before;
    before = now;
    return still;
  }, 'the lines at rest');
}

describe('trend screen', () => {
  let page;

  it('shows the sample demo without pens, marked as a sample, and leaves it', async () => {
    const demo = await openTrend();
    await demo.getByTestId('trend-show-demo').click();
    const banner = demo.getByTestId('trend-demo');
    await banner.getByTestId('sample-mark').waitFor();
    assert.match(await banner.textContent(), /샘플 데모 모드/);
    assert.deepEqual(await demo.getByTestId('trend-pen').evaluateAll((els) => els.map((e) => e.dataset.key)), ['demo_temp', 'demo_pres', 'demo_flow']);
    // "1h": 60 points a minute apart, ending now.
    assert.equal((await demo.getByTestId('trend-row-count').textContent()).trim(), '60건');
    assert.equal(await demo.evaluate(() => localStorage.getItem('trend_pens') ?? '[]'), '[]');
    await demo.getByTestId('trend-demo-exit').click();
    await demo.getByTestId('trend-empty').waitFor();
    await demo.close();
  });

  it('adds a model\'s tags as pens and draws the range to its newest sample', async () => {
    page = await openTrend();
    await page.getByTestId('trend-add-chart').click();
    await page.getByTestId('trend-model-card').filter({ hasText: '공조 모델' }).click();
    await page.getByTestId('trend-picker-add').click();
    const pens = page.getByTestId('trend-pen');
    await until(async () => (await pens.count()) === 2, 'two pens');
    assert.deepEqual(await pens.evaluateAll((els) => els.map((e) => e.dataset.key)), ['T1', 'T2']);
    // 13:00:30 .. 14:00:00: every second of the hour's window, though one answer holds 2000 samples.
    await until(async () => (await page.getByTestId('trend-row-count').textContent())?.trim() === '3,571건', 'the whole range');
    const slider = page.getByTestId('trend-slider');
    assert.equal(await slider.getAttribute('data-to'), '3570');
    assert.equal(await slider.getAttribute('data-from'), '3471');
    assert.match(await slider.textContent(), /14:00/);
    const t1 = pens.filter({ hasText: 'T1' });
    assert.match(await t1.getByTestId('trend-pen-current').textContent(), /^77\.7 ℃/);
    // 250 is out of 0..100: marked at the plot's edge, not in MAX.
    const stats = await t1.getByTestId('trend-pen-stats').textContent();
    assert.match(stats, /MAX 77\.7/);
    assert.ok((await page.getByTestId('trend-outlier').count()) >= 1, 'the over-range value is marked');
    assert.ok(await page.getByTestId('trend-live').isVisible());
    await settle(page);
    // The slider shows its last 100 s: the axis labels fall on whole minutes, none twice.
    const labels = await xLabels(page);
    assert.ok(labels.length >= 2, `labels: ${labels}`);
    assert.equal(new Set(labels).size, labels.length, `labels: ${labels}`);
    assert.deepEqual(labels, ['13:59', '14:00']);
    await page.screenshot({ path: path.join(kArtefacts, 'trend-view-1.png') });
  });

  it('writes every fetched row with its stored time to the CSV', async () => {
    const download = page.waitForEvent('download');
    await page.getByTestId('trend-csv').click();
    const file = await download;
    assert.equal(file.suggestedFilename(), 'trend_20260310_1400.csv');
    const bytes = readFileSync(await file.path());
    assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
    const lines = bytes.toString('utf8').slice(1).split('\n');
    assert.equal(lines[0], '시간,급기 온도 (℃),"Return, ""B"" (kW)"');
    assert.equal(lines.length, 3572);
    assert.equal(lines[1], '2026-03-10 13:00:30,42,20.3');
    assert.equal(lines[2], '2026-03-10 13:00:31,43,');
    assert.ok(lines.includes('2026-03-10 13:59:30,250,55.7'), 'the outlier as recorded');
    assert.equal(lines.at(-1), '2026-03-10 14:00:00,77.7,56');
  });

  it('shows the pens in two and four groups; screenshots kept', async () => {
    await page.getByTestId('trend-view-2').click();
    await page.getByTestId('trend-group-1').waitFor();
    assert.equal(await page.getByTestId('trend-slider').count(), 0);
    // Added from the first group, both pens are there; T2 moves to the second.
    assert.equal(await page.getByTestId('trend-group-1').getByTestId('trend-group-empty').count(), 1);
    await page.getByTestId('trend-pen').filter({ hasText: 'T2' }).locator('select').selectOption('1');
    await page.getByTestId('trend-group-1').getByTestId('trend-plot').waitFor();
    await settle(page);
    await page.screenshot({ path: path.join(kArtefacts, 'trend-view-2.png') });
    await page.getByTestId('trend-view-4').click();
    await page.getByTestId('trend-group-3').waitFor();
    assert.equal(await page.getByTestId('trend-group-empty').count(), 2);
    assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem('trend_pens'))).map((p) => p.groupId), [0, 1]);
    await settle(page);
    await page.screenshot({ path: path.join(kArtefacts, 'trend-view-4.png') });
    assert.equal(await page.evaluate(() => localStorage.getItem('trend_viewMode')), '4');
    await page.getByTestId('trend-view-1').click();
  });

  it('refuses a custom range of 366 days on " 조회" and queries a preset', async () => {
    await page.getByTestId('trend-range-custom').click();
    await page.getByTestId('trend-custom-start').fill('2025-03-09T00:00');
    await page.getByTestId('trend-custom-end').fill('2026-03-10T00:00');
    await page.getByTestId('trend-custom-query').click();
    await page.getByText('사용자 지정 조회 기간은 최대 1년(365일)까지만 가능합니다.').waitFor();
    await page.keyboard.press('Escape');
    await page.getByTestId('trend-preset-today').click();
    assert.equal(await page.getByTestId('trend-custom-start').inputValue(), '2026-03-10T00:00');
    assert.equal(await page.getByTestId('trend-custom-end').inputValue(), '2026-03-10T23:59');
    await until(async () => (await page.getByTestId('trend-row-count').textContent())?.trim() === '3,601건', 'the day\'s rows');
    // The day's rows: no label twice.
    await settle(page);
    const labels = await xLabels(page);
    assert.ok(labels.length >= 2, `labels: ${labels}`);
    assert.equal(new Set(labels).size, labels.length, `labels: ${labels}`);
    for (const label of labels) assert.match(label, /^3\/10 \d\d:\d\d$/);
    await page.close();
  });

  it('names a pen kept from before the tag list was read after its tag, whatever type it was kept under', async () => {
    const named = await loggedInPage(browser.context, { token: backend.token });
    await named.addInitScript(() => {
      localStorage.setItem('trend_pens', JSON.stringify([{ id: 'p1', key: 'P1', name: 'P1', color: '#ef4444', unit: '', visible: true, tagType: 'AI', groupId: 0 }]));
    });
    await named.clock.setFixedTime(kNow);
    await named.goto(`${backend.baseUrl}index.html#/monitor/trend`);
    await named.getByTestId('trend-screen').waitFor();
    const pen = named.getByTestId('trend-pen');
    await until(async () => (await pen.locator('.tv-trend-pen-name').textContent()) === '펌프 상태', 'the pen under its tag name');
    await named.close();
  });
});

// Last: the page clock belongs to the whole browser context.
describe('trend refresh', () => {
  it('asks for history every 30 s while the chart is shown, not while the table or a hidden window is, and reads it again on return', async () => {
    const timed = await loggedInPage(browser.context, { token: backend.token });
    await timed.clock.install({ time: kNow });
    await timed.addInitScript(() => {
      localStorage.setItem('trend_pens', JSON.stringify([{ id: 'p1', key: 'T1', name: '급기 온도', color: '#ef4444', unit: '℃', visible: true, tagType: 'AI', groupId: 0 }]));
      localStorage.setItem('trend_timeRange', '1h');
      localStorage.setItem('trend_subTab', 'chart');
      window.__historyAsks = 0;
      const fetched = window.fetch;
      window.fetch = (input, init) => {
        if (String(input instanceof Request ? input.url : input).includes('/tag-history')) window.__historyAsks += 1;
        return fetched(input, init);
      };
    });
    const asks = () => timed.evaluate(() => window.__historyAsks);
    // The time of the last whole answer (a query may take several pages).
    const answeredAt = async () => ((await timed.getByTestId('trend-last-query').count()) ? await timed.getByTestId('trend-last-query').textContent() : null);
    const answeredAfter = (before, what) => until(async () => ((await answeredAt()) ?? before) !== before && (await answeredAt()), what);
    await timed.goto(`${backend.baseUrl}index.html#/monitor/trend`);
    await timed.getByTestId('trend-screen').waitFor();
    await timed.getByTestId('trend-last-query').waitFor();
    await pauseClock(timed);
    // Shown: asked again after 30 s (the timer's callback asks at once, inside runFor).
    let answered = await answeredAt();
    let n = await asks();
    await timed.clock.runFor(30_500);
    assert.ok((await asks()) > n, 'a refresh while the chart is shown');
    answered = await answeredAfter(answered, 'the refresh answered');

    // The table tab: nothing is asked, however long it shows.
    await timed.getByTestId('trend-tab-table').click();
    await timed.getByTestId('trend-tab-table').and(timed.locator('.active')).waitFor();
    n = await asks();
    await timed.clock.runFor(95_000);
    assert.equal(await asks(), n, 'no query while the table tab is shown');

    // Back on the chart: read at once.
    await timed.getByTestId('trend-tab-chart').click();
    await until(async () => (await asks()) > n, 'the chart read again on return');
    answered = await answeredAfter(answered, 'the return answered');

    // A hidden window asks for nothing either, and reads again when shown.
    const hide = (state) =>
      timed.evaluate((s) => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
        document.dispatchEvent(new Event('visibilitychange'));
      }, state);
    await hide('hidden');
    n = await asks();
    await timed.clock.runFor(95_000);
    assert.equal(await asks(), n, 'no query while the window is hidden');
    await hide('visible');
    await until(async () => (await asks()) > n, 'the chart read again when the window shows');
    await answeredAfter(answered, 'the read on showing answered');
    await timed.clock.resume();
    await timed.close();
  });
});
