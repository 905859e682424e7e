import { describe, expect, it } from 'vitest';

import { kHelpCategories, type HelpBlock } from '../../../../src/screens/help/helpContent';
import { kHelpCategoriesEn } from '../../../../src/screens/help/helpContentEn';
import { resultCount, searchHelp } from '../../../../src/screens/help/helpSearch';
import { afterClick, kNoSecretClicks, revealed } from '../../../../src/screens/help/secretClicks';
import { networkRows, protocolFooter, successPercent } from '../../../../src/screens/help/networkRows';
import { isLogoDataUrl, isWebAddress } from '../../../../src/screens/help/brandingRules';

describe('help topics', () => {
  it('categories and topics in their order', () => {
    expect(kHelpCategories.map((c) => [c.category, c.icon, c.topics.map((t) => t.title)])).toEqual([
      ['시작하기', 'Zap', ['Tavrix 소개', '프로젝트 생성 및 열기', '편집 모드와 감시 모드']],
      ['그래픽 편집', 'Monitor', ['페이지 관리', '컴포넌트 배치', '컴포넌트 편집', '이미지 삽입']],
      ['태그 관리', 'Tag', ['태그 개요', '태그 등록 및 편집', '태그 바인딩']],
      ['통신 설정', 'Database', ['Modbus RTU 설정', 'Modbus TCP 설정', 'BACnet/IP 설정', 'BACnet MS/TP 설정']],
      ['알람 관리', 'Bell', ['알람 설정', '경보이력']],
      ['마우스 및 키보드', 'MousePointer2', ['마우스 조작', '키보드 단축키']],
      ['모바일 및 외부 연동', 'Smartphone', ['모바일 서버 개요', '태그 데이터 요청 API 규격', '웹 서버(PC 브라우저) 접속']],
    ]);
  });

  it.each([
    ['디바이스 인스턴스', [['통신 설정', ['BACnet/IP 설정', 'BACnet MS/TP 설정']]], 2],
    ['BACNET', [['통신 설정', ['BACnet/IP 설정', 'BACnet MS/TP 설정']]], 2],
    ['ctrl + shift + s', [['마우스 및 키보드', ['키보드 단축키']]], 1],
    ['9600bps', [['통신 설정', ['Modbus RTU 설정']]], 1],
    // Markup words are not text.
    ['<table', [], 0],
    ['없는단어', [], 0],
  ] as const)('search %j', (query, want, count) => {
    const found = searchHelp(kHelpCategories, query);
    expect(found.map((c) => [c.category, c.topics.map((t) => t.title)])).toEqual(want);
    expect(resultCount(found)).toBe(count);
  });

  it('an empty search keeps every topic', () => expect(resultCount(searchHelp(kHelpCategories, '  '))).toBe(21));

  // The English help is the Korean one translated: the same icons, topics and block shapes.
  const shape = (b: HelpBlock) => ('table' in b ? `table ${b.table.head.length} ${b.table.rows.map((r) => r.length).join(',')}` : 'ul' in b ? `ul ${b.ul.length}` : Object.keys(b)[0]);
  it('the English help has the Korean one’s shape, and no Korean text', () => {
    const outline = (cs: typeof kHelpCategories) => cs.map((c) => [c.icon, c.topics.map((t) => t.blocks.map(shape))]);
    expect(outline(kHelpCategoriesEn)).toEqual(outline(kHelpCategories));
    expect(JSON.stringify(kHelpCategoriesEn)).not.toMatch(/[\uAC00-\uD7A3]/);
    expect(searchHelp(kHelpCategoriesEn, 'device instance').map((c) => [c.category, c.topics.map((t) => t.title)])).toEqual([['Communication', ['BACnet/IP settings', 'BACnet MS/TP settings']]]);
  });
});

