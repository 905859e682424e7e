import { describe, expect, it } from 'vitest';

import { projectApi } from '../../../../src/api/projects';
import { translate } from '../../../../src/i18n/translate';
import { convertDescriptor, convertedFileName, needsConversion } from '../../../../src/session/project/convertProject';
import {
  backupProject,
  changeProject,
  convertProjectFile,
  createProjectInWindow,
  importPackage,
  openDescriptorFile,
  openRecentProject,
  saveProjectAs,
  saveProjectInfo,
  type ProjectActionEnv,
} from '../../../../src/session/project/projectActions';
import type { Project } from '../../../../src/session/sessionState';
import { keyStore } from '../keyStore';

const t = (key: string) => translate('ko', key);

// A shell and HTTP road that answer from tables and record every call.
function world(o: { invoke?: Record<string, unknown[]>; configure?: 'ok' | 'refused' | 'down'; confirm?: boolean; isDesktop?: boolean } = {}) {
  const calls: Array<[string, unknown[]]> = [];
  const toasts: Array<[string, string]> = [];
  const alerts: string[] = [];
  const queued = Object.fromEntries(Object.entries(o.invoke ?? {}).map(([k, v]) => [k, [...v]]));
  // The token marked as left by the window's own switch, as each call went out.
  const marks: Array<[string, string | null]> = [];
  const invoke = async (command: string, ...args: unknown[]) => {
    calls.push([command, args]);
    marks.push([command, session.get('scada_left_session_token')]);
    const answers = queued[command];
    if (answers && answers.length > 0) {
      const next = answers.length > 1 ? answers.shift() : answers[0];
      if (next instanceof Error) throw next;
      return next as never;
    }
    if (command === 'write-project-file') return true as never;
    if (command === 'read-project-file') return null as never;
    return undefined as never;
  };
  const http = {
    get: async () => ({}) as never,
    post: async (path: string, body: unknown) => {
      calls.push([`POST ${path}`, [body]]);
      marks.push([`POST ${path}`, session.get('scada_left_session_token')]);
      if (path === '/configure-project') {
        if (o.configure === 'down') throw new Error('unreachable');
        return (o.configure === 'refused' ? { status: 'error', message: 'locked' } : { status: 'success' }) as never;
      }
      return { status: 'success' } as never;
    },
  };
  let current: Project | null = { id: 'Old', name: 'Old', path: '/p/Old' };
  let reloads = 0;
  let signedOut = false;
  const session = keyStore({ scada_project: JSON.stringify(current), scada_auth: 'true', scada_discover_cache_a: '1', keep: 'x' });
  const local = keyStore({ scada_last_session: '{}' });
  const env: ProjectActionEnv = {
    api: projectApi(invoke, http),
    t,
    toast: {
      success: (m) => toasts.push(['success', m]),
      info: (m) => toasts.push(['info', m]),
      warning: (m) => toasts.push(['warning', m]),
      error: (m) => toasts.push(['error', m]),
      infoFor: (m, ms) => toasts.push([`info ${ms} ms`, m]),
    },
    showMessage: (m) => alerts.push(m),
    confirm: async (ask) => {
      calls.push(['confirm', [ask.message]]);
      return o.confirm ?? true;
    },
    session,
    local,
    now: () => new Date('2026-03-01T10:00:00.000Z'),
    wait: async () => undefined,
    reload: () => {
      reloads++;
    },
    isDesktop: o.isDesktop ?? true,
    setCurrentProject: (p) => {
      current = p;
    },
    signOut: () => {
      signedOut = true;
    },
  };
  const called = (name: string) => calls.filter(([c]) => c === name).map(([, a]) => a);
  return {
    env,
    calls,
    called,
    marks,
    toasts,
    alerts,
    session,
    local,
    current: () => current,
    reloads: () => reloads,
    signedOut: () => signedOut,
  };
}

