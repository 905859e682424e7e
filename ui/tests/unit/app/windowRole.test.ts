import { describe, expect, it } from 'vitest';

import { computeWindowRole, splitHash, viewForLabel } from '../../../src/app/windowRole';

describe('window role', () => {
  const base = 'http://host:8080/index.html';
  const cases: Array<{ label: string | null; hash: string; url: string; want: ReturnType<typeof computeWindowRole> }> = [
    { label: null, hash: '#/monitor/graphic', url: base, want: { windowLabel: 'main', isPopout: false, isViewer: false, pageId: null } },
    { label: 'popout_p7', hash: '#/monitor/graphic', url: `${base}?popout=true&pageId=p7&projectPath=/x`, want: { windowLabel: 'popout_p7', isPopout: true, isViewer: false, pageId: 'p7' } },
    { label: 'main', hash: '#/monitor/bems?popout=true', url: `${base}#/monitor/bems?popout=true`, want: { windowLabel: 'main', isPopout: true, isViewer: false, pageId: null } },
    { label: 'viewer', hash: '#/monitor/graphic', url: `${base}?viewer=true`, want: { windowLabel: 'viewer', isPopout: false, isViewer: true, pageId: null } },
    { label: 'main', hash: '#/monitor/graphic?viewer=true', url: `${base}#/monitor/graphic?viewer=true`, want: { windowLabel: 'main', isPopout: false, isViewer: true, pageId: null } },
    { label: 'main', hash: '#/monitor/graphic?pageId=r1', url: `${base}?pageId=u1#/monitor/graphic?pageId=r1`, want: { windowLabel: 'main', isPopout: false, isViewer: false, pageId: 'r1' } },
    { label: '', hash: '', url: `${base}?pageId=u1`, want: { windowLabel: 'main', isPopout: false, isViewer: false, pageId: 'u1' } },
  ];
  it.each(cases)('$label $url', (c) => {
    expect(computeWindowRole(c.label, splitHash(c.hash).query, c.url)).toEqual(c.want);
  });

  it.each([
    ['main', 'main'],
    ['popout_alarm', 'alarm'],
    ['popout_3d', '3d'],
    ['popout_bems', 'bems'],
    ['popout_page1', 'main'],
    ['viewer', 'main'],
    ['security_dashboard', 'main'],
    ['project_1765000000000', 'main'],
  ])('label %s shows the %s view', (label, view) => expect(viewForLabel(label)).toBe(view));
});
