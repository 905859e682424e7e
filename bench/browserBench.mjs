// What the browser benches share: their page folder built with the front end's own packages,
// served on a loopback port, and headless Chromium with frames not held to the display's rate.
import { createReadStream, existsSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const uiDir = path.resolve(import.meta.dirname, '../ui');
const require = createRequire(path.join(uiDir, 'package.json'));
const load = async (name) => import(pathToFileURL(require.resolve(name)).href);
const { build } = await load('vite');
const react = (await load('@vitejs/plugin-react')).default;
const { chromium } = (await load('playwright-core')).default;

const kChromium = process.env.TAVRIX_CHROMIUM ?? '/usr/bin/chromium';
const kMime = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };

// Bare imports of the bench pages resolve from ui/, where the packages are installed.
const fromUi = {
  name: 'resolve-from-ui',
  async resolveId(source, importer) {
    if (!importer || source.startsWith('.') || source.startsWith('/') || source.startsWith('\0') || importer.startsWith(uiDir)) return null;
    return this.resolve(source, path.join(uiDir, 'src/main.tsx'), { skipSelf: true });
  },
};

export const median = (samples) => [...samples].sort((a, b) => a - b)[Math.floor(samples.length / 2)];

// folder: the bench's page folder beside this file (its page.html); contextOptions: Chromium's
// browser context; answer(url, res): a route of the bench's own, true when it answered.
export async function openBenchPage(folder, contextOptions, answer = () => false) {
  const out = mkdtempSync(path.join(tmpdir(), `tavrix-bench-${folder}-`));
  await build({
    configFile: false,
    root: path.join(import.meta.dirname, folder),
    base: './',
    logLevel: 'warn',
    plugins: [fromUi, react()],
    define: { __APP_VERSION__: JSON.stringify('bench') },
    build: { outDir: out, emptyOutDir: true, chunkSizeWarningLimit: 8000, rollupOptions: { input: path.join(import.meta.dirname, folder, 'page.html') } },
  });
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    if (answer(url, res)) return;
    const file = path.join(out, path.normalize(url.pathname));
    if (!file.startsWith(out) || !existsSync(file) || statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': kMime[path.extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const browser = await chromium.launch({
    executablePath: kChromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-frame-rate-limit', '--disable-gpu-vsync'],
  });
  const context = await browser.newContext(contextOptions);
  return {
    context,
    origin: `http://127.0.0.1:${server.address().port}`,
    close: async () => {
      await browser.close();
      server.close();
      rmSync(out, { recursive: true, force: true });
    },
  };
}
