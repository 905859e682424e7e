// Builds harness pages with the tests' Vite configuration into a folder of their own.
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { build } from 'vite';

import { kAppVersion } from '../chromium.mjs';

// root: a sub-folder of harness/ holding its own index.html; pages: html files of harness/ by
// name; version: the application's own version instead of "test". Answers the output folder.
export async function buildHarness(name, { root, pages, version = false } = {}) {
  const out = mkdtempSync(path.join(tmpdir(), `tavrix-${name}-`));
  const input = pages && Object.fromEntries(pages.map((page) => [page, path.join(import.meta.dirname, `${page}.html`)]));
  await build({
    configFile: path.join(import.meta.dirname, 'vite.config.mjs'),
    ...(root ? { root: path.join(import.meta.dirname, root) } : {}),
    ...(version ? { define: { __APP_VERSION__: JSON.stringify(kAppVersion) } } : {}),
    build: { outDir: out, target: 'es2022', ...(input ? { rollupOptions: { input } } : {}) },
  });
  return out;
}
