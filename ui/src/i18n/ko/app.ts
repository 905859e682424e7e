// Korean texts: the default language and the fallback of every lookup.
import { kAppVersion } from '../../platform/version';

export const koApp: Readonly<Record<string, string>> = {
  'app.systemRunning': '시스템 가동 중',
  'app.editMode': '편집 모드',
  'app.editEnd': '편집 종료',
  'app.tab.graphic': '통합 감시',
  'app.tab.trend': '트렌드 보기',
  'app.tab.schedule': '운전 스케줄',
  'app.tab.report': '출력일보',
  'app.exitConfirm': '프로그램 종료',
  'app.exitConfirmDesc': '모든 실행 중인 프로세스가 종료됩니다. 정말 종료하시겠습니까?',
  'app.noPages': '등록된 페이지가 없습니다.',
  'app.addPageToStart': '페이지를 추가하여 시작하세요.',
  'app.enterEditModeToAdd': '편집 모드에서 페이지를 추가할 수 있습니다.',
  'app.addPage': '페이지 추가',
  'app.darkMode': '다크 모델 무드',
  'app.lightMode': '라이트 모드',

  'common.undo': '실행 취소',
  'common.cancel': '취소',
  'common.save': '저장',
  'common.close': '닫기',
  'common.exit': '종료',
  'common.exitConfirm': '종료하시겠습니까?',
  'common.confirm': '확인',
  'common.delete': '삭제',
  'common.search': '검색',
  'common.autosaving': '자동 저장 중...',
  'common.loading': '시스템 초기화 중...',
  'common.logoutConfirm': '로그아웃하시겠습니까?',

  'footer.scadaServer': 'SCADA 서버',
  'footer.connected': '연결됨',
  'footer.disconnected': '연결 끊김',
  'footer.database': '데이터베이스',
  'footer.commServer': '통신 서버',
  'footer.alarmServer': '경보 서버',
  'footer.running': '실행중',
  'footer.user': '사용자',

  'editConfirm.title': '편집 모드 전환',
  'editConfirm.message': '편집 모드로 전환하시겠습니까?',
  'editConfirm.confirm': '전환',
  'editConfirm.cancel': '취소',


  'startup.title': '시스템 시작',
  'startup.desc': '시스템을 준비하고 있습니다.',
  'startup.step1': '시스템 코어 엔진 동기화 중...',
  'startup.step2': '프론트엔드 메모리 및 캐시 초기화 중...',
  'startup.step3': 'UI 렌더링 및 에셋 컴파일 중...',
  'startup.step4': '백엔드 실시간 통신 데이터 연동 중...',
  'startup.step5': '모니터링 UI 서버 렌더링 준비 완료',

  'settings.saved': '설정이 저장되었습니다.',
  'settings.saveFailed': '설정 저장 실패',
  'settings.invalidValue': '숫자만 입력 가능합니다.',

  'logic.noPagePresent': '로직을 설계할 페이지가 없습니다. 먼저 화면을 추가해주세요.',
  'modbus.fetchFailed': '태그 검색 실패',
  'modbus.noTagsFetched': '태그를 찾을 수 없습니다.',

  'help.checkingUpdate': '업데이트를 확인하는 중입니다...',
  'help.upToDate': '현재 최신 버전을 사용 중입니다.',
  'help.updateError': '업데이트 확인 실패: ',

  'splash.init': 'SYSTEM INITIALIZING..',
  'splash.title': '통합 감시 제어 시스템',
  'splash.ver': `VER_${kAppVersion} // BUILD_2026`,
  'splash.dataLink': 'DATA_LINK_01 [정상]',
  'splash.modbusTcp': 'MODBUS_TCP/IP [대기]',
  'splash.graphicEngine': 'GRAPHIC_ENGINE [로드]',

  'lang.label': '언어',
  'lang.ko': '한국어',
  'lang.en': 'English',
};
