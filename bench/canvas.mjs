// The page canvas with 2,000 components (placeholders for now: a rectangle and a text each) in
// headless Chromium, beside a bare konva stage with the same shapes, in the same run: one edit
// (one component's x changed through the props, as the project store hands a new list) until
// drawn; the cost of one pointer move while dragging one of 50 selected components (the others
// follow); one "tags-updated" that changes every bound value, while monitoring, until drawn.
// Changes are committed synchronously and then the layers' draws awaited, so a figure is the work
// (render, commit, draw), never the wait for the next frame.
import { execFileSync } from 'node:child_process';
import { createReadStream, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { median, openBenchPage } from './browserBench.mjs';
import { target } from './targets.mjs';

const kCount = 2000;
const kRounds = Number(process.env.TAVRIX_BENCH_ROUNDS ?? 5);
const kRepeats = 7;
const kMoves = 40;

// Bare imports of the page resolve from ui/, where the packages are.

// The render worker's engine, built by the build's own script and served where the page finds it.
const engineDir = mkdtempSync(path.join(tmpdir(), 'tavrix-bench-engine-'));
execFileSync('bash', [path.resolve(import.meta.dirname, '../ui/engine/build.sh'), engineDir]);
const serveEngine = (url, res) => {
  const match = /^\/engine\/(scadaEngine\.(?:js|wasm))$/.exec(url.pathname);
  if (!match) return false;
  res.writeHead(200, { 'Content-Type': match[1].endsWith('.js') ? 'text/javascript' : 'application/wasm' });
  createReadStream(path.join(engineDir, match[1])).pipe(res);
  return true;
};

const { context, origin, close } = await openBenchPage('canvas', { viewport: { width: 1600, height: 900 }, screen: { width: 1920, height: 1210 } }, serveEngine);

// In the page: every layer's draw time, and waiting until no layer has a draw pending.
function instrument() {
  window.__draws = [];
  window.__watchLayers = () => {
    for (const stage of window.__Konva.stages) {
      for (const layer of stage.getLayers()) {
        if (layer.__watched) continue;
        layer.__watched = true;
        let start = 0;
        layer.on('beforeDraw', () => (start = performance.now()));
        layer.on('draw', () => window.__draws.push({ start, end: performance.now() }));
      }
    }
  };
  window.__settle = async () => {
    const pending = () => window.__Konva.stages.some((s) => s.getLayers().some((l) => l._waitingForDraw));
    while (pending()) await new Promise((r) => requestAnimationFrame(() => setTimeout(r)));
  };
  window.__drawnSince = (t) => window.__draws.filter((d) => d.start >= t).reduce((sum, d) => sum + (d.end - d.start), 0);
  // A pointer move's own work: its events' task, then the draws it asked for.
  window.__moves = [];
  window.addEventListener(
    'pointermove',
    () => {
      const entry = { start: performance.now(), end: 0 };
      window.__moves.push(entry);
      const channel = new MessageChannel();
      channel.port1.onmessage = () => (entry.end = performance.now());
      channel.port2.postMessage(0);
    },
    { capture: true },
  );
}


async function open(side, mode) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error(`${side} page error: ${e.message}`));
  page.on('console', (m) => m.type() === 'error' && console.error(`${side} console: ${m.text()}`));
  await page.addInitScript(instrument);
  await page.goto(`${origin}/page.html?side=${side}&mode=${mode}&count=${kCount}`);
  await page.waitForFunction(() => window.__bench && window.__Konva?.stages.length > 0 && window.__Konva.stages[0].find('Group').length >= 2000, null, { timeout: 60000 });
  await page.evaluate(() => (window.__watchLayers(), window.__settle()));
  return page;
}

