// The ways to the desktop shell's 3-D and energy windows, in Chromium over the real back end: in
// the desktop window (a stand-in bridge records the commands) the monitoring sidebar opens the
// 3-D twin and the energy dashboard opens itself in its own window; a browser shows neither.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';

import { staticServer } from './backend.mjs';
import { buildHarness } from './harness/build.mjs';
import { until } from './pageSeed.mjs';
import { startSuite, stopSuite } from './suite.mjs';

let backend;
let browser;
let out;
let served;

before(async () => {
  ({ backend, browser } = await startSuite());
  out = await buildHarness('windows', { pages: ['index', 'windows'] });
  served = await staticServer(out, backend.apiPort);
});

after(async () => {
  served?.server.close();
  if (out) rmSync(out, { recursive: true, force: true });
  await stopSuite(backend, browser);
});

async function open({ desktop, lang = 'ko' }) {
  const page = await browser.context.newPage();
  const commands = [];
  if (desktop) {
    await page.exposeFunction('__windowBridge', (command) => {
      if (command.startsWith('open_')) commands.push(command);
      return null;
    });
  }
  await page.addInitScript(
    ({ desktop, lang, token }) => {
      localStorage.setItem('scada_language', lang);
      sessionStorage.setItem('scada_session_token', token);
      if (!desktop) return;
      const quiet = async () => undefined;
      window.__TAVRIX__ = {
        apiBase: `${location.origin}/api`,
        core: { invoke: (command) => window.__windowBridge(command) },
        event: { listen: async () => () => undefined, emit: quiet },
        window: { label: async () => 'main', setTitle: quiet },
      };
    },
    { desktop, lang, token: backend.token ?? '' },
  );
  await page.goto(`http://127.0.0.1:${served.port}/windows.html`);
  await page.getByTestId('bems-dashboard').waitFor();
  return { page, commands };
}

describe('the 3-D and energy windows', () => {
  for (const [lang, twin, energy] of [
    ['ko', '3D 디지털 트윈 관제', '새 창'],
    ['en', '3D digital twin', 'New window'],
  ]) {
    it(`the desktop window opens both (${lang})`, async () => {
      const { page, commands } = await open({ desktop: true, lang });
      await page.getByTestId('side-twin').getByText(twin).click();
      await page.getByTestId('bems-open-window').getByText(energy).click();
      await until(() => commands.length >= 2, 'both commands at the bridge');
      assert.deepEqual(commands, ['open_3d_window', 'open_bems_window']);
      await page.close();
    });
  }

  it('a browser has no way to windows it cannot open', async () => {
    const { page } = await open({ desktop: false });
    assert.equal(await page.getByTestId('side-twin').count(), 0);
    assert.equal(await page.getByTestId('bems-open-window').count(), 0);
    await page.close();
  });
});

