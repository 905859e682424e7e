import { describe, expect, it, vi } from 'vitest';

import { bars, keepTime, uptimeParts } from '../../../../src/screens/servers/rules/monitor';
import { startMonitorPolling, type MonitorSample } from '../../../../src/screens/servers/rules/monitorPoller';
import { bearerHint, maskToken } from '../../../../src/screens/servers/rules/token';
import { ensureSiteCode, isSiteCode, kPushTopicKey } from '../../../../src/screens/servers/rules/siteCode';
import {
  applyImport,
  changedRows,
  exportCells,
  exposureBody,
  exposureRows,
  groupRows,
  hasServableAlias,
  kDefaultGroupOrder,
  moveGroup,
  setAllMatching,
  visibleRows,
} from '../../../../src/screens/servers/rules/exposure';
import { escapeHtml, guideHtml, buildGuide, guideBase } from '../../../../src/screens/servers/rules/apiGuide';
import { clampSize, failureText, localAddress } from '../../../../src/screens/servers/rules/mobileWindow';
import { parsePort } from '../../../../src/screens/servers/rules/webServer';

describe('the monitor keeps the last 30 response times', () => {
  it('with a fake clock, 35 polls keep exactly the last 30 (a failure as -1)', async () => {
    vi.useFakeTimers();
    try {
      let clock = 0;
      let call = 0;
      const samples: MonitorSample[] = [];
      const poller = startMonitorPolling({
        check: async () => {
          call += 1;
          if (call === 34) throw new Error('down');
          clock += call; // the reply of poll n takes n ms
          return { isRunning: true };
        },
        now: () => clock,
        every: (run, ms) => {
          const timer = setInterval(run, ms);
          return () => clearInterval(timer);
        },
        onSample: (s) => samples.push(s),
      });
      await vi.advanceTimersByTimeAsync(34 * 3000);
      poller.stop();
      await vi.advanceTimersByTimeAsync(30_000);
      const last = samples[samples.length - 1]!;
      expect(call).toBe(35);
      expect(last.times).toHaveLength(30);
      const want = Array.from({ length: 30 }, (_, i) => i + 6).map((n) => (n === 34 ? -1 : n));
      expect(last.times).toEqual(want);
      expect(samples[samples.length - 2]!.running).toBe(false);
      expect(last.running).toBe(true);
    } finally {
      vi.useRealTimers();
    }
  });

  it.each([
    [[], 5, [5]],
    [Array.from({ length: 30 }, (_, i) => i), 99, [...Array.from({ length: 29 }, (_, i) => i + 1), 99]],
  ])('keepTime(%j, %j)', (times, ms, want) => expect(keepTime(times, ms)).toEqual(want));
});

describe('response bars', () => {
  it('scale to the largest success (at least 100), a failure full and red', () => {
    expect(bars([20, 120, 400, -1])).toEqual([
      { heightPercent: 5, colour: 'green', failed: false },
      { heightPercent: 30, colour: 'amber', failed: false },
      { heightPercent: 100, colour: 'red', failed: false },
      { heightPercent: 100, colour: 'red', failed: true },
    ]);
    expect(bars([50])[0]!.heightPercent).toBe(50);
  });
});

describe('uptime', () => {
  it.each([
    [0, 's', 0, 0, 0],
    [59, 's', 0, 0, 59],
    [61, 'm', 0, 1, 1],
    [3600 * 2 + 125, 'h', 2, 2, 5],
  ])('%d s', (seconds, unit, h, m, s) => expect(uptimeParts(seconds)).toEqual({ unit, h, m, s }));
});

describe('token mask', () => {
  it.each([
    ['', ''],
    ['abc', 'abc'],
    ['sk_0123456789', 'sk_012345678•'],
    ['sk_0123456789abcdef', 'sk_012345678•••••••'],
  ])('%j -> %j', (token, want) => expect(maskToken(token)).toBe(want));
  it('the header hint shows only the first 12 characters', () => {
    expect(bearerHint('sk_0123456789abcdef')).toBe('Authorization: Bearer sk_012345678...');
    expect(bearerHint('')).toBe('Authorization: Bearer sk_xxx...');
  });
});