describe('conversion version compare', () => {
  it.each([
    ['1.0', true],
    ['0.9', true],
    ['1.05', true],
    ['1.1', false],
    ['1.10', false],
    ['1.2', false],
    ['2', false],
  ])('version %s needs conversion: %s', (version, want) => expect(needsConversion(version)).toBe(want));

  it('a conversion keeps the original and fills tags and style where missing', () => {
    const old = { pages: [{ components: [{ id: 'a' }, { id: 'b', tags: { v: 'T' }, style: { fill: 'red' } }] }] };
    const out = convertDescriptor(old, new Date('2026-03-01T10:00:00.000Z'));
    expect(out).toMatchObject({ version: '1.1', convertedFrom: '1.0', convertedAt: '2026-03-01T10:00:00.000Z' });
    expect((out.pages as Array<{ components: unknown[] }>)[0]!.components).toEqual([
      { id: 'a', tags: {}, style: {} },
      { id: 'b', tags: { v: 'T' }, style: { fill: 'red' } },
    ]);
    expect(old.pages[0]!.components[0]).toEqual({ id: 'a' });
    expect(convertedFileName('C:\\x\\Plant.proj')).toBe('C:\\x\\Plant_v1.1.proj');
  });

  it('a descriptor at 1.1 only reports that no conversion is needed', async () => {
    const w = world({ invoke: { 'open-file': [{ canceled: false, filePath: '/a/P.proj', content: '{"version":"1.1","pages":[]}' }] } });
    await convertProjectFile(w.env);
    expect(w.toasts).toEqual([['info', '이미 최신 버전(v1.1)입니다. 변환이 필요하지 않습니다.']]);
    expect(w.called('save-file')).toEqual([]);
  });

  it('an old descriptor is offered for saving beside the original', async () => {
    const w = world({ invoke: { 'open-file': [{ canceled: false, filePath: '/a/P.proj', content: '{"pages":[{"components":[{}]}]}' }], 'save-file': [{ canceled: false }] } });
    await convertProjectFile(w.env);
    const [options] = w.called('save-file')[0] as [{ title: string; defaultPath: string; content: string }];
    expect(options.title).toBe('변환된 프로젝트 저장');
    expect(options.defaultPath).toBe('/a/P_v1.1.proj');
    expect(JSON.parse(options.content)).toMatchObject({ version: '1.1', convertedFrom: '1.0' });
    expect(w.toasts).toEqual([['success', '프로젝트가 v1.0 → v1.1로 변환되었습니다.']]);
  });
});