describe('About: the hidden OEM entry', () => {
  const run = (clicks: ReadonlyArray<[number, boolean]>) => revealed(clicks.reduce((s, [at, shift]) => afterClick(s, at, shift), kNoSecretClicks));
  it.each([
    ['five Shift+clicks within 3 s each', [[0, true], [1000, true], [3900, true], [6800, true], [9700, true]], true],
    ['four, a pause over 3 s, one', [[0, true], [500, true], [1000, true], [1500, true], [4600, true]], false],
    ['four, a pause over 3 s, five more', [[0, true], [500, true], [1000, true], [1500, true], [4600, true], [4700, true], [4800, true], [4900, true], [5000, true]], true],
    ['plain clicks do not count', [[0, true], [100, false], [200, false], [300, true], [400, true], [500, true]], false],
    ['exactly 3 s apart still counts', [[0, true], [3000, true], [6000, true], [9000, true], [12000, true]], true],
  ] as const)('%s', (_name, clicks, want) => expect(run(clicks as unknown as ReadonlyArray<[number, boolean]>)).toBe(want));
});

describe('network status', () => {
  it.each([
    [{ reads: 10, readErrors: 1, writes: 0 }, true, 90],
    [{ reads: 3, readErrors: 1, writes: 0 }, true, 67],
    [{ reads: 0, readErrors: 0, writes: 5 }, true, 0],
    [{ reads: 10, readErrors: 0, writes: 0 }, false, 0],
  ])('%j enabled %s: %d %%', (c, enabled, want) => expect(successPercent(c, enabled)).toBe(want));

  it('two TCP records make two rows with their defaults', () => {
    const rows = networkRows({ enabledCommType: 'tcp', tcpConfig: [{ ip: '127.0.0.1', port: '1502', slaveId: '3' }, {}], rtuConfig: [], bacnetIpConfig: [] });
    expect(rows.map((r) => [r.name, r.device, r.station, r.number, r.description])).toEqual([
      ['Modbus TCP 1', 'TCP/IP', '127.0.0.1', '3', 'Port 1502'],
      ['Modbus TCP 2', 'TCP/IP', '0.0.0.0', '1', 'Port 502'],
    ]);
  });
  it('RTU and BACnet/IP defaults, and no protocol', () => {
    expect(networkRows({ enabledCommType: 'rtu', tcpConfig: [], rtuConfig: [{}], bacnetIpConfig: [] }).map((r) => [r.name, r.device, r.station, r.number, r.description])).toEqual([
      ['Modbus RTU 1', 'COM1', '9600bps', '1', '8-N-1'],
    ]);
    expect(networkRows({ enabledCommType: 'bacnet_ip', tcpConfig: [], rtuConfig: [], bacnetIpConfig: [{}] }).map((r) => [r.device, r.station, r.number, r.description])).toEqual([
      ['UDP/IP', '0.0.0.0', '-', 'Port 47808'],
    ]);
    const none = networkRows({ enabledCommType: null, tcpConfig: [{}], rtuConfig: [], bacnetIpConfig: [] });
    expect(none.map((r) => [r.kind, r.enabled])).toEqual([['none', false]]);
    expect(protocolFooter('bacnet_ip')).toBe('BACNET_IP');
    expect(protocolFooter(null)).toBeNull();
  });
});

describe('branding and home page checks', () => {
  it.each([
    ['data:image/png;base64,AAA', true],
    ['data:image/svg+xml;base64,PHN2Zz4=', true],
    ['data:image/jpeg;base64,AAA', true],
    ['data:text/html;base64,AAA', false],
    ['javascript:alert(1)', false],
    ['', false],
  ])('logo %j: %s', (url, want) => expect(isLogoDataUrl(url)).toBe(want));
  it.each([
    ['https://example.invalid/', true],
    ['http://127.0.0.1:8080/', true],
    ['javascript:alert(1)', false],
    ['file:///etc/passwd', false],
    [undefined, false],
  ])('home %j: %s', (url, want) => expect(isWebAddress(url)).toBe(want));
});
