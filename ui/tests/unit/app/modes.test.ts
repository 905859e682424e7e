import { describe, expect, it } from 'vitest';

import { openRouteOf, planLogin, rememberOpenRoute } from '../../../src/app/modes';
import { editModeOf } from '../../../src/app/routes';
import { memoryStore } from '../testing/memoryStore';

const project = { id: 'p1', name: 'Plant A', path: '/home/u/Documents/Tavrix/projects/Plant A' };

describe('the route a window returns to after its page was reloaded', () => {
  it('is kept per user, and only for the two working modes', () => {
    const session = memoryStore();
    expect(openRouteOf(session, 'admin')).toBeNull();
    rememberOpenRoute(session, 'admin', '/edit/graphic?page=desk-page-2');
    expect(openRouteOf(session, 'admin')).toBe('/edit/graphic?page=desk-page-2');
    expect(openRouteOf(session, 'op1')).toBeNull();
    rememberOpenRoute(session, 'admin', '/login');
    expect(openRouteOf(session, 'admin')).toBeNull();
    session.set('scada_open_route', 'not json');
    expect(openRouteOf(session, 'admin')).toBeNull();
  });

  it('is where the automatic login of a reloaded window goes, in that route mode', () => {
    const session = memoryStore();
    rememberOpenRoute(session, 'admin', '/monitor/graphic?page=desk-page-2');
    const plan = planLogin(project, 'admin', 'edit', session, memoryStore(), true);
    expect(plan.navigate).toBe('/monitor/graphic?page=desk-page-2');
    expect(session.data.scada_mode).toBe('monitoring');
  });

  it('is ignored by an ordinary login', () => {
    const session = memoryStore();
    rememberOpenRoute(session, 'admin', '/monitor/graphic?page=desk-page-2');
    const plan = planLogin(project, 'admin', 'edit', session, memoryStore());
    expect(plan.navigate).toBe('/edit/graphic');
    expect(session.data.scada_mode).toBe('edit');
  });

  it('leaves a reload with nothing kept to the usual start', () => {
    const plan = planLogin(project, 'admin', 'edit', memoryStore(), memoryStore(), true);
    expect(plan.navigate).toBe('/edit/graphic');
  });
});

describe('the mode of a window that has just logged in', () => {
  it('is the stored mode while the route is still the login screen, then the route mode', () => {
    const session = memoryStore({ scada_mode: 'edit' });
    expect(editModeOf('/login', true, session)).toBe(true);
    expect(editModeOf('/login', false, session)).toBe(false);
    expect(editModeOf('/monitor/graphic', true, session)).toBe(false);
    expect(editModeOf('/edit/graphic', true, memoryStore({ scada_mode: 'monitoring' }))).toBe(true);
  });
});
