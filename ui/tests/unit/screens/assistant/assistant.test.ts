import { describe, expect, it } from 'vitest';

import {
  answerText,
  assembleMessages,
  clampButton,
  documentContext,
  httpFailure,
  nextUsage,
  parseHistory,
  pastThreshold,
  summaryTags,
  systemText,
  usageToday,
  type ChatMessage,
} from '../../../../src/screens/assistant/rules/chat';
import { daysWithoutAccident, percentDone, toggleItem } from '../../../../src/screens/assistant/rules/maintenance';

describe('chat assembly', () => {
  it('8 messages: the system text, the last 5 user and assistant messages, the question', () => {
    const history: ChatMessage[] = [
      { id: '1', role: 'assistant', content: 'greeting' },
      { id: 'a', role: 'user', content: 'q1' },
      { id: 'b', role: 'assistant', content: 'a1' },
      { id: 'c', role: 'system', content: '[오류 발생] x' },
      { id: 'd', role: 'user', content: 'q2' },
      { id: 'e', role: 'assistant', content: 'a2' },
      { id: 'f', role: 'user', content: 'q3' },
      { id: 'g', role: 'assistant', content: 'a3' },
    ];
    expect(assembleMessages('SYS', history, 'q4')).toEqual([
      { role: 'system', content: 'SYS' },
      { role: 'assistant', content: 'a1' },
      { role: 'user', content: 'q2' },
      { role: 'assistant', content: 'a2' },
      { role: 'user', content: 'q3' },
      { role: 'assistant', content: 'a3' },
      { role: 'user', content: 'q4' },
    ]);
  });

  it('the system text', () => {
    const tags = summaryTags({ AI: { AI_1: { id: 'AI_1', name: '급기온도', value: '1.0' }, AI_2: { name: '환기온도', value: '2.0' } } }, { AI_1: 23.5 });
    const text = systemText({
      projectName: 'Plant A',
      tags,
      alarms: [{ severity: '위험', tag_name: '', tag_id: 'AI_1', message: '고온', timestamp: 't0' }],
      formatTime: (v) => `T(${String(v)})`,
      context: documentContext([{ title: '매뉴얼', content: '점검 절차' }, { title: '이력', content: '교체' }]),
    });
    expect(text).toBe(
      '현재 Tavrix 시스템 상태 요약:\n현장명(프로젝트명): Plant A\n[태그(센서) 데이터]\n급기온도(AI_1): 23.5, 환기온도(AI_2): 2.0' +
        '\n\n[현재 발생 중인 알람]\n[위험] AI_1: 고온 (발생: T(t0))' +
        '\n\n사용자의 질문에 위 정보를 바탕으로 정확하고 전문적인 산업용 SCADA 관리자 입장에서 답변해 주세요.' +
        '\n[참고 자료 (과거 지식/매뉴얼)]\n- 매뉴얼: 점검 절차\n\n- 이력: 교체',
    );
    expect(systemText({ tags: [], alarms: [], formatTime: String, context: '' })).toBe(
      '현재 Tavrix 시스템 상태 요약:\n[태그(센서) 데이터]\n설정된 태그가 없습니다.\n\n[현재 발생 중인 알람]\n현재 발생한 알람이 없습니다.' +
        '\n\n사용자의 질문에 위 정보를 바탕으로 정확하고 전문적인 산업용 SCADA 관리자 입장에서 답변해 주세요.',
    );
  });

  it('the first 50 tags only', () => {
    const many = Object.fromEntries(Array.from({ length: 60 }, (_, i) => [`T${i}`, { name: `n${i}`, value: i }]));
    const text = systemText({ tags: summaryTags({ AI: many }, {}), alarms: [], formatTime: String, context: '' });
    expect(text).toContain('n49(T49): 49');
    expect(text).not.toContain('n50(T50)');
  });

  it.each([
    [{ choices: [{ message: { content: 'A' } }], reply: 'B' }, 'A'],
    [{ reply: 'B', response: 'C' }, 'B'],
    [{ response: 'C' }, 'C'],
    [{}, 'unparsed'],
    [null, 'unparsed'],
  ])('answer of %j', (body, want) => expect(answerText(body as Record<string, unknown> | null, 'unparsed')).toBe(want));

  it.each([
    [500, { error: 'bad key' }, 'bad key'],
    [429, {}, 'over'],
    [502, null, 'failed'],
  ])('HTTP %d', (status, body, want) => expect(httpFailure(status, body, { overLimit: 'over', failed: 'failed' })).toBe(want));

  it('a damaged or empty history holds only the greeting', () => {
    expect(parseHistory('not json', 'hi')).toEqual([{ id: '1', role: 'assistant', content: 'hi' }]);
    expect(parseHistory('[]', 'hi')).toEqual([{ id: '1', role: 'assistant', content: 'hi' }]);
  });
});

describe('daily usage by UTC date', () => {
  const now = new Date('2026-03-05T23:30:00Z');
  it.each([
    ['today', JSON.stringify({ date: '2026-03-05', count: 4 }), 4, 5],
    ['yesterday', JSON.stringify({ date: '2026-03-04', count: 9 }), 0, 1],
    ['nothing', null, 0, 1],
    ['broken', '{', 0, 1],
  ])('%s', (_w, stored, shown, after) => {
    expect(usageToday(stored, now)).toBe(shown);
    expect(JSON.parse(nextUsage(stored, now))).toEqual({ date: '2026-03-05', count: after });
  });
});

describe('floating button', () => {
  it.each([
    [{ x: 500, y: 0 }, { x: 100, y: 0 }],
    [{ x: -5000, y: 0 }, { x: -900, y: 0 }],
    [{ x: 0, y: 1000 }, { x: 0, y: 460 }],
    [{ x: 0, y: -1000 }, { x: 0, y: -460 }],
  ])('%j in 1000 x 1000', (pos, want) => expect(clampButton(pos, { width: 1000, height: 1000 })).toEqual(want));
  it.each([
    [3, 4, false],
    [5, 0, false],
    [4, 4, true],
  ])('moved %d,%d', (dx, dy, want) => expect(pastThreshold(dx, dy)).toBe(want));
});

describe('maintenance log', () => {
  it.each([
    ['2026-03-01', new Date(2026, 2, 5, 0, 0, 1), 4],
    ['2026-03-01', new Date(2026, 2, 5, 23, 59), 4],
    ['2026-03-05', new Date(2026, 2, 5, 12, 0), 0],
    ['2026-04-01', new Date(2026, 2, 5, 12, 0), 0],
    ['garbage', new Date(2026, 2, 5), 0],
  ])('from %s', (start, now, want) => expect(daysWithoutAccident(start, now)).toBe(want));
  it.each([
    [[], 0],
    [['1', '3'], 40],
    [['1', '2', '3', '4', '5'], 100],
    [['1', '1', 'x'], 20],
  ])('%j ticked', (checked, want) => expect(percentDone(checked)).toBe(want));
  it('toggles an item', () => {
    expect(toggleItem(['1'], '2')).toEqual(['1', '2']);
    expect(toggleItem(['1', '2'], '1')).toEqual(['2']);
  });
});
