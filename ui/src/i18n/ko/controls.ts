// Korean texts of the operator controls, the set-point entry, its keypad and confirmation.
export const koControls: Readonly<Record<string, string>> = {
  'controls.navCaption': '페이지',
  'controls.settingPlaceholder': '값 입력...',
  'controls.settingButton': '설정',
  'controls.keypadTitle': '값 입력',
  'controls.appliedToast': '적용완료',
  'controls.noTarget': '명령을 전송할 대상 태그가 지정되지 않았습니다.\n(컴포넌트 설정에서 명령 태그를 선택해주세요)',
  'controls.emptyEntry': '숫자를 입력해주세요.',
  'controls.notANumber': '올바른 숫자를 입력해주세요.',
  'controls.confirmTitle': '설정 확인',
  'controls.confirmQuestion': '하드웨어 제어 값을 변경하시겠습니까?',
  'controls.currentValue': '현재 값',
  'controls.newValue': '변경 값',
  'controls.confirmAgain': '정말로 변경하시겠습니까?',
  'controls.no': '아니요',
  'controls.yes': '예',
};