describe('a project becomes current only after the back end switched', () => {
  it.each([
    ['switched', 'ok' as const, true],
    ['refused', 'refused' as const, false],
    ['unreachable', 'down' as const, false],
  ])('create, back end %s', async (_, configure, switched) => {
    const w = world({ configure, invoke: { 'create-project-folder': [{ success: true, path: '/p/New' }] } });
    await createProjectInWindow(w.env, 'New');
    const [folder, file, text] = w.called('write-project-file')[0] as [string, string, string];
    expect([folder, file]).toEqual(['/p/New', 'New.proj']);
    expect(JSON.parse(text)).toMatchObject({ name: 'New', schemaVersion: 2, activePageId: 'page_default', pages: [{ id: 'page_default', name: '메인 페이지' }] });
    expect(w.called('POST /configure-project')).toEqual([[{ path: '/p/New' }]]);
    expect(w.current()?.path).toBe(switched ? '/p/New' : '/p/Old');
    expect(JSON.parse(w.session.data.scada_project!).path).toBe(switched ? '/p/New' : '/p/Old');
    expect(w.reloads()).toBe(switched ? 1 : 0);
    if (!switched) expect(w.toasts.at(-1)![0]).toBe('error');
  });

  it('create over an existing project folder writes nothing and keeps the current project', async () => {
    const w = world({ invoke: { 'create-project-folder': [{ success: true, path: '/p/Old' }], 'read-project-file': ['{"name":"Old"}'] } });
    await createProjectInWindow(w.env, 'Old');
    expect(w.called('write-project-file')).toEqual([]);
    expect(w.called('POST /configure-project')).toEqual([]);
    expect(w.toasts).toEqual([['error', '이미 동일한 이름의 프로젝트가 존재합니다. 다른 이름을 입력해주세요.']]);
  });

  it('open: a version 1 descriptor is migrated, announced and its pages written before the switch', async () => {
    const descriptor = { pages: [{ id: 'a', components: [{ id: 'c' }] }], activePageId: 'a', startupPageId: 'a' };
    const w = world({ invoke: { 'open-file': [{ canceled: false, filePath: '/q/Plant.proj', content: JSON.stringify(descriptor) }] } });
    await openDescriptorFile(w.env, '/p/Old');
    expect((w.called('open-file')[0]![0] as { defaultPath: string }).defaultPath).toBe('/p');
    expect(w.toasts).toEqual([['info', '프로젝트가 v1 → v2로 자동 업그레이드되었습니다.']]);
    const written = Object.fromEntries(w.called('write-project-file').map(([, f, text]) => [f, JSON.parse(text as string)]));
    expect(written['pages.spg']).toEqual([{ id: 'a', components: [{ id: 'c', tags: {}, style: { enableZoomOnClick: false } }] }]);
    expect(written['state.sst']).toEqual({ activePageId: 'a', startupPageId: 'a' });
    expect(w.current()).toMatchObject({ id: 'Plant', name: 'Plant', path: '/q' });
    expect(w.reloads()).toBe(1);
  });

  it.each([
    ['not JSON', 'nope', '유효하지 않은 프로젝트 파일입니다.'],
    ['no pages', '{"name":"x"}', '프로젝트 파일에 페이지 데이터가 없습니다.'],
    ['unreadable as text', undefined, '유효하지 않은 프로젝트 파일입니다.'],
  ])('open: %s alerts and changes nothing', async (_, content, alert) => {
    const w = world({ invoke: { 'open-file': [{ canceled: false, filePath: '/q/P.proj', content }] } });
    await openDescriptorFile(w.env, '/p/Old');
    expect(w.alerts).toEqual([alert]);
    expect(w.called('write-project-file')).toEqual([]);
    expect(w.called('POST /configure-project')).toEqual([]);
  });

  it('a recent project refused by the back end stays where it was', async () => {
    const w = world({ configure: 'refused' });
    let went = false;
    await openRecentProject(w.env, { id: 'R', name: 'R', path: '/p/R' }, () => (went = true));
    expect([went, w.reloads(), w.current()?.path]).toEqual([false, 0, '/p/Old']);
  });
});

describe('save-as', () => {
  const state = { pages: [{ id: 'a' }], activePageId: 'a', startupPageId: '' };
  it('cleans the history of the copy after a confirmed switch', async () => {
    const w = world({ invoke: { 'save-project-as-folder': [{ canceled: false, newDirPath: '/p/Copy', newProjName: 'Copy' }] } });
    await saveProjectAs(w.env, w.current(), state);
    const [src, content, name] = w.called('save-project-as-folder')[0] as [string, string, string];
    expect([src, name, JSON.parse(content).schemaVersion]).toEqual(['/p/Old', 'Old', 2]);
    expect(w.calls.map(([c]) => c).filter((c) => c.startsWith('POST'))).toEqual(['POST /configure-project', 'POST /clean-history']);
    expect(w.current()).toEqual({ id: 'Copy', name: 'Copy', path: '/p/Copy' });
    expect(w.toasts).toEqual([['success', '프로젝트가 다른 이름으로 저장되었습니다.']]);
  });
  it('a failed switch runs no clean-up and keeps the source current', async () => {
    const w = world({ configure: 'refused', invoke: { 'save-project-as-folder': [{ canceled: false, newDirPath: '/p/Copy', newProjName: 'Copy' }] } });
    await saveProjectAs(w.env, w.current(), state);
    expect(w.called('POST /clean-history')).toEqual([]);
    expect(w.current()?.path).toBe('/p/Old');
  });
  it('a cancelled dialog does nothing; a failed copy says why', async () => {
    const w = world({ invoke: { 'save-project-as-folder': [{ canceled: true }, { canceled: true, error: 'disk full' }] } });
    await saveProjectAs(w.env, w.current(), state);
    await saveProjectAs(w.env, w.current(), state);
    expect(w.called('POST /configure-project')).toEqual([]);
    expect(w.toasts).toEqual([['error', '프로젝트 저장 실패: disk full']]);
  });
});

