// Korean texts of the system log viewer.
export const koSystemLog: Readonly<Record<string, string>> = {
  'systemLog.title': '시스템 로그 (System Log)',
  'systemLog.refresh': '새로고침',
  'systemLog.clear': '로그 초기화',
  'systemLog.clearQuestion': '모든 시스템 로그를 삭제하시겠습니까? (이 작업은 되돌릴 수 없습니다)',
  'systemLog.loading': '로딩 중...',
  'systemLog.empty': '기록된 시스템 로그가 없습니다. 정상 작동 중입니다!',
  'systemLog.unknownError': 'Unknown Error',
  'systemLog.resolved': '해결완료',
  'systemLog.resolve': '해결 처리',
  'systemLog.close': '닫기',
  'systemLog.readFailed': '시스템 로그를 읽지 못했습니다: {error}',
  'systemLog.changeFailed': '시스템 로그를 바꾸지 못했습니다: {error}',
  'systemLog.noStack': 'No Stack Trace',
};
