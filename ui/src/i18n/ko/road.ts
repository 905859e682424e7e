// Texts of what a browser cannot do: the desktop window is the road that saves project files and
// reaches the shell.
export const koRoad: Readonly<Record<string, string>> = {
  'road.cannotSave': '브라우저에서는 저장할 수 없습니다 — 데스크톱 창에서 편집하세요.',
  'road.desktopOnly': '브라우저에서는 할 수 없습니다 — 데스크톱 창에서 사용하세요.',
  'road.editBanner': '브라우저에서는 화면, 로직, 경보 규칙과 수집 모델을 저장할 수 없습니다 — 데스크톱 창에서 편집하세요. 통신, 태그, 스케줄, 계정과 서버 설정은 저장됩니다.',
  'road.unsavedSwitch': '브라우저에서는 저장할 수 없습니다 — 데스크톱 창에서 편집하세요.\n변경 내용은 이 창에만 남고, 창을 닫거나 로그아웃하면 사라집니다.',
  'road.switchAnyway': '감시 모드로 전환',
  'road.readOnly': '읽기 전용',
  'road.readOnlyMonitoring': '감시 모드에서는 바꿀 수 없습니다 — 편집 모드에서 변경하세요.',
  'road.readOnlyNoFolder': '프로젝트 폴더가 없어 저장할 수 없습니다.',
};
