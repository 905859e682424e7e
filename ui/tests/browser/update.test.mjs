// The update interface in a browser window of the real application: the update menu, the
// prompt with its skip rule, a download that cannot run here offering the installer store's
// page, and the downgrade that a browser does not offer.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { startBackend } from './backend.mjs';
import { launchChromium, loggedInPage } from './chromium.mjs';
import { outsideService, setInstallSettings } from './outsideService.mjs';
import { kArtefacts } from './suite.mjs';

const kInfo = { hasUpdate: true, currentVersion: '1.2.235', latestVersion: '1.3.0' };

let backend;
let browser;
let store;

before(async () => {
  backend = await startBackend();
  browser = await launchChromium();
  store = await outsideService({
    'GET /store/program/Tavrix_1.3.0_x64-setup.exe': () => [200, 'installer'],
    'GET /store/program/Tavrix_1.2.230_x64-setup.exe': () => [200, 'installer'],
    'GET /manifest/latest.json': () => [200, { version: '9.0.0', platforms: {} }],
  });
  setInstallSettings(backend.home, { installer_store_url: `${store.base}/store/`, update_manifest_url: `${store.base}/manifest/latest.json` });
});

after(async () => {
  await browser?.close();
  await store?.close();
  await backend?.stop();
});

async function mainView() {
  const page = await loggedInPage(browser.context, { token: backend.token });
  await page.goto(backend.baseUrl + 'index.html#/monitor/graphic');
  await page.getByTestId('menu-bar').waitFor();
  return page;
}

const prompt = (page, info, manual) =>
  page.evaluate(
    async ({ info, manual }) => {
      window.dispatchEvent(new CustomEvent('show-update-prompt', { detail: { ...info, _manual: manual } }));
      // Two frames: React has rendered whatever the event caused.
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    },
    { info, manual },
  );

describe('the update interface in a browser', () => {
  it('offers check and downgrade in its menu; the downgrade says a browser cannot', async () => {
    const page = await mainView();
    await page.locator('[data-menu="update"] .tv-menu-title').click();
    const items = page.locator('[data-menu="update"] [role="menuitem"]');
    assert.deepEqual(await items.allInnerTexts(), ['업데이트 확인(U)...', '이전 버전 복원(D)...']);
    await page.locator('[data-id="help_downgrade"]').click();
    await page.getByText('이 환경에서는 지원되지 않습니다.').waitFor();
    await page.close();
  });

  it('skips a version for automatic prompts only, and offers the store when the download fails', async () => {
    const page = await mainView();
    await prompt(page, kInfo, false);
    const dialog = page.getByTestId('update-prompt');
    await dialog.waitFor();
    assert.match(await dialog.innerText(), /새로운 업데이트 가능[\s\S]*현재 버전: v1\.2\.235[\s\S]*최신 버전: v1\.3\.0/);
    await page.screenshot({ path: path.join(kArtefacts, 'update-prompt.png') });

    await dialog.getByRole('button', { name: '이 버전 건너뛰기' }).click();
    await dialog.waitFor({ state: 'detached' });
    assert.equal(await page.evaluate(() => localStorage.getItem('tavrix-skip-update-version')), '1.3.0');
    await prompt(page, kInfo, false);
    assert.equal(await dialog.count(), 0);
    await prompt(page, kInfo, true);
    await dialog.waitFor();

    // A browser has no updater: the download fails and the installer page is offered.
    // The question is a native confirm that holds the click until it is answered.
    const asked = page.waitForEvent('dialog');
    const clicking = dialog.getByTestId('update-now').click();
    const question = await asked;
    assert.match(question.message(), /^업데이트 오류: .+\n\n현장 인터넷이 불안정하여 다운로드에 실패했을 수 있습니다\. 웹 브라우저로 직접 다운로드하시겠습니까\?$/);
    const opened = browser.context.waitForEvent('page');
    await question.accept();
    await clicking;
    const installer = await opened;
    // The new page starts blank and then goes to the installer's address.
    await installer.waitForURL(`${store.base}/store/program/Tavrix_1.3.0_x64-setup.exe`);
    assert.ok(store.requests.some((r) => r.url === '/store/program/Tavrix_1.3.0_x64-setup.exe'));
    await installer.close();
    await page.close();
  });

  it('the login screen reads the manifest itself and downgrades to a chosen version', async () => {
    const page = await browser.context.newPage();
    await page.goto(backend.baseUrl + 'index.html');
    await page.getByTestId('login-menu-bar').waitFor();
    await page.locator('[data-testid="login-menu-bar"] [data-menu="update"] .tv-menu-title').click();
    await page.locator('[data-testid="login-menu-bar"] [data-id="help_check_update"]').click();
    await page.getByText('새 버전 v9.0.0이 있습니다. (현재: v1.2.235)').waitFor();
    const read = store.requests.find((r) => r.url.startsWith('/manifest/latest.json?'));
    assert.match(read.url, /\?t=\d+$/);
    await page.getByRole('button', { name: '확인' }).click();

    await page.locator('[data-testid="login-menu-bar"] [data-menu="update"] .tv-menu-title').click();
    await page.locator('[data-testid="login-menu-bar"] [data-id="help_downgrade"]').click();
    const dialog = page.getByTestId('login-downgrade');
    await dialog.getByTestId('downgrade-version').selectOption('1.2.230');
    await dialog.getByRole('button', { name: '다음 →' }).click();
    assert.match(await dialog.innerText(), /정말로 v1\.2\.230으로 다운그레이드하시겠습니까\?[\s\S]*현재 버전\(v1\.2\.235\)보다 이전 버전으로 복원됩니다\./);
    const opened = browser.context.waitForEvent('page');
    await dialog.getByTestId('downgrade-run').click();
    const installer = await opened;
    await installer.waitForURL(`${store.base}/store/program/Tavrix_1.2.230_x64-setup.exe`);
    await page.getByText('v1.2.230 다운로드를 시작합니다.', { exact: false }).waitFor();
    await installer.close();
    await page.close();
  });
});