// Work of one change: its synchronous commit plus the draws it caused.
async function timed(page, action) {
  const samples = [];
  for (let i = 0; i < kRepeats; i++) {
    samples.push(
      await page.evaluate(async ([action, i]) => {
        const t0 = performance.now();
        if (action === 'edit') window.__bench.edit(200 + (i % 2) * 40);
        else window.__bench.tags();
        const t1 = performance.now();
        await window.__settle();
        return t1 - t0 + window.__drawnSince(t1);
      }, [action, i]),
    );
  }
  return median(samples);
}

async function screenBox(page, id) {
  return page.evaluate((id) => {
    const stage = window.__Konva.stages[0];
    const node = stage.findOne(`#${id}`);
    const r = node.getClientRect({ skipShadow: true });
    const c = stage.container().getBoundingClientRect();
    return { x: c.x + r.x, y: c.y + r.y, width: r.width, height: r.height };
  }, id);
}

async function drag(page, side) {
  const first = await screenBox(page, 'c0');
  const spacing = (await screenBox(page, 'c49')).x - first.x;
  if (side === 'canvas') {
    // A band around the first row selects its 50 components.
    const last = await screenBox(page, 'c49');
    await page.mouse.move(first.x - 4, first.y - 4);
    await page.mouse.down();
    await page.mouse.move(last.x + last.width + 4, last.y + last.height + 3, { steps: 4 });
    await page.mouse.up();
    const held = await page.evaluate(() => window.__Konva.stages[0].findOne('Transformer').nodes().length);
    if (held !== 50) throw new Error(`the band selected ${held}, not 50`);
  }
  const from = { x: first.x + first.width / 2, y: first.y + first.height / 2 };
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  const costs = [];
  for (let i = 1; i <= kMoves; i++) {
    // Each step passes a grid line, so that every move redraws on both sides.
    await page.mouse.move(from.x, from.y + i * 12);
    const cost = await page.evaluate(async () => {
      const move = window.__moves.at(-1);
      await window.__settle();
      while (move.end === 0) await new Promise((r) => setTimeout(r));
      // A draw that ran before the move's task ended is counted once.
      const before = window.__draws.filter((d) => d.start >= move.start && d.end <= move.end).reduce((s, d) => s + d.end - d.start, 0);
      return move.end - move.start - before + window.__drawnSince(move.start);
    });
    // The first moves start the drag.
    if (i > 3) costs.push(cost);
  }
  const moved = await screenBox(page, 'c49');
  const lead = await screenBox(page, 'c0');
  await page.mouse.up();
  await page.evaluate(() => window.__settle());
  // Dropped, the row keeps its spacing where it was drawn last.
  const [dropLead, dropLast] = [await screenBox(page, 'c0'), await screenBox(page, 'c49')];
  if (Math.abs(dropLast.x - dropLead.x - spacing) > 2 || Math.abs(dropLast.y - moved.y) > 2)
    throw new Error(`${side}: the row was not dropped as dragged ${JSON.stringify({ dropLead, dropLast, moved })}`);
  return { cost: median(costs), followed: moved, lead };
}

// The render worker's sides: the page with bound value boxes, the worker ready or off, and a bare
// OffscreenCanvas worker drawing the same boxes.
async function openWorkerSide(side) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error(`${side} page error: ${e.message}`));
  page.on('console', (m) => m.type() === 'error' && console.error(`${side} console: ${m.text()}`));
  await page.addInitScript(instrument);
  await page.goto(`${origin}/page.html?side=${side}&mode=view&count=${kCount}`);
  if (side === 'offscreen') {
    await page.waitForFunction(() => window.__offscreen === true && window.__bench);
  } else {
    await page.waitForFunction(() => window.__bench && window.__Konva?.stages.length > 0 && window.__Konva.stages[0].find('Group').length >= 2000, null, { timeout: 60000 });
    if (side === 'worker') {
      const worker = await waitForWorker(page, 'renderWorker');
      await waitFor(() => worker.evaluate(() => self.renderScene?.inputs.length === 2000), 'the worker ready with 2,000 records');
      // Ready: the main scene keeps only the boxes' hit areas.
      await page.waitForFunction(() => window.__Konva.stages[0].find('.value-text').length === 0 && window.__Konva.stages[0].find('.worker-hit-area').length === 2000);
    }
    await page.evaluate(() => (window.__watchLayers(), window.__settle()));
  }
  return page;
}

