import { describe, expect, it } from 'vitest';

import { registerDialogView, registerToastView, showConfirm, showMessage, showPrompt, toast, type DialogView } from '../../../src/notifications/messages';

function recordingView(seen: string[], name: string): DialogView {
  return {
    message: (text) => seen.push(`${name} message ${text}`),
    confirm: (request) => seen.push(`${name} confirm ${request.message}`),
    prompt: (request) => seen.push(`${name} prompt ${request.title}`),
  };
}

describe('message service', () => {
  it('holds what is asked before its views register, shows it in order when they do, then at once', () => {
    const seen: string[] = [];
    showMessage('저장 실패');
    showConfirm({ message: '삭제하시겠습니까?' });
    toast.warning('중복된 이름', 'AHU_1');
    expect(seen).toEqual([]);

    const offDialogs = registerDialogView(recordingView(seen, 'first'));
    expect(seen).toEqual(['first message 저장 실패', 'first confirm 삭제하시겠습니까?']);
    const offToasts = registerToastView({ toast: (type, message, detail) => seen.push(`toast ${type} ${message} ${String(detail)}`) });
    expect(seen.slice(2)).toEqual(['toast warning 중복된 이름 AHU_1']);

    showMessage('저장되었습니다');
    showPrompt({ title: '이름', onConfirm: () => undefined });
    toast.success('완료');
    expect(seen.slice(3)).toEqual(['first message 저장되었습니다', 'first prompt 이름', 'toast success 완료 undefined']);
    offToasts();
    offDialogs();
  });

  it('a view taken away leaves later messages waiting for the next, and an old one leaving keeps the new', () => {
    const seen: string[] = [];
    const offFirst = registerDialogView(recordingView(seen, 'first'));
    offFirst();
    showMessage('연결 끊김');
    expect(seen).toEqual([]);
    const offSecond = registerDialogView(recordingView(seen, 'second'));
    const offThird = registerDialogView(recordingView(seen, 'third'));
    offSecond();
    showMessage('다시 연결됨');
    expect(seen).toEqual(['second message 연결 끊김', 'third message 다시 연결됨']);
    offThird();
  });
});
