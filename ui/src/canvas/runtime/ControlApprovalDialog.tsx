// The approval of an important write in a browser: the approve button waits three seconds, so a
// stray double click cannot send it.
import { useEffect, useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { fillText } from './controlTexts';
import { approvalSecondsLeft, useApprovalStore, type ApprovalRequest } from './approval';

const kTickMs = 200;

const valueText = (value: unknown, unit: string) => (unit === '' ? String(value) : `${String(value)} ${unit}`);

function ApprovalPanel({ request, answer }: { request: ApprovalRequest; answer: (approved: boolean) => void }) {
  const { t } = useI18n();
  const [openedAt] = useState(() => Date.now());
  const [left, setLeft] = useState(() => approvalSecondsLeft(0));
  useEffect(() => {
    if (left === 0) return;
    const tick = setInterval(() => setLeft(approvalSecondsLeft(Date.now() - openedAt)), kTickMs);
    return () => clearInterval(tick);
  }, [left, openedAt]);
  return (
    <Modal width={420} onEscape={() => answer(false)} testId="control-approval-dialog">
      <div className="tv-dialog-title">{t('control.approval.title')}</div>
      <div className="tv-dialog-message">{t('control.approval.text')}</div>
      <div className="tv-dialog-message" data-testid="control-approval-target">
        <b>{request.name}</b> → <b>{valueText(request.val, request.unit)}</b>
      </div>
      <div className="tv-dialog-subtitle" data-testid="control-approval-key">
        {fillText(t('control.approval.key'), { key: request.tag })}
      </div>
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn" onClick={() => answer(false)}>
          {t('control.approval.cancel')}
        </button>
        <button type="button" className="tv-btn tv-btn-primary" disabled={left > 0} onClick={() => answer(true)}>
          {left > 0 ? fillText(t('control.approval.wait'), { seconds: left }) : t('control.approval.approve')}
        </button>
      </div>
    </Modal>
  );
}

export function ControlApprovalDialog() {
  const request = useApprovalStore((s) => s.request);
  const answer = useApprovalStore((s) => s.answer);
  if (!request?.isOpen) return null;
  return <ApprovalPanel key={request.serial} request={request} answer={answer} />;
}
