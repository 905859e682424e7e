// The trend chart at a month of 1,000,000 samples (four pens of 250,000 parsed reply rows), in
// headless Chromium, animation off, beside a bare recharts chart of the same pens already
// decimated to the plot's pixel width, in the same run: time to the first painted chart and to
// the repaint after zooming the slider to the last day, and the longest main-thread task.
import { median, openBenchPage } from './browserBench.mjs';
import { target } from './targets.mjs';

const kRounds = 5;

const { context, origin, close } = await openBenchPage('trend', { viewport: { width: 1280, height: 800 } });

function watchLongTasks() {
  window.__longest = 0;
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.__longest = Math.max(window.__longest, e.duration);
  }).observe({ type: 'longtask', buffered: false });
}

// From the click to the frame that holds the chart's paths, painted.
async function timed(page, button, painted) {
  return page.evaluate(
    ({ button, painted }) =>
      new Promise((resolve) => {
        const before = document.querySelector('.recharts-area-curve')?.getAttribute('d') ?? null;
        const t0 = performance.now();
        const check = () => {
          const d = document.querySelector('.recharts-area-curve')?.getAttribute('d') ?? null;
          if (d !== null && d !== before && document.querySelectorAll('.recharts-area-curve').length >= painted) {
            requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - t0)));
            return true;
          }
          return false;
        };
        const watch = new MutationObserver(() => check() && watch.disconnect());
        watch.observe(document.body, { childList: true, subtree: true, attributes: true });
        document.getElementById(button).click();
      }),
    { button, painted },
  );
}

async function run(side) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error(`${side} page error: ${e.message}`));
  await page.goto(`${origin}/page.html?side=${side}`);
  await page.waitForFunction(() => window.__ready === true, null, { timeout: 120000 });
  await page.evaluate(() => new Promise((r) => setTimeout(r, 300)));
  await page.evaluate(watchLongTasks);
  const first = await timed(page, 'show', 4);
  await page.evaluate(() => new Promise((r) => setTimeout(r, 300)));
  const zoom = await timed(page, 'zoom', 4);
  await page.evaluate(() => new Promise((r) => setTimeout(r, 100)));
  const longest = await page.evaluate(() => window.__longest);
  await page.close();
  return { first, zoom, longest };
}

try {
  const results = { trend: [], bare: [] };
  for (let r = 0; r < kRounds; r++) for (const side of ['trend', 'bare']) results[side].push(await run(side));
  const m = (side, field) => median(results[side].map((x) => x[field]));
  console.log(`trend chart, 1,000,000 samples (4 pens x 250,000 rows, a month), animation off (median of ${kRounds}):`);
  const ratio = (field) => m('trend', field) / m('bare', field);
  target(`  first painted chart: ${m('trend', 'first').toFixed(0)} ms vs bare recharts, pixel-decimated ${m('bare', 'first').toFixed(0)} ms = ${ratio('first').toFixed(2)}x`, ratio('first'), 1.5);
  target(`  repaint after zoom to one day: ${m('trend', 'zoom').toFixed(0)} ms vs bare ${m('bare', 'zoom').toFixed(0)} ms = ${ratio('zoom').toFixed(2)}x`, ratio('zoom'), 1.5);
  const longest = Math.max(...results.trend.map((x) => x.longest));
  target(`  longest main-thread task: ${longest.toFixed(0)} ms (bare ${Math.max(...results.bare.map((x) => x.longest)).toFixed(0)} ms)`, longest, 200, ' ms');
} finally {
  await close();
}
