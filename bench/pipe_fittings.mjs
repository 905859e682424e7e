// A monitoring page of 2,000 pipe fittings in headless Chromium: the plain pipe layer against the
// same fittings as listening shaded symbols, in the same run. Two figures per side: one new
// component list until drawn (the layer rebuilt, or the items re-rendered, then drawn), and one
// redraw of the layer holding the fittings. Changes are committed synchronously, then the layers'
// draws awaited, so a figure is the work, never the wait for the next frame.
import { median, openBenchPage } from './browserBench.mjs';
import { target } from './targets.mjs';

const kCount = 2000;
const kRounds = Number(process.env.TAVRIX_BENCH_ROUNDS ?? 5);
const kRepeats = 7;


const { context, origin, close } = await openBenchPage('pipe_fittings', { viewport: { width: 1600, height: 900 }, screen: { width: 1920, height: 1210 } });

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
}


// The layer that holds the fittings on each side, and how many of them it draws.
const kLayer = { fast: 'fast-pipe-layer', shaded: 'dynamic-layer' };
const kNode = { fast: '.fast-pipe', shaded: '.canvas-item' };

async function open(side) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error(`${side} page error: ${e.message}`));
  page.on('console', (m) => m.type() === 'error' && console.error(`${side} console: ${m.text()}`));
  await page.addInitScript(instrument);
  await page.goto(`${origin}/page.html?side=${side}&count=${kCount}`);
  await page.waitForFunction(([node]) => window.__bench && window.__Konva?.stages[0]?.find(node).length >= 2000, [kNode[side]], { timeout: 60000 });
  const other = await page.evaluate(([side]) => window.__Konva.stages[0].find(side === 'fast' ? '.canvas-item' : '.fast-pipe').length, [side]);
  if (other !== 0) throw new Error(`${side}: ${other} fittings drawn on the other side's layer`);
  await page.evaluate(() => (window.__watchLayers(), window.__settle()));
  return page;
}

async function rebuild(page) {
  const samples = [];
  for (let i = 0; i < kRepeats; i++) {
    samples.push(
      await page.evaluate(async (i) => {
        const t0 = performance.now();
        window.__bench.rebuild(1 + (i % 2));
        const t1 = performance.now();
        await window.__settle();
        return t1 - t0 + window.__drawnSince(t1);
      }, i),
    );
  }
  return median(samples);
}

async function redraw(page, side) {
  const samples = [];
  for (let i = 0; i < kRepeats; i++) {
    samples.push(
      await page.evaluate((name) => {
        const layer = window.__Konva.stages[0].findOne((n) => n.getClassName() === 'Layer' && n.name() === name);
        const t0 = performance.now();
        layer.draw();
        return performance.now() - t0;
      }, kLayer[side]),
    );
  }
  return median(samples);
}

try {
  const results = { fast: { rebuild: [], redraw: [] }, shaded: { rebuild: [], redraw: [] } };
  for (let r = 0; r < kRounds; r++) {
    for (const side of ['fast', 'shaded']) {
      const page = await open(side);
      results[side].rebuild.push(await rebuild(page));
      results[side].redraw.push(await redraw(page, side));
      await page.close();
    }
  }
  const m = (side, field) => median(results[side][field]);
  const line = (label, field) => {
    const ratio = m('fast', field) / m('shaded', field);
    target(`  ${label}: fast pipe layer ${m('fast', field).toFixed(2)} ms vs listening shaded symbols ${m('shaded', field).toFixed(2)} ms = ${ratio.toFixed(2)}x`, ratio, 0.5);
  };
  console.log(`monitoring page, ${kCount} pipe fittings (median of ${kRounds} rounds, each the median of ${kRepeats}):`);
  line('new component list, built and drawn', 'rebuild');
  line('one redraw of the fittings\' layer', 'redraw');
} finally {
  await close();
}
