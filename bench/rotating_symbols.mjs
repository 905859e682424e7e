// A monitoring page of 500 running animated pumps and fans in headless Chromium: the main-thread
// time of one animation tick (every rotor stepped, then the one batched redraw of their layer)
// beside one redraw of the same layer with nothing changed, in the same run. Every frame callback
// of the page is timed.
import { median, openBenchPage } from './browserBench.mjs';
import { target } from './targets.mjs';

const kCount = 500;
const kRounds = Number(process.env.TAVRIX_BENCH_ROUNDS ?? 3);
const kTicks = 25;
const kRepeats = 7;
const kLayer = 'dynamic-layer';


const { context, origin, close } = await openBenchPage('rotating_symbols', { viewport: { width: 1920, height: 1700 }, screen: { width: 1920, height: 1700 } });

function instrument() {
  window.__frameMs = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    request((time) => {
      const start = performance.now();
      try {
        callback(time);
      } finally {
        window.__frameMs += performance.now() - start;
      }
    });
}


// Main-thread frame time over kTicks ticks, divided by them; a tick is one run of the shared
// scheduler, counted by a callback of our own riding on it.
async function perTick(page) {
  return page.evaluate(async (ticks) => {
    const slow = window.__SCADA_SLOW_FRAMES;
    let runs = 0;
    await new Promise((resolve) => {
      const count = () => {
        runs += 1;
        if (runs === 1) window.__frameMs = 0;
        if (runs > ticks) resolve();
        else slow.request(count);
      };
      slow.request(count);
    });
    // The last tick's redraw comes on the next frame.
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r)));
    return window.__frameMs / ticks;
  }, kTicks);
}

async function redraw(page) {
  const samples = [];
  for (let i = 0; i < kRepeats; i++) {
    samples.push(
      await page.evaluate((name) => {
        const layer = window.__Konva.stages[0].findOne((n) => n.getClassName() === 'Layer' && n.name() === name);
        const t0 = performance.now();
        layer.draw();
        return performance.now() - t0;
      }, kLayer),
    );
  }
  return median(samples);
}

try {
  const ticks = [];
  const redraws = [];
  for (let r = 0; r < kRounds; r++) {
    const page = await context.newPage();
    page.on('pageerror', (e) => console.error(`page error: ${e.message}`));
    await page.addInitScript(instrument);
    await page.goto(`${origin}/page.html?count=${kCount}`);
    await page.waitForFunction((n) => window.__bench && window.__Konva?.stages[0]?.find('.canvas-item').length >= n, kCount, { timeout: 60000 });
    const moving = await page.evaluate(() => window.__SCADA_SLOW_FRAMES.pending.size);
    if (moving < kCount) throw new Error(`only ${moving} of ${kCount} symbols wait for the tick`);
    ticks.push(await perTick(page));
    redraws.push(await redraw(page));
    await page.close();
  }
  const tick = median(ticks);
  const still = median(redraws);
  console.log(`monitoring page, ${kCount} running animated symbols (median of ${kRounds} rounds):`);
  target(`  main-thread time per tick ${tick.toFixed(2)} ms vs one redraw of the layer, nothing changed, ${still.toFixed(2)} ms = ${(tick / still).toFixed(2)}x`, tick / still, 1.5);
} finally {
  await close();
}
