// Writes the flat HVAC drawings of the graphics library (resources/graphics/HVAC) from the canvas's
// HVAC components, through Vite's module loader so the TypeScript sources load as they are.
// Run: node ui/scripts/render-hvac-graphics.mjs
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { createServer } from 'vite';

const kUi = path.resolve(import.meta.dirname, '..');
const kTarget = path.resolve(kUi, '../resources/graphics/HVAC');

const server = await createServer({ root: kUi, logLevel: 'warn', server: { middlewareMode: true, hmr: false }, appType: 'custom' });
try {
  const { hvacFlatDrawings } = await server.ssrLoadModule('/scripts/graphics/hvacFlatDrawings.tsx');
  mkdirSync(kTarget, { recursive: true });
  for (const [file, svg] of Object.entries(hvacFlatDrawings())) {
    writeFileSync(path.join(kTarget, file), svg);
    console.log(`wrote resources/graphics/HVAC/${file}`);
  }
} finally {
  await server.close();
}
