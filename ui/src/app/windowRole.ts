// A window's role, from the shell's label, the router's query and the page URL.

export interface WindowRole {
  windowLabel: string;
  isPopout: boolean;
  isViewer: boolean;
  pageId: string | null;
}

export function computeWindowRole(label: string | null | undefined, routeQuery: URLSearchParams, pageUrl: string): WindowRole {
  const windowLabel = label || 'main';
  let pageQuery: URLSearchParams;
  try {
    pageQuery = new URL(pageUrl).searchParams;
  } catch {
    pageQuery = new URLSearchParams();
  }
  return {
    windowLabel,
    isPopout: windowLabel.startsWith('popout_') || routeQuery.get('popout') === 'true' || pageUrl.includes('popout=true'),
    isViewer: windowLabel === 'viewer' || routeQuery.get('viewer') === 'true' || pageUrl.includes('viewer=true'),
    pageId: routeQuery.get('pageId') ?? pageQuery.get('pageId'),
  };
}

export type RoleView = 'main' | 'alarm' | '3d' | 'bems';

// Labels without a row of their own get the main view under their own label.
export function viewForLabel(label: string): RoleView {
  switch (label) {
    case 'popout_alarm':
      return 'alarm';
    case 'popout_3d':
      return '3d';
    case 'popout_bems':
      return 'bems';
    default:
      return 'main';
  }
}

// The route query lives after the "#": "#/monitor/graphic?viewer=true".
export function splitHash(hash: string): { path: string; query: URLSearchParams } {
  const text = hash.startsWith('#') ? hash.slice(1) : hash;
  const q = text.indexOf('?');
  return q < 0
    ? { path: text, query: new URLSearchParams() }
    : { path: text.slice(0, q), query: new URLSearchParams(text.slice(q + 1)) };
}