describe('site code of the push topic', () => {
  const fixed = (bytes: Uint8Array) => bytes.forEach((_, i) => (bytes[i] = i * 17));
  it.each([
    ['nothing stored', null, true],
    ['the old token stored', 'sk_live_abcdefabcdef0123456789', true],
    ['a code stored', 'site-0123456789abcdef0123', false],
  ])('%s', (_what, stored, writes) => {
    const store = new Map<string, string>();
    if (stored !== null) store.set(kPushTopicKey, stored);
    const code = ensureSiteCode((k) => store.get(k) ?? null, (k, v) => store.set(k, v), fixed);
    expect(isSiteCode(code)).toBe(true);
    expect(store.get(kPushTopicKey)).toBe(code);
    if (writes) expect(code).toBe('site-00112233445566778899');
    else expect(code).toBe(stored);
  });
  it('is made once: a second call keeps it', () => {
    const store = new Map<string, string>();
    let n = 0;
    const random = (bytes: Uint8Array) => bytes.fill(++n);
    const first = ensureSiteCode((k) => store.get(k) ?? null, (k, v) => store.set(k, v), random);
    expect(ensureSiteCode((k) => store.get(k) ?? null, (k, v) => store.set(k, v), random)).toBe(first);
  });
});

const answer = {
  AI: {
    AI_1: { id: 'AI_1', name: 'Supply temp', type: 'AI', address: '40001', alias: 'SAT', mobile_expose: 1, unit: '°C', scale: 10, read_expr: 'x/10' },
    AI_2: { id: 'AI_2', name: 'Return temp', type: 'AI', address: '40002', alias: '', mobile_expose: 0 },
  },
  BO: { BO_1: { id: 'BO_1', name: 'Pump', type: 'BO', address: '00001', alias: 'PUMP', mobile_expose: 'false' } },
  XY: { XY_1: { id: 'XY_1', name: 'Odd', type: 'XY', address: '', mobileExpose: true } },
};

describe('exposure rows', () => {
  it('read the flag only as true, 1 or "true"', () => {
    expect(exposureRows(answer).map((r) => [r.key, r.mobileExpose])).toEqual([
      ['AI_1', true],
      ['AI_2', false],
      ['BO_1', false],
      ['XY_1', true],
    ]);
  });
  it.each([
    ['an alias with exposure not off', answer, true],
    ['aliases only on tags switched off', { BO: answer.BO, AI: { AI_2: answer.AI.AI_2 } }, false],
    ['exposed without alias', { XY: answer.XY }, false],
    ['no tags', {}, false],
  ])('start allowed: %s', (_w, tags, want) => expect(hasServableAlias(tags)).toBe(want));

  it('groups in BI, BO, AI, AO, DV, AV order, others after; ▲/▼ move', () => {
    const rows = exposureRows(answer);
    expect(groupRows(rows, kDefaultGroupOrder).map((g) => g.type)).toEqual(['BO', 'AI', 'XY']);
    const shown = ['BO', 'AI', 'XY'];
    expect(moveGroup(shown, 'AI', -1)).toEqual(['AI', 'BO', 'XY']);
    expect(moveGroup(shown, 'XY', 1)).toEqual(shown);
  });
  it('monitoring lists exposed rows only; the search matches name or key', () => {
    const rows = exposureRows(answer);
    expect(visibleRows(rows, '', false).map((r) => r.key)).toEqual(['AI_1', 'XY_1']);
    expect(visibleRows(rows, 'ai_2', true).map((r) => r.key)).toEqual(['AI_2']);
    expect(setAllMatching(rows, 'temp', true).map((r) => r.mobileExpose)).toEqual([true, true, false, true]);
  });
  it('an import row "o" without alias stays unexposed; unknown keys are skipped', () => {
    const rows = exposureRows(answer);
    const result = applyImport(rows, [
      { '태그 키 (Key)': 'AI_2', '표준 Alias': '', '모바일 송출 (O/X)': 'o' },
      { '태그 키 (Key)': 'BO_1', '표준 Alias': 'PUMP_1', '모바일 송출 (O/X)': 'o' },
      { '태그 키 (Key)': 'nope', '표준 Alias': 'X', '모바일 송출 (O/X)': 'O' },
    ]);
    expect(result.applied).toBe(2);
    expect(result.rows.find((r) => r.key === 'AI_2')!.mobileExpose).toBe(false);
    expect(result.rows.find((r) => r.key === 'BO_1')).toMatchObject({ alias: 'PUMP_1', mobileExpose: true });
    expect(changedRows(result.rows, rows).map((r) => r.key)).toEqual(['BO_1']);
    expect(changedRows(rows, rows)).toEqual([]);
  });
  it('a saved row keeps every other column', () => {
    const row = { ...exposureRows(answer)[0]!, mobileExpose: false };
    expect(exposureBody(row)).toMatchObject({ key: 'AI_1', id: 'AI_1', name: 'Supply temp', type: 'AI', address: '40001', unit: '°C', scale: 10, read_expr: 'x/10', alias: 'SAT', mobileExpose: false });
  });
  it('exports O/X under the six headers', () => {
    expect(exportCells(exposureRows({ AI: { AI_1: answer.AI.AI_1 } }))).toEqual([
      ['태그 키 (Key)', '태그 이름 (Name)', '종류 (Type)', '물리 주소 (Address)', '표준 Alias', '모바일 송출 (O/X)'],
      ['AI_1', 'Supply temp', 'AI', '40001', 'SAT', 'O'],
    ]);
  });
});

