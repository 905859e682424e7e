// A live wire sheet of 2,000 blocks and 2,500 wires in headless Chromium: the main-thread time of
// one frame of the moving dash beside the same wires dashed and moved in one plain Konva layer,
// in the same run. The block layer must not be redrawn by the dash.
import { median, openBenchPage } from './browserBench.mjs';
import { target } from './targets.mjs';

const kRounds = Number(process.env.TAVRIX_BENCH_ROUNDS ?? 3);
const kFrames = 60;

const { context, origin, close } = await openBenchPage('wiresheet', { viewport: { width: 1600, height: 1000 } });

function instrument() {
  window.__frameMs = 0;
  window.__frames = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    request((time) => {
      const start = performance.now();
      try {
        callback(time);
      } finally {
        window.__frameMs += performance.now() - start;
        window.__frames += 1;
      }
    });
}

// Frame time over kFrames frames; with `watchBlocks`, how often the block layer drew meanwhile.
async function perFrame(page, watchBlocks) {
  return page.evaluate(
    async ({ frames, watchBlocks }) => {
      let blockDraws = 0;
      if (watchBlocks) {
        const stage = window.__Konva.stages[0];
        const blocks = stage.getLayers().find((l) => l.findOne('.ws-block'));
        blocks.on('draw', () => (blockDraws += 1));
      }
      await new Promise((r) => setTimeout(r, 200));
      window.__frameMs = 0;
      window.__frames = 0;
      await new Promise((resolve) => {
        const wait = () => (window.__frames >= frames ? resolve() : setTimeout(wait, 10));
        wait();
      });
      return { ms: window.__frameMs / window.__frames, blockDraws };
    },
    { frames: kFrames, watchBlocks },
  );
}

async function measure(mode) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error(`page error: ${e.message}`));
  await page.addInitScript(instrument);
  await page.goto(`${origin}/page.html${mode === 'bare' ? '?mode=bare' : ''}`);
  await page.waitForFunction(() => window.__bench && window.__Konva?.stages[0], null, { timeout: 120000 });
  const result = await perFrame(page, mode !== 'bare');
  await page.close();
  return result;
}

try {
  const live = [];
  const bare = [];
  let blockDraws = 0;
  for (let r = 0; r < kRounds; r++) {
    const l = await measure('live');
    live.push(l.ms);
    blockDraws += l.blockDraws;
    bare.push((await measure('bare')).ms);
  }
  const a = median(live);
  const b = median(bare);
  console.log(`live wire sheet, 2000 blocks and 2500 wires (median of ${kRounds} rounds, ${kFrames} frames each):`);
  target(`  main-thread time per dash frame ${a.toFixed(2)} ms vs plain konva dashed wires in one layer ${b.toFixed(2)} ms = ${(a / b).toFixed(2)}x`, a / b, 1.5);
  target(`  block layer redraws during the dash frames: ${blockDraws}`, blockDraws, 0, '');
} finally {
  await close();
}
