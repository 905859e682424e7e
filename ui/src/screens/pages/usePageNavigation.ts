// The page history of the back and forward buttons, and the route's "page" query kept in step
// with the active page.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useLocation, useSearchParams } from 'react-router-dom';

import { pageName } from '../../canvas/model';
import { useProjectStore } from '../../session/project/projectStore';
import { canStep, kEmptyNavigation, step, visit, type NavigationHistory } from './navigationHistory';

// `ready`: the project loaded and the route's page applied; what came before is not history.
export function usePageHistory(ready: boolean) {
  const activePageId = useProjectStore((s) => s.activePageId);
  const [history, setHistory] = useState<NavigationHistory>(kEmptyNavigation);
  // Set while back or forward makes a page active, so that change is not recorded.
  const walking = useRef(false);
  useEffect(() => {
    if (walking.current) {
      walking.current = false;
      return;
    }
    if (ready && useProjectStore.getState().pages.some((page) => page.id === activePageId)) setHistory((h) => visit(h, activePageId));
  }, [activePageId, ready]);
  const go = useCallback(
    (by: -1 | 1) => {
      const next = step(history, by);
      if (!next) return;
      const id = next.history[next.index]!;
      setHistory(next);
      if (id !== useProjectStore.getState().activePageId) {
        walking.current = true;
        useProjectStore.getState().patch({ activePageId: id });
      }
    },
    [history],
  );
  return { back: () => go(-1), forward: () => go(1), canBack: canStep(history, -1), canForward: canStep(history, 1) };
}

// The route's query as it stands now. A screen's own navigation (a click opening a tab) can land
// between this component's render and its effect; a write from the rendered copy would undo it.
// None when the route has moved to another path since the render: that path's render writes it.
function liveParams(renderedPath: string, rendered: URLSearchParams): URLSearchParams | undefined {
  const hash = window.location.hash;
  if (!hash.startsWith('#/')) return new URLSearchParams(rendered);
  const at = hash.indexOf('?');
  if ((at < 0 ? hash.slice(1) : hash.slice(1, at)) !== renderedPath) return undefined;
  return new URLSearchParams(at < 0 ? '' : hash.slice(at + 1));
}

// Not in pop-out or viewer windows: once the pages are loaded the query picks the page (by name
// or id); after that every change of the active page writes its name to the query. Answers
// whether that first choice is made.
export function usePageRouteSync(enabled: boolean): boolean {
  const [params, setParams] = useSearchParams();
  const { pathname } = useLocation();
  const loading = useProjectStore((s) => s.isProjectLoading);
  const pages = useProjectStore((s) => s.pages);
  const activePageId = useProjectStore((s) => s.activePageId);
  const applied = useRef(false);
  const [ready, setReady] = useState(false);
  const paramsNow = useRef(params);
  paramsNow.current = params;
  const pathNow = useRef(pathname);
  pathNow.current = pathname;

  useEffect(() => {
    if (loading || applied.current || pages.length === 0) return;
    applied.current = true;
    const wanted = enabled ? paramsNow.current.get('page') : null;
    const page = wanted ? (pages.find((p) => p.name === wanted) ?? pages.find((p) => p.id === wanted)) : undefined;
    if (page && !page.isFolder) useProjectStore.getState().patch({ activePageId: page.id });
    setReady(true);
  }, [enabled, loading, pages]);

  useEffect(() => {
    if (!enabled || !applied.current) return;
    const name = pageName(useProjectStore.getState().pages.find((p) => p.id === activePageId));
    const next = liveParams(pathNow.current, paramsNow.current);
    if (!name || !next || next.get('page') === name) return;
    next.set('page', name);
    setParams(next, { replace: true });
  }, [enabled, activePageId, setParams, ready, pathname]);
  return ready;
}
