// Texts of a session the server ended while the window was logged in, by the refusal's reason.
export const koSession: Readonly<Record<string, string>> = {
  'session.end.loggedOut': '이 세션은 로그아웃되었습니다. 다시 로그인해 주세요.',
  'session.end.expired': '오랫동안 사용하지 않아 세션이 만료되었습니다. 다시 로그인해 주세요.',
  'session.end.accountChanged': '계정 정보가 변경되어 세션이 종료되었습니다. 다시 로그인해 주세요.',
  'session.end.projectSwitched': '서버에서 다른 프로젝트가 열려 세션이 종료되었습니다. 다시 로그인해 주세요.',
  'session.end.renewed': '이 세션은 다른 창의 다시 로그인으로 교체되었습니다. 다시 로그인해 주세요.',
  'session.end.displaced': '접속한 세션이 너무 많아 가장 오래 쓰지 않은 이 세션이 종료되었습니다. 다시 로그인해 주세요.',
  'session.end.unknown': '세션이 종료되었습니다 (서버 재시작 등). 다시 로그인해 주세요.',
};