async function waitFor(check, what) {
  const end = Date.now() + 60000;
  while (!(await check())) {
    if (Date.now() > end) throw new Error(`timed out: ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function waitForWorker(page, name) {
  let found;
  await waitFor(() => (found = page.workers().find((w) => w.url().includes(name))), `the ${name} worker`);
  return found;
}

// The median of the worker's frame work over the frames since the reset, values changing.
async function workerFrames(page, name) {
  const worker = await waitForWorker(page, name);
  await worker.evaluate(() => self.renderFrameTimes.splice(0));
  for (let i = 0; i < 60; i++) {
    await page.evaluate(() => window.__bench.tags());
    await worker.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  }
  return worker.evaluate(() => [...self.renderFrameTimes].sort((a, b) => a - b)[Math.floor(self.renderFrameTimes.length / 2)]);
}

try {
  const workerResults = { worker: [], workeroff: [], frame: [], bareFrame: [] };
  for (let r = 0; r < kRounds; r++) {
    let page = await openWorkerSide('worker');
    workerResults.worker.push(await timed(page, 'tags'));
    workerResults.frame.push(await workerFrames(page, 'renderWorker'));
    await page.close();
    page = await openWorkerSide('workeroff');
    workerResults.workeroff.push(await timed(page, 'tags'));
    await page.close();
    page = await openWorkerSide('offscreen');
    workerResults.bareFrame.push(await workerFrames(page, 'offscreenWorker'));
    await page.close();
  }
  const w = (field) => median(workerResults[field]);
  console.log(`render worker, ${kCount} bound value boxes in monitoring (median of ${kRounds} rounds):`);
  target(`  main thread per "tags-updated", worker ready: ${w('worker').toFixed(2)} ms vs worker off ${w('workeroff').toFixed(2)} ms = ${(w('worker') / w('workeroff')).toFixed(2)}x`, w('worker') / w('workeroff'), 0.5);
  target(`  worker frame: ${w('frame').toFixed(2)} ms vs bare OffscreenCanvas ${w('bareFrame').toFixed(2)} ms = ${(w('frame') / w('bareFrame')).toFixed(2)}x`, w('frame') / w('bareFrame'), 1.5);

  const results = { canvas: { edit: [], tags: [], move: [] }, bare: { edit: [], tags: [], move: [] } };
  for (let r = 0; r < kRounds; r++) {
    for (const side of ['canvas', 'bare']) {
      let page = await open(side, 'edit');
      const rowEnd = (await screenBox(page, 'c49')).y;
      results[side].edit.push(await timed(page, 'edit'));
      const d = await drag(page, side);
      if (d.followed.y - rowEnd < 50) throw new Error(`${side}: the selected row did not follow the drag ${JSON.stringify(d)} ${rowEnd}`);
      results[side].move.push(d.cost);
      await page.close();
      page = await open(side, 'view');
      results[side].tags.push(await timed(page, 'tags'));
      await page.close();
    }
  }
  const m = (side, field) => median(results[side][field]);
  const line = (label, field) => {
    const ratio = m('canvas', field) / m('bare', field);
    target(`  ${label}: ${m('canvas', field).toFixed(2)} ms vs bare konva ${m('bare', field).toFixed(2)} ms = ${ratio.toFixed(2)}x`, ratio, 2);
  };
  console.log(`page canvas, ${kCount} placeholder components (median of ${kRounds} rounds, each the median of ${kRepeats} changes or ${kMoves - 3} moves):`);
  line('one edit until drawn', 'edit');
  line('drag of 1 of 50 selected, per pointer move', 'move');
  line('one "tags-updated" changing every value, until drawn', 'tags');
} finally {
  await close();
  rmSync(engineDir, { recursive: true, force: true });
}