describe('change project', () => {
  it('saves first, then ends the session and its keys', async () => {
    const w = world();
    let saves = 0;
    expect(await changeProject(w.env, async () => (saves++, { saved: true }))).toBe(true);
    expect(saves).toBe(1);
    expect(w.signedOut()).toBe(true);
    expect(w.session.data).toEqual({ keep: 'x' });
    expect(w.local.data).toEqual({});
  });
  it('a failed save toasts and stays', async () => {
    const w = world();
    expect(await changeProject(w.env, async () => ({ saved: false, reason: 'error', message: 'disk' }))).toBe(false);
    expect(w.toasts).toEqual([['error', '저장 실패: disk']]);
    expect(w.signedOut()).toBe(false);
    expect(w.session.data.scada_auth).toBe('true');
  });
  it('declined: nothing saved', async () => {
    const w = world({ confirm: false });
    let saves = 0;
    await changeProject(w.env, async () => (saves++, { saved: true }));
    expect([saves, w.signedOut()]).toEqual([0, false]);
  });
});

describe('backup', () => {
  it.each([
    [false, '프로젝트 백업을 준비 중입니다...'],
    [true, '전체 백업(DB 포함)을 준비 중입니다...'],
  ])('includeDb %s, then the folder of the package opens', async (includeDb, preparing) => {
    const w = world({ invoke: { 'backup-project': [{ success: true, filePath: '/b/Old_backup.zip' }] } });
    await backupProject(w.env, { name: 'Old', path: '/p/Old' }, includeDb);
    expect(w.called('backup-project')).toEqual([['/p/Old', 'Old', includeDb]]);
    expect(w.called('open-external-folder')).toEqual([['/b']]);
    expect(w.toasts).toEqual([
      ['info 2000 ms', preparing],
      ['success', '백업 완료: /b/Old_backup.zip'],
    ]);
  });
  it.each([
    [{ success: false, canceled: true }, []],
    [{ success: false, error: 'no space' }, [['error', '백업 실패: no space']]],
    [new Error('gone'), [['error', '백업 중 오류 발생: gone']]],
  ])('%j', async (reply, more) => {
    const w = world({ invoke: { 'backup-project': [reply] } });
    await backupProject(w.env, { name: 'Old', path: '/p/Old' }, false);
    expect(w.toasts.slice(1)).toEqual(more);
    expect(w.called('open-external-folder')).toEqual([]);
  });
});

describe('project information', () => {
  it('a rename closes the project, renames the folder and reloads under the new id', async () => {
    const w = world({ invoke: { 'rename-project-folder': [{ success: true, newPath: '/p/Neu', newId: 'local_Neu' }] } });
    const closed = await saveProjectInfo(w.env, { id: 'Old', name: 'Old', nameKey: 'k', path: '/p/Old' }, 'Old', { name: ' Neu ', description: ' d ' }, true);
    expect(closed).toBe(true);
    expect(w.calls.map(([c]) => c)).toEqual(['POST /close-project', 'rename-project-folder']);
    expect(w.called('rename-project-folder')).toEqual([['Old', 'Neu', '/p/Old']]);
    expect(w.current()).toEqual({ id: 'local_Neu', name: 'Neu', description: 'd', path: '/p/Neu' });
    expect(w.session.data.scada_selected_project).toBe('local_Neu');
    await Promise.resolve();
    expect(w.reloads()).toBe(1);
  });
  it('a description-only change does not touch the folder', async () => {
    const w = world();
    await saveProjectInfo(w.env, { id: 'Old', name: 'Old', path: '/p/Old' }, 'Old', { name: 'Old', description: 'new text' }, true);
    expect(w.calls).toEqual([]);
    expect(w.current()).toMatchObject({ name: 'Old', description: 'new text' });
    expect(w.toasts).toEqual([['success', '프로젝트 설정이 저장되었습니다.']]);
  });
  it('a refused rename keeps the dialog open', async () => {
    const w = world({ invoke: { 'rename-project-folder': [{ success: false, message: 'taken' }] } });
    expect(await saveProjectInfo(w.env, { id: 'Old', name: 'Old', path: '/p/Old' }, 'Old', { name: 'X', description: '' }, true)).toBe(false);
    expect(w.toasts).toEqual([['error', '이름 변경 실패: taken']]);
    expect(w.current()?.name).toBe('Old');
  });
});

