import { cpSync, createReadStream, existsSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import react from '@vitejs/plugin-react';
import type { Plugin } from 'vite';
import { defineConfig } from 'vitest/config';

// One version for the whole application: the C++ side's constant is the source.
const versionHeader = readFileSync(new URL('../src/core/app_version.h', import.meta.url), 'utf8');
const versionMatch = /kAppVersion = "([^"]+)"/.exec(versionHeader);
if (!versionMatch) throw new Error('src/core/app_version.h holds no kAppVersion');
const appVersion = versionMatch[1];

// The shipped pictures and page templates have one source, resources/graphics, resources/icons and
// resources/templates, which the back end also ships and seeds the symbol library from. The front
// end finds them at its root as graphics/, icons/ and templates/: served by the dev server, copied
// beside the built files. A browser cannot list a folder, so templates/index.json names every
// template file (its path below templates/, "/" between folders).
const kShippedFolders = ['graphics', 'icons', 'templates'] as const;
const kResourceDir = fileURLToPath(new URL('../resources', import.meta.url));
const kTemplateIndex = 'index.json';

const kTypes: Record<string, string> = {
  '.svg': 'image/svg+xml',
  '.webp': 'image/webp',
  '.png': 'image/png',
  '.sgx': 'application/json',
  '.json': 'application/json',
};

function templateIndex(templatesDir: string): string[] {
  if (!existsSync(templatesDir)) return [];
  return readdirSync(templatesDir, { recursive: true, encoding: 'utf8' })
    .map((entry) => entry.split(path.sep).join('/'))
    .filter((entry) => entry.endsWith('.sgx') && statSync(path.join(templatesDir, entry)).isFile())
    .sort();
}

function shippedPictures(resourceDir = kResourceDir): Plugin {
  let outDir = '';
  return {
    name: 'tavrix-shipped-pictures',
    configResolved(config) {
      outDir = path.resolve(config.root, config.build.outDir);
    },
    configureServer(server) {
      server.middlewares.use((req, res, next) => {
        const match = /^\/(graphics|icons|templates)\/([^?#]+)/.exec(req.url ?? '');
        if (!match) return next();
        if (match[1] === 'templates' && match[2] === kTemplateIndex) {
          res.setHeader('Content-Type', 'application/json');
          res.end(JSON.stringify(templateIndex(path.join(resourceDir, 'templates'))));
          return;
        }
        const base = path.join(resourceDir, match[1]!);
        const file = path.join(base, path.normalize(decodeURIComponent(match[2]!)));
        if (!file.startsWith(base + path.sep) || !existsSync(file) || !statSync(file).isFile()) return next();
        res.setHeader('Content-Type', kTypes[path.extname(file).toLowerCase()] ?? 'application/octet-stream');
        createReadStream(file).pipe(res);
      });
    },
    writeBundle() {
      for (const folder of kShippedFolders) {
        const from = path.join(resourceDir, folder);
        if (existsSync(from)) cpSync(from, path.join(outDir, folder), { recursive: true });
      }
      const templates = path.join(resourceDir, 'templates');
      if (existsSync(templates)) writeFileSync(path.join(outDir, 'templates', kTemplateIndex), JSON.stringify(templateIndex(templates)));
    },
  };
}

// The build goes where the web server looks for it (dist_ui beside the executable); the Makefile
// passes that folder as --outDir.
export default defineConfig({
  base: './',
  plugins: [react(), shippedPictures()],
  define: { __APP_VERSION__: JSON.stringify(appVersion) },
  build: {
    outDir: 'dist_ui',
    emptyOutDir: true,
    chunkSizeWarningLimit: 2000,
    rolldownOptions: {
      output: {
        // Shared chunks the host document preloads: the UI library and the HTTP client road.
        codeSplitting: {
          groups: [
            { name: 'ui-kit', test: /node_modules[\\/](antd|@ant-design|rc-|@rc-component)/ },
            { name: 'react', test: /node_modules[\\/](react|react-dom|scheduler|react-router)/ },
            { name: 'http', test: /src[\\/]platform[\\/]/ },
          ],
        },
      },
    },
  },
  worker: { format: 'es' },
  test: {
    include: ['tests/unit/**/*.test.ts'],
    environment: 'node',
    setupFiles: ['tests/unit/testing/symbolRoles.ts'],
  },
});
