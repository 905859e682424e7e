import { describe, expect, it } from 'vitest';

import { planLogin, nativeEngineAction, switchMode, windowTitle, type SwitchContext } from '../../../src/app/modes';
import type { ConfirmRequest } from '../../../src/notifications/AlertProvider';
import { confirmWithDefaults } from '../../../src/notifications/AlertProvider';
import { alertKind } from '../../../src/notifications/alertStyle';
import { readAllSettings } from '../../../src/settings/settingsKeys';
import { memoryStore } from '../testing/memoryStore';
import { translate } from '../../../src/i18n/translate';

describe('settings read back', () => {
  it('defaults when nothing is stored', () => {
    const s = readAllSettings(() => null);
    expect(s).toMatchObject({ globalTheme: 'light', globalFont: 'Inter', globalShowCoords: true, isOperationMode: false, autoRefreshHours: 0, autoRefreshTime: '', autoRotateIdleMinutes: 10, autoRotateIntervalSeconds: 60, autoRotateTargetPages: [], pageTransition: 'none' });
  });
  it.each([
    ['scada_show_coords', 'no', 'globalShowCoords', true],
    ['scada_show_coords', 'false', 'globalShowCoords', false],
    ['scada_touch_mode', 'TRUE', 'isTouchMode', false],
    ['scada_touch_mode', 'true', 'isTouchMode', true],
    ['scada_auto_rotate_targets', '{not json', 'autoRotateTargetPages', []],
    ['scada_auto_rotate_targets', '{"a":1}', 'autoRotateTargetPages', []],
    ['scada_auto_rotate_targets', '["p1","p2"]', 'autoRotateTargetPages', ['p1', 'p2']],
    ['scada_auto_refresh_hours', '1.5', 'autoRefreshHours', 1.5],
    ['scada_auto_rotate_idle', 'x', 'autoRotateIdleMinutes', 10],
    ['scada_theme', 'cyber', 'globalTheme', 'cyber'],
  ])('%s=%s reads %s as %j', (key, stored, name, want) => {
    const s = readAllSettings((k) => (k === key ? stored : null)) as unknown as Record<string, unknown>;
    expect(s[name]).toEqual(want);
  });
});

describe('login hand-off', () => {
  it.each([
    ['operator', {}, '/monitor/graphic?viewer=true', false],
    ['admin', { scada_operation_mode: 'true' }, '/monitor/graphic', true],
    ['admin', {}, '/edit/graphic', true],
    ['', {}, '/edit/graphic', true],
  ])('%s with %j goes to %s', (user, local, target, sidebar) => {
    const session = memoryStore({ scada_preserved_page: 'p9' });
    const plan = planLogin({ id: '1', name: 'Plant', path: '/p' }, user, undefined, session, memoryStore(local));
    expect(plan.navigate).toBe(target);
    expect(plan.openSidebar).toBe(sidebar);
    expect(plan.activePage).toBe('p9');
    expect(session.data).toEqual({
      scada_auth: 'true',
      scada_project: '{"id":"1","name":"Plant","path":"/p"}',
      scada_user: user || 'admin',
      scada_mode: 'monitoring',
    });
  });
});