// The server ends the session of the project the window leaves; the window's own switch marks
// that token before the switch goes out, so its refusals end nothing. A switch that did not
// happen leaves the mark as it was.
describe('the session a switch of the window leaves', () => {
  const recent = (w: ReturnType<typeof world>) => openRecentProject(w.env, { id: 'R', name: 'R', path: '/p/R' }, () => undefined);
  const rename = (w: ReturnType<typeof world>) =>
    saveProjectInfo(w.env, { id: 'Old', name: 'Old', path: '/p/Old' }, 'Old', { name: 'Neu', description: '' }, true);
  it.each([
    ['a recent project opened', recent, {}, 'POST /configure-project', 'tok'],
    ['a recent project the back end refused', recent, { configure: 'refused' as const }, 'POST /configure-project', null],
    ['a rename', rename, { invoke: { 'rename-project-folder': [{ success: true, newPath: '/p/Neu' }] } }, 'rename-project-folder', 'tok'],
    ['a refused rename', rename, { invoke: { 'rename-project-folder': [{ success: false, message: 'taken' }] } }, 'rename-project-folder', null],
  ])('%s', async (_name, act, options, switchCall, after) => {
    const w = world(options);
    w.session.set('scada_session_token', 'tok');
    await act(w);
    expect(w.marks.find(([c]) => c === switchCall)).toEqual([switchCall, 'tok']);
    expect(w.session.get('scada_left_session_token')).toBe(after);
  });
  it("a browser's switch marks nothing: the web server refuses it everything under the token it leaves", async () => {
    const w = world({ isDesktop: false });
    w.session.set('scada_session_token', 'tok');
    await recent(w);
    expect(w.marks.find(([c]) => c === 'POST /configure-project')).toEqual(['POST /configure-project', null]);
  });
  it('a refused switch keeps the mark an earlier switch left', async () => {
    const w = world({ configure: 'down' });
    w.session.set('scada_session_token', 'tok');
    w.session.set('scada_left_session_token', 'tok');
    await recent(w);
    expect(w.session.get('scada_left_session_token')).toBe('tok');
  });
});

describe('import', () => {
  const exists = { success: false, exists: true, projectName: 'Plant', filePath: '/b/Plant.zip' };
  it('asks before overwriting, and declined changes nothing', async () => {
    const w = world({ confirm: false, invoke: { 'import-project': [exists] } });
    expect(await importPackage(w.env)).toBeNull();
    expect(w.called('import-project')).toEqual([[undefined, false]]);
    expect(w.called('confirm')[0]![0]).toBe(
      '동일한 이름의 프로젝트("Plant")가 이미 존재합니다. 덮어쓰시겠습니까?\n(기존 작화 파일 및 데이터베이스가 모두 대체됩니다.)',
    );
    expect(w.alerts).toEqual([]);
  });
  it('accepted: the same package again with overwrite', async () => {
    const w = world({ invoke: { 'import-project': [exists, { success: true, projectName: 'Plant' }] } });
    expect(await importPackage(w.env)).toBe('Plant');
    expect(w.called('import-project')).toEqual([
      [undefined, false],
      ['/b/Plant.zip', true],
    ]);
    expect(w.alerts).toEqual(['프로젝트 "Plant" 가져오기를 완료했습니다.']);
  });
  it.each([
    [[{ success: false, canceled: true }], []],
    [[{ success: false, error: 'bad zip' }], ['가져오기 실패: bad zip']],
    [[exists, { success: false, error: 'locked' }], ['가져오기 실패: locked']],
    [[new Error('gone')], ['가져오기 중 오류 발생: gone']],
  ])('%j', async (answers, alerts) => {
    const w = world({ invoke: { 'import-project': answers } });
    expect(await importPackage(w.env)).toBeNull();
    expect(w.alerts).toEqual(alerts);
  });
});
