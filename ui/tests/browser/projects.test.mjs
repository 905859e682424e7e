// Projects in a browser: an operator's monitoring view loads the project it watches through the
// served project files, and the project manager offers there only what a browser can do.
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { startBackend, staticServer } from './backend.mjs';
import { launchChromium, loggedInPage } from './chromium.mjs';
import { buildHarness } from './harness/build.mjs';
import { kArtefacts } from './suite.mjs';

let backend;
let browser;
let out;
let harness;

before(async () => {
  backend = await startBackend();
  browser = await launchChromium();
  out = await buildHarness('projects', { pages: ['projects'] });
  // The static server answers unknown paths (the icon) with index.html.
  copyFileSync(path.join(out, 'projects.html'), path.join(out, 'index.html'));
  harness = await staticServer(out, backend.apiPort);
});

after(async () => {
  await browser?.close();
  harness?.server.close();
  if (out) rmSync(out, { recursive: true, force: true });
  await backend?.stop();
});

async function api(port, method, route, body, token) {
  const headers = { 'Content-Type': 'application/json' };
  if (token) headers.Authorization = `Bearer ${token}`;
  const reply = await fetch(`http://127.0.0.1:${port}/api${route}`, { method, headers, body: body && JSON.stringify(body) });
  return { status: reply.status, body: await reply.json().catch(() => null) };
}

describe('an operator watching in a browser', () => {
  it('loads the project through the served files and shows its saved page', async () => {
    // The web server serves the project files of its working folder.
    writeFileSync(path.join(backend.home, 'pages.spg'), JSON.stringify([{ id: 'p1', name: 'Boiler', components: [] }, { id: 'p2', name: 'Chiller', components: [] }]));
    writeFileSync(path.join(backend.home, 'state.sst'), JSON.stringify({ activePageId: 'p2' }));
    const created = await api(backend.apiPort, 'POST', '/users', { userId: 'op', password: 'op-pass-1', permissions: { monitoring: true } });
    assert.equal(created.body?.status, 'success', JSON.stringify(created.body));
    const login = await api(backend.webPort, 'POST', '/login', { userId: 'op', password: 'op-pass-1', isDesktop: false, mode: 'monitoring' });
    assert.equal(login.status, 200, JSON.stringify(login.body));

    const page = await loggedInPage(browser.context, { user: 'op', token: login.body.token });
    const served = page.waitForResponse((r) => r.url().includes('/api/project-file?name=pages.spg'));
    await page.goto(backend.baseUrl + 'index.html#/monitor/graphic?viewer=true');
    const reply = await served;
    assert.equal(reply.status(), 200);
    assert.equal((await reply.json()).status, 'success');
    await page.locator('.tv-page-area[data-active-page="p2"]').waitFor();
    mkdirSync(kArtefacts, { recursive: true });
    await page.screenshot({ path: path.join(kArtefacts, 'projects-operator-view.png') });
    await page.close();
  });
});

describe('the project manager in a browser', () => {
  const stored = [
    { id: 'p3', name: 'Plant', createdAt: 3, version: '1.2.0' },
    { id: 'p2', name: 'Legacy', path: '/old/Legacy', createdAt: 2, version: '1.1.75' },
    { id: 'p1', name: 'Tower', createdAt: 1 },
  ];

  async function open() {
    const page = await browser.context.newPage();
    await page.addInitScript((list) => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('scada_projects', JSON.stringify(list));
        localStorage.setItem('scada_last_project', 'p3');
      }
    }, stored);
    await page.goto(`http://127.0.0.1:${harness.port}/projects.html`);
    const dialog = page.getByTestId('project-manager');
    await dialog.waitFor();
    return { page, dialog };
  }
  const storedList = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('scada_projects')));

  it('offers creating and selecting only; an old version is dimmed and ignores the pointer', async () => {
    const { page, dialog } = await open();
    const buttons = await dialog.locator('.tv-dialog-buttons button').allTextContents();
    assert.deepEqual(buttons, ['새 프로젝트 생성', '선택']);
    const legacy = dialog.locator('[data-testid="project-row"][data-id="p2"]');
    assert.match(await legacy.textContent(), /호환불가/);
    await legacy.click({ force: true });
    await legacy.dblclick({ force: true });
    await legacy.click({ button: 'right', force: true });
    assert.equal(await page.getByTestId('project-menu').count(), 0);
    assert.equal(await dialog.locator('tr[aria-selected="true"]').getAttribute('data-id'), 'p3');
    mkdirSync(kArtefacts, { recursive: true });
    await page.screenshot({ path: path.join(kArtefacts, 'projects-manager-browser.png') });
    await dialog.locator('[data-id="p1"]').dblclick();
    assert.equal(await page.textContent('#result'), 'open:p1');
    await page.close();
  });

  it('creates a project known by name, refusing a name already known', async () => {
    const { page, dialog } = await open();
    await dialog.getByRole('button', { name: '새 프로젝트 생성' }).click();
    const create = page.getByTestId('new-project-dialog');
    const name = create.locator('input');
    // The field is emptied and focused just after the dialog opens.
    await page.waitForFunction(() => document.activeElement?.id === 'tv-new-project-name');
    await name.fill(' plant ');
    await create.getByText('이미 동일한 이름의 프로젝트가 존재합니다. 다른 이름을 입력해주세요.').waitFor();
    assert.equal(await create.getByRole('button', { name: '프로젝트 생성' }).isDisabled(), true);
    await name.fill('Boiler House');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('#result')?.textContent === 'closed');
    const list = await storedList(page);
    assert.equal(list[0].name, 'Boiler House');
    assert.equal(list[0].path, undefined);
    assert.equal(await page.evaluate(() => localStorage.getItem('scada_last_project')), list[0].id);
    await page.close();
  });

  it('from the context menu: no file explorer, rename by name, delete moves the selection to the newest that can be opened', async () => {
    const { page, dialog } = await open();
    const menuItem = async (id, text) => {
      await dialog.locator(`[data-id="${id}"]`).click({ button: 'right' });
      await page.getByTestId('project-menu').getByText(text, { exact: true }).click();
    };
    await menuItem('p3', '파일탐색기 열기');
    const notice = page.getByTestId('project-notice');
    await notice.getByText('외부 탐색기 열기는 Tavrix 전용 앱에서만 지원됩니다.').waitFor();
    await notice.getByRole('button', { name: '확인' }).click();

    await menuItem('p1', '이름 변경');
    const rename = page.getByTestId('project-rename-dialog');
    await rename.locator('input').fill('Tower B');
    await rename.getByRole('button', { name: '변경' }).click();
    await dialog.getByText('Tower B').waitFor();

    const closes = page.waitForResponse((r) => r.url().endsWith('/api/close-project'));
    await menuItem('p3', '프로젝트 영구 삭제');
    const confirm = page.getByTestId('project-delete-confirm');
    await confirm.getByText('정말로 [Plant] 프로젝트를 삭제하시겠습니까?').waitFor();
    await confirm.getByRole('button', { name: '삭제' }).click();
    assert.equal((await closes).status(), 200);
    await dialog.locator('[data-id="p3"]').waitFor({ state: 'detached' });
    assert.deepEqual((await storedList(page)).map((p) => [p.id, p.name]), [['p2', 'Legacy'], ['p1', 'Tower B']]);
    assert.equal(await page.evaluate(() => localStorage.getItem('scada_last_project')), 'p1');
    await page.close();
  });
});