describe('mode switch', () => {
  function context(over: Partial<SwitchContext>) {
    const calls: string[] = [];
    let confirm: ConfirmRequest | undefined;
    const c: SwitchContext = {
      isEditMode: true,
      hasUnsavedChanges: false,
      isDesktop: false,
      isViewerWindow: false,
      launchViewer: () => calls.push('launchViewer'),
      forceSave: async () => (calls.push('save'), { saved: true as const }),
      clearUnsaved: () => calls.push('clearUnsaved'),
      showConfirm: (r) => (confirm = r),
      toastSuccess: (m) => calls.push('toast ' + m),
      toastError: (m) => calls.push('error ' + m),
      toastWarning: (m) => calls.push('warning ' + m),
      restoreMainWindow: () => calls.push('restore'),
      enterEdit: () => calls.push('enterEdit'),
      t: (key) => translate('ko', key),
      ...over,
    };
    switchMode(c);
    return { calls, confirm: () => confirm };
  }
  it.each([
    [{ isEditMode: true }, ['launchViewer']],
    [{ isEditMode: false }, ['enterEdit']],
    [{ isEditMode: false, isDesktop: true, isViewerWindow: true }, ['restore']],
    [{ isEditMode: false, isDesktop: false, isViewerWindow: true }, ['enterEdit']],
  ])('%j', (over, want) => expect(context(over).calls).toEqual(want));

  it('unsaved changes ask first; cancel keeps edit mode, "저장 안 함" leaves without saving', async () => {
    const asked = context({ hasUnsavedChanges: true, isDesktop: true });
    const request = confirmWithDefaults(asked.confirm()!);
    expect([request.title, request.cancelText, request.thirdButtonText, request.confirmText, request.showThirdButton]).toEqual([
      '저장되지 않은 변경사항',
      '취소',
      '저장 안 함',
      '저장 후 실행',
      true,
    ]);
    request.onCancel?.();
    expect(asked.calls).toEqual([]);
    request.onThirdButton?.();
    expect(asked.calls).toEqual(['clearUnsaved', 'launchViewer']);
  });

  it('"저장 후 실행" saves, says so, then hands over; a failed save stays', async () => {
    const ok = context({ hasUnsavedChanges: true, isDesktop: true });
    ok.confirm()!.onConfirm?.();
    await new Promise((r) => setTimeout(r, 0));
    expect(ok.calls).toEqual(['save', 'toast 저장되었습니다.', 'launchViewer']);
    const bad = context({ hasUnsavedChanges: true, isDesktop: true, forceSave: () => Promise.reject(new Error('disk full')) });
    bad.confirm()!.onConfirm?.();
    await new Promise((r) => setTimeout(r, 0));
    expect(bad.calls).toEqual(['error 저장 실패: disk full']);
  });

  it.each([
    [{ saved: false, reason: 'no-folder' } as const, ['warning 프로젝트 폴더가 없어 저장되지 않았습니다.', 'launchViewer']],
    [{ saved: false, reason: 'error', message: 'disk full' } as const, ['error 저장 실패: disk full']],
  ])('"저장 후 실행" that saved nothing says so and keeps the unsaved mark: %j', async (outcome, want) => {
    const c = context({ hasUnsavedChanges: true, isDesktop: true, forceSave: async () => outcome });
    c.confirm()!.onConfirm?.();
    await new Promise((r) => setTimeout(r, 0));
    expect(c.calls).toEqual(want);
  });

  it.each([
    ['ko', '브라우저에서는 저장할 수 없습니다 — 데스크톱 창에서 편집하세요.', '감시 모드로 전환'],
    ['en', 'A browser cannot save — edit in the desktop window.', 'Switch to monitoring'],
  ] as const)('a browser with unsaved changes says it cannot save and offers no save (%s)', (lang, reason, leave) => {
    const asked = context({ hasUnsavedChanges: true, isDesktop: false, t: (key) => translate(lang, key) });
    const request = confirmWithDefaults(asked.confirm()!);
    expect(request.message?.split('\n')[0]).toBe(reason);
    expect([request.confirmText, request.showThirdButton]).toEqual([leave, false]);
    request.onCancel?.();
    expect(asked.calls).toEqual([]);
    request.onConfirm?.();
    expect(asked.calls).toEqual(['launchViewer']);
  });

  it('a confirmation without texts after an unsaved-changes one has only the defaults', () => {
    confirmWithDefaults({ title: 'x', showThirdButton: true, confirmText: '저장 후 실행' });
    expect(confirmWithDefaults({ title: 'y' })).toMatchObject({ confirmText: '확인', cancelText: '취소', showThirdButton: false });
  });

  it.each([
    [false, false, null, 'start'],
    [true, false, null, 'stop'],
    [true, true, 'native', 'start'],
    [false, false, 'external', 'none'],
    [true, false, 'external', 'stop'],
    [true, true, 'external', 'none'],
  ])('engine: edit %s live %s choice %s -> %s', (edit, live, choice, want) => expect(nativeEngineAction(edit, live, choice)).toBe(want));

  it('titles', () => {
    expect(windowTitle('Tavrix', true)).toBe('Tavrix (편집모드)');
    expect(windowTitle('Tavrix', false)).toBe('Tavrix (감시모드)');
  });
});

describe('alert style', () => {
  it.each([
    ['저장 실패', 'error'],
    ['저장되었습니다', 'success'],
    ['중복된 이름', 'warning'],
    ['Connection ERROR', 'error'],
    ['복사 실패', 'error'],
    ['안녕하세요', 'info'],
  ])('%s -> %s', (text, kind) => expect(alertKind(text)).toBe(kind));
});