describe('the guide', () => {
  it('escapes every text and shows only the token head', () => {
    const t = (key: string) => (key === 'servers.guide.title' ? '<script>x</script>' : key);
    const html = guideHtml(buildGuide(t, guideBase('https://site.example/"a"', '10.0.0.2'), 'sk_0123456789SECRETPART'));
    expect(html).not.toContain('<script>');
    expect(html).toContain('&lt;script&gt;x&lt;/script&gt;');
    expect(html).toContain('https://site.example/&quot;a&quot;/api/tags/by-type/AI');
    expect(html).not.toContain('SECRETPART');
    expect(escapeHtml(`&<>"'`)).toBe('&amp;&lt;&gt;&quot;&#39;');
  });
  it.each([
    ['', '192.168.0.7', 'http://192.168.0.7:5002'],
    ['https://t.example/', '192.168.0.7', 'https://t.example'],
  ])('base of %j', (tunnel, local, want) => expect(guideBase(tunnel, local)).toBe(want));
});

describe('window and addresses', () => {
  it.each([
    [1500, 900, { width: 1920, height: 1080 }, { width: 1500, height: 900 }],
    [1500, 900, { width: 1280, height: 720 }, { width: 1260, height: 700 }],
    [100, 100, { width: 1920, height: 1080 }, { width: 900, height: 600 }],
  ])('%d x %d in %j', (w, h, vp, want) => expect(clampSize(w, h, vp)).toEqual(want));
  it.each([
    ['10.1.2.3', 'localhost', '10.1.2.3'],
    ['127.0.0.1', 'scada.local', 'scada.local'],
    [null, '127.0.0.1', '192.168.0.x'],
    [null, 'localhost', '192.168.0.x'],
  ])('local address %j / %j', (ip, host, want) => expect(localAddress(ip, host)).toBe(want));
  it('failure texts', () => {
    expect(failureText({ body: { message: 'Failed to bind' } }, 'down')).toBe('Failed to bind');
    expect(failureText(Object.assign(new Error('Network Error'), { code: 'ERR_NETWORK' }), 'down')).toBe('down');
    expect(failureText(new Error('boom'), 'down')).toBe('boom');
  });
  it.each([
    ['8080', 8080],
    ['0', 0],
    ['70000', null],
    ['abc', null],
  ])('port %j', (text, want) => expect(parsePort(text)).toBe(want));
});
