// The integration guide of the mobile API, as data: shown in the tab as text nodes and exported
// as an HTML file whose every text is escaped. It describes the routes the mobile server serves.
export interface GuideEndpoint {
  method: 'GET' | 'POST';
  path: string;
  description: string;
  example: string;
  body?: string;
  reply: string;
}

export interface Guide {
  title: string;
  authTitle: string;
  authText: string;
  authHeader: string;
  kindsTitle: string;
  kinds: Array<[string, string]>;
  endpointsTitle: string;
  endpoints: GuideEndpoint[];
}

export const kGuideFile = 'Tavrix_REST_API_api.html';

export function guideBase(tunnelAddress: string, localAddress: string): string {
  const tunnel = tunnelAddress.trim().replace(/\/+$/, '');
  return tunnel !== '' ? tunnel : `http://${localAddress}:5002`;
}

export function buildGuide(t: (key: string) => string, base: string, token: string): Guide {
  const shown = token ? `${token.slice(0, 12)}...` : 'sk_xxx...';
  return {
    title: t('servers.guide.title'),
    authTitle: t('servers.guide.authTitle'),
    authText: t('servers.guide.authText'),
    authHeader: `Authorization: Bearer ${shown}`,
    kindsTitle: t('servers.guide.kindsTitle'),
    kinds: [
      ['AI', t('servers.guide.kind.AI')],
      ['AO', t('servers.guide.kind.AO')],
      ['DI (BI)', t('servers.guide.kind.DI')],
      ['DO (BO)', t('servers.guide.kind.DO')],
      ['AD / AV', t('servers.guide.kind.AV')],
      ['BD / DV', t('servers.guide.kind.DV')],
    ],
    endpointsTitle: t('servers.guide.endpointsTitle'),
    endpoints: [
      { method: 'GET', path: '/api/tags', description: t('servers.guide.ep.tags'), example: `${base}/api/tags`, reply: '{"AI": {"<tag id>": {"name", "address", "value", "quality": "good" | "bad" | "uncertain", ...}}, ...}' },
      { method: 'GET', path: '/api/tags/by-type/{tag_type}', description: t('servers.guide.ep.byType'), example: `${base}/api/tags/by-type/AI`, reply: '{"<tag id>": {...}, ...}' },
      { method: 'GET', path: '/api/tags/count', description: t('servers.guide.ep.count'), example: `${base}/api/tags/count`, reply: '{"status": "success", "count": 120}' },
      { method: 'POST', path: '/api/control', description: t('servers.guide.ep.control'), example: `${base}/api/control`, body: '{"type": "AO", "id": "<tag id>", "value": 22.5}', reply: '{"status": "success"}' },
      { method: 'GET', path: '/health', description: t('servers.guide.ep.health'), example: `${base}/health`, reply: '{"status": "success", "message": "..."}' },
    ],
  };
}

export function escapeHtml(text: string): string {
  return text.replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]!);
}

// A whole page; nothing in it is taken as markup but the fixed tags written here.
export function guideHtml(guide: Guide): string {
  const e = escapeHtml;
  const kinds = guide.kinds.map(([k, v]) => `<tr><td><code>${e(k)}</code></td><td>${e(v)}</td></tr>`).join('');
  const endpoints = guide.endpoints
    .map(
      (ep) =>
        `<section><h3><span class="m">${e(ep.method)}</span> <code>${e(ep.path)}</code></h3><p>${e(ep.description)}</p>` +
        `<pre>${e(`${ep.method} ${ep.example}`)}\n${e(guide.authHeader)}${ep.body ? `\nContent-Type: application/json\n\n${e(ep.body)}` : ''}</pre>` +
        `<pre>${e(ep.reply)}</pre></section>`,
    )
    .join('');
  return (
    `<!DOCTYPE html><html lang="ko"><head><meta charset="utf-8"><title>${e(guide.title)}</title>` +
    '<style>body{font-family:sans-serif;margin:32px;color:#0f172a}pre{background:#f1f5f9;padding:12px;border-radius:6px;white-space:pre-wrap}' +
    'table{border-collapse:collapse}td{border:1px solid #cbd5e1;padding:4px 10px}.m{color:#2563eb}</style></head><body>' +
    `<h1>${e(guide.title)}</h1><h2>${e(guide.authTitle)}</h2><p>${e(guide.authText)}</p><pre>${e(guide.authHeader)}</pre>` +
    `<h2>${e(guide.kindsTitle)}</h2><table>${kinds}</table><h2>${e(guide.endpointsTitle)}</h2>${endpoints}</body></html>`
  );
}
