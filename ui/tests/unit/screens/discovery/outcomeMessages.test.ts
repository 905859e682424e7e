import { describe, expect, it } from 'vitest';

import { translate } from '../../../../src/i18n/translate';
import { outcomeToast } from '../../../../src/screens/discovery/rules/messages';
import type { FoundPoint } from '../../../../src/screens/discovery/rules/points';
import { buildRanges, defaultAddressTable, defaultFcTable } from '../../../../src/screens/discovery/rules/ranges';
import type { SearchOutcome } from '../../../../src/screens/discovery/rules/search';

const t = (key: string) => translate('ko', key);
const ranges = buildRanges({
  kinds: ['AO', 'BI'],
  enabled: new Set(['AO', 'BI'] as const),
  fcMode: false,
  sixDigit: false,
  serial: false,
  address: defaultAddressTable(),
  fc: defaultFcTable(),
});
const row: FoundPoint = { key: 'tag_502_40001', name: 'Point_40001', type: 'AO', address: '40001', value: 1, status: 'OK' };
const done = (rows: FoundPoint[], failures: Array<{ kind: string; first: number; last: number; error?: string }>): SearchOutcome => ({
  kind: 'done',
  rows,
  failures,
  endpoint: { id: '127.0.0.1', keyPort: '502', commPort: '127.0.0.1:502' },
});
const gaps = [
  { kind: 'AO', first: 40101, last: 40200, error: 'E2' },
  { kind: 'AO', first: 40201, last: 40250, error: 'E2' },
  { kind: 'BI', first: 10001, last: 10064 },
];

describe('what a search tells', () => {
  it.each([
    ['nothing found, failures', done([], gaps), 'network', { type: 'warning', title: '검색된 태그가 없습니다.', detail: '설정된 주소 범위 내에 값을 찾지 못했습니다.\n\n[상세 사유]\nAO: 40101~40250 (E2)\nBI: 10001~10064 (Timeout)' }],
    ['found with failures, network', done([row], gaps.slice(2)), 'network', { type: 'warning', title: '일부 구간 검색 실패', detail: '검색된 태그 외에 다음 구간은 찾지 못했습니다:\nBI: 10001~10064 (Timeout)' }],
    ['found with failures, serial', done([row], gaps.slice(2)), 'serial', { type: 'warning', title: '일부 구간 검색 실패', detail: '검색된 태그 이외의 다음 구간에선 값을 찾지 못했습니다:\nBI: 10001~10064 (Timeout)' }],
    ['nothing and no failure', done([], []), 'network', { type: 'warning', title: '검색된 태그가 없습니다.', detail: '설정된 주소 범위 (AO: 40001~40064, BI: 10001~10064) 내에 등록된 값을 찾지 못했습니다.' }],
    ['found, no failure', done([row], []), 'network', null],
    ['REST, nothing', done([], []), 'rest', { type: 'info', title: '검색된 태그가 없습니다.' }],
    ['the whole search failed', { kind: 'failed', message: '' }, 'network', { type: 'error', title: '태그 검색 실패', detail: '백엔드(엔진) 서버와의 통신 오류가 발생했습니다.\n상세: 확인 불가' }],
    ['no serial record', { kind: 'noRtuConfig' }, 'serial', { type: 'error', title: 'RTU 설정 없음', detail: 'RTU 통신 설정을 찾을 수 없습니다. 통신 설정에서 RTU를 먼저 설정해주세요.' }],
    ['REST refused without a message', { kind: 'restRefused', message: '' }, 'rest', { type: 'error', title: '태그 검색 실패', detail: '알 수 없는 오류' }],
  ] as const)('%s', (_n, outcome, road, want) => expect(outcomeToast(outcome as SearchOutcome, ranges, road, t)).toEqual(want));
});
