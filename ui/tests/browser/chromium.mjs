// Debian's Chromium driven by playwright-core; the flags keep it off the closed network.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { readFileSync } from 'node:fs';

import { chromium } from 'playwright-core';

import { deadline } from './deadline.mjs';

// The application's version, from the C++ constant the front end's build reads too.
export const kAppVersion = /kAppVersion = "([^"]+)"/.exec(
  readFileSync(new URL('../../../src/core/app_version.h', import.meta.url), 'utf8'),
)[1];

export const kChromiumPath = process.env.TAVRIX_CHROMIUM ?? '/usr/bin/chromium';

// webgl: WebGL on the CPU (SwiftShader) instead of no GPU at all, for the 3-D views.
export async function launchChromium({ webgl = false } = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), 'tavrix-chromium-'));
  const gpu = webgl ? ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'] : ['--disable-gpu'];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: kChromiumPath,
    headless: true,
    viewport: { width: 1280, height: 800 },
    args: [
      '--no-sandbox',
      ...gpu,
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  // Every wait and action of the context's pages: bounded against a hang only.
  context.setDefaultTimeout(deadline());
  context.setDefaultNavigationTimeout(deadline());
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A logged-in operator session in the page's storage before its scripts run.
// renderWorker: monitoring draws the simple components on the worker's overlay; off by default, so
// the cases that read the main scene's nodes find them there.
export async function loggedInPage(context, { user = 'admin', mode = 'monitoring', lang, token, renderWorker = false } = {}) {
  const page = await context.newPage();
  if (!renderWorker) await page.addInitScript(() => (window.__TAVRIX_RENDER_WORKER_OFF__ = true));
  await page.addInitScript(
    ({ user, mode, lang, version, token }) => {
      if (sessionStorage.getItem('scada_auth') === null) {
        sessionStorage.setItem('scada_auth', 'true');
        sessionStorage.setItem('scada_user', user);
        sessionStorage.setItem('scada_mode', mode);
        sessionStorage.setItem('scada_project', JSON.stringify({ id: 'default_project', name: 'default_project' }));
        // The release notes are their own case.
        localStorage.setItem('tavrix_last_seen_release_notes', version);
        if (lang) localStorage.setItem('scada_language', lang);
        if (token) sessionStorage.setItem('scada_session_token', token);
      }
    },
    { user, mode, lang, version: kAppVersion, token },
  );
  return page;
}
