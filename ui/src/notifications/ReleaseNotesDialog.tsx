import { X } from 'lucide-react';
import { useState } from 'react';

import { kAppVersion } from '../platform/version';
import { writeLocal } from '../platform/storage';
import { kLastSeenReleaseKey, kReleaseTable } from './releaseNotes';
import { Modal } from '../kit/Modal';

const kCloseDelayMs = 300;

export function ReleaseNotesDialog({ onClose }: { onClose: () => void }) {
  const [closing, setClosing] = useState(false);
  const entry = kReleaseTable[0];
  if (!entry) return null;
  const close = () => {
    writeLocal(kLastSeenReleaseKey, kAppVersion);
    setClosing(true);
    setTimeout(onClose, kCloseDelayMs);
  };
  const sections: Array<[string, string[]]> = [
    [' 신규 기능 (New Features)', entry.features],
    [' 개선 사항 (Improvements)', entry.improvements],
    [' 버그 수정 (Bug Fixes)', entry.fixes],
  ];
  return (
    <Modal width={520} closing={closing} testId="release-notes">
      <button type="button" className="tv-dialog-close" aria-label="close" onClick={close}>
        <X size={16} />
      </button>
      <div className="tv-dialog-title">Tavrix 업데이트</div>
      <div>버전 {entry.version}</div>
      <div>배포일: {entry.date}</div>
      <p>새로운 기능이 추가되었습니다! 안정적인 감시 제어와 사용자 편의성을 위해 시스템이 업데이트 되었습니다.</p>
      {sections
        .filter(([, items]) => items.length > 0)
        .map(([heading, items]) => (
          <section key={heading}>
            <h4>{heading}</h4>
            <ul>
              {items.map((item) => (
                <li key={item}>{item}</li>
              ))}
            </ul>
          </section>
        ))}
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn tv-btn-primary" onClick={close}>
          확인
        </button>
      </div>
    </Modal>
  );
}
