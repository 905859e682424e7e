import { readFileSync } from 'node:fs';

import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';

// One version for the whole application: the C++ side's constant is the source.
const versionHeader = readFileSync(new URL('../src/core/app_version.h', import.meta.url), 'utf8');
const versionMatch = /kAppVersion = "([^"]+)"/.exec(versionHeader);
if (!versionMatch) throw new Error('src/core/app_version.h holds no kAppVersion');
const appVersion = versionMatch[1];

// The build goes where the web server looks for it (dist_ui beside the executable); the Makefile
// passes that folder as --outDir.
export default defineConfig({
  base: './',
  plugins: [react()],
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
  },
});
