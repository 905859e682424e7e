// Writes the shipped icons into resources/icons (see iconFiles.mjs). The three tank icons there
// are drawn by hand on the same 18 x 18 / 24 x 24 frame and left alone.
// Run: node ui/scripts/generate-icons.mjs
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { createServer } from 'vite';

import { kIconTypes, makerIconFiles, typeIconText } from './iconFiles.mjs';

const kUi = path.resolve(import.meta.dirname, '..');
const kIcons = path.resolve(kUi, '../resources/icons');

async function main() {
  const server = await createServer({ root: kUi, logLevel: 'error', server: { middlewareMode: true, hmr: false }, appType: 'custom', optimizeDeps: { noDiscovery: true } });
  try {
    const { paletteIcon, hasOwnIcon } = await server.ssrLoadModule('/src/symbols/icons/paletteIcons.tsx');
    if (new Set(kIconTypes).size !== kIconTypes.length) throw new Error('a type is listed twice');
    const files = [...kIconTypes.map((type) => [`${type}.svg`, typeIconText(paletteIcon, hasOwnIcon, type)]), ...makerIconFiles()];
    mkdirSync(kIcons, { recursive: true });
    for (const [name, text] of files) writeFileSync(path.join(kIcons, name), text);
    console.log(`wrote ${files.length} icons to ${path.relative(process.cwd(), kIcons)}`);
  } finally {
    await server.close();
  }
}

await main();
