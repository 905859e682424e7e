// What every browser test file starts with: one back end of its own and one Chromium, and the
// folder the screenshots are kept in.
import { mkdirSync } from 'node:fs';
import path from 'node:path';

import { startBackend } from './backend.mjs';
import { launchChromium } from './chromium.mjs';

export const kArtefacts = process.env.TAVRIX_UI_ARTEFACTS ?? path.resolve(import.meta.dirname, '../../../build/ui-artefacts');

export async function startSuite(backendOptions, chromiumOptions) {
  const backend = await startBackend(backendOptions);
  const browser = await launchChromium(chromiumOptions);
  mkdirSync(kArtefacts, { recursive: true });
  return { backend, browser };
}

export async function stopSuite(backend, browser) {
  await browser?.close();
  await backend?.stop();
}
