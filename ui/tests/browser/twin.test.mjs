// The 3-D twin view in Chromium with WebGL on SwiftShader, polling the real back end: labels and
// fill colours from the tank tags (a missing one at 50.0 %), the status following the tags, the
// scene drawn, and not one request leaving the page's loopback origin (no fetched fonts).
import assert from 'node:assert/strict';
import { mkdirSync, rmSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { startBackend, staticServer } from './backend.mjs';
import { launchChromium, loggedInPage } from './chromium.mjs';
import { buildHarness } from './harness/build.mjs';
import { deadline } from './deadline.mjs';
import { controlTag, until } from './pageSeed.mjs';
import { kArtefacts } from './suite.mjs';

const va = (id, value) => ({ id, name: id, type: 'VA', address: 'VA:virtual', value });

let backend;
let served;
let browser;
let origin;
let out;
const requests = [];
const outside = [];

before(async () => {
  backend = await startBackend({ tags: [va('Tank1_Level', '90'), va('Pump_Run', '1')], allowControl: true });
  out = await buildHarness('twin', { pages: ['index', 'twin'] });
  served = await staticServer(out, backend.apiPort);
  origin = `http://127.0.0.1:${served.port}`;
  browser = await launchChromium({ webgl: true });
  // Every request of every page and worker, seen before it goes; any other host is refused.
  await browser.context.route('**/*', (route) => {
    const url = route.request().url();
    requests.push(url);
    if (url.startsWith(`${origin}/`) || url.startsWith('data:') || url.startsWith('blob:')) return route.continue();
    outside.push(url);
    return route.abort();
  });
  mkdirSync(kArtefacts, { recursive: true });
});

after(async () => {
  await browser?.close();
  served?.server.close();
  await backend?.stop();
  if (out) rmSync(out, { recursive: true, force: true });
});

const labels = (page) =>
  page.$$eval('[data-testid=twin-label]', (nodes) => nodes.map((n) => ({ tank: n.dataset.tank, text: n.textContent, colour: n.dataset.colour })));

// Pixels of the drawn scene in a colour family (bright emissive colours clip towards white or
// yellow, so families rather than exact values), read from the WebGL canvas.
const pixelsLike = (page, family) =>
  page.evaluate((test) => {
    const source = document.querySelector('[data-testid=twin-scene] canvas');
    const copy = document.createElement('canvas');
    copy.width = source.width;
    copy.height = source.height;
    const context = copy.getContext('2d');
    context.drawImage(source, 0, 0);
    const data = context.getImageData(0, 0, copy.width, copy.height).data;
    const like = { red: (r, g, b) => r > 180 && g < 90 && b > 20 && b < 180, amber: (r, g, b) => r > 200 && g > 110 && b < 90, cyan: (r, g, b) => r < 90 && g > 150 && b > 150 }[test];
    let count = 0;
    for (let i = 0; i < data.length; i += 4) if (like(data[i], data[i + 1], data[i + 2])) count += 1;
    return count;
  }, family);

// The view draws on the CPU every frame (SwiftShader): closed however its case ends, so a failed
// case leaves no view drawing beside the next one. Its frames are counted from the start.
async function twinPage(t, open = (context) => loggedInPage(context, { token: backend.token })) {
  const page = await open(browser.context);
  t.after(() => page.close());
  await page.addInitScript(() => {
    window.__frames = 0;
    const count = () => {
      window.__frames += 1;
      requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  });
  return page;
}

// The scene eases a tenth of the way a frame, so a slower machine takes longer but no more frames
// to show a new level: a drawn state is waited for over frames. It has failed once the view has
// drawn far more frames than the easing needs (some 25) without it; a view that draws no frame
// for a whole deadline has hung.
const kFramesToSettle = 300;
async function drawnOverFrames(page, check, what) {
  const frames = () => page.evaluate(() => window.__frames);
  const first = await frames();
  let last = first;
  let lastAt = Date.now();
  for (;;) {
    if (await check()) return;
    const now = await frames();
    if (now !== last) [last, lastAt] = [now, Date.now()];
    if (now - first > kFramesToSettle) throw new Error(`${what}: not drawn in ${now - first} frames`);
    if (Date.now() - lastAt > deadline()) throw new Error(`${what}: no frame drawn for ${deadline()} ms`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

describe('3-D twin', () => {
  it('shows the tanks from the polled tags, draws the scene and asks nothing outside its origin; screenshot kept', async (t) => {
    const page = await twinPage(t);
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    await page.goto(`${origin}/twin.html`);
    await until(async () => (await labels(page)).length === 2 && (await page.getByTestId('twin-status').getAttribute('data-active')) === 'true', 'the twin on live tags');
    assert.deepEqual(await labels(page), [
      { tank: 'TANK A', text: 'TANK A (90.0%)', colour: '#ff003c' },
      { tank: 'TANK B', text: 'TANK B (50.0%)', colour: '#00f3ff' },
    ]);
    const overlay = await page.getByTestId('twin-overlay').innerText();
    assert.match(overlay, /CYBER TWIN ENGINE/);
    assert.match(overlay, /Status: ONLINE/);
    assert.match(overlay, /Render: WebGL 2\.0/);
    // The fill has eased to red on the canvas (wireframe, so a scatter of pixels).
    await drawnOverFrames(page, async () => (await pixelsLike(page, 'red')) > 200, 'red fill pixels');
    assert.ok((await pixelsLike(page, 'cyan')) > 200, 'cyan tank B and shells drawn');
    await page.screenshot({ path: path.join(kArtefacts, 'twin.png') });

    // Tank A at 10 % turns amber; with every tag at 0 the view is on standby.
    await controlTag(backend, 'VA', 'Pump_Run', 0);
    await controlTag(backend, 'VA', 'Tank1_Level', 10);
    await until(async () => (await labels(page))[0].text === 'TANK A (10.0%)', 'tank A at 10 %');
    assert.equal((await labels(page))[0].colour, '#ffb000');
    assert.equal(await page.getByTestId('twin-status').getAttribute('data-active'), 'true');
    await drawnOverFrames(page, async () => (await pixelsLike(page, 'amber')) > 100, 'amber fill pixels').catch(async (e) => {
      await page.screenshot({ path: path.join(kArtefacts, 'twin-failed.png') });
      throw e;
    });
    await controlTag(backend, 'VA', 'Tank1_Level', 0);
    await until(async () => (await page.getByTestId('twin-status').getAttribute('data-active')) === 'false', 'standby with every tag at 0');
    assert.match(await page.getByTestId('twin-overlay').innerText(), /Status: STANDBY/);
    assert.deepEqual((await labels(page)).map((l) => l.text), ['TANK A (0.0%)', 'TANK B (50.0%)']);
    await page.screenshot({ path: path.join(kArtefacts, 'twin-standby.png') });

    assert.deepEqual(outside, [], 'requests outside the origin');
    assert.ok(requests.some((url) => url.includes('/api/tags')), 'the view polled the back end');
    assert.ok(requests.every((url) => url.startsWith(`${origin}/`) || url.startsWith('data:') || url.startsWith('blob:')), requests.join('\n'));
    assert.deepEqual(errors.filter((e) => !/favicon/.test(e)), []);
  });

  it('follows the stored theme, also when another window changes it', async (t) => {
    const page = await twinPage(t);
    await page.goto(`${origin}/twin.html`);
    await until(async () => (await page.evaluate(() => document.documentElement.dataset.theme)) === 'dark', 'the default theme');
    // Another window of the origin, as the main window whose settings change the theme (a second
    // view drawing on the CPU would only slow the first).
    const other = await twinPage(t, (context) => context.newPage());
    await other.goto(`${origin}/index.html`);
    await other.evaluate(() => localStorage.setItem('scada_theme', 'light'));
    await until(async () => (await page.evaluate(() => document.documentElement.dataset.theme)) === 'light', 'the theme from the other window');
  });
});
