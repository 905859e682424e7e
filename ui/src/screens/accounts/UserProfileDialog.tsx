// The account profile: who is logged in, the role and rights the user store holds, and the
// last login the access log recorded.
import { UserRound } from 'lucide-react';

import type { Permissions } from '../../api/users';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { roleName } from './accountRules';
import './accounts.css';

export interface ProfileUser {
  userId: string;
  lastLogin: string | null;
  permissions: Permissions;
}

export function UserProfileDialog({ isOpen, onClose, user }: { isOpen: boolean; onClose: () => void; user: ProfileUser }) {
  const { t } = useI18n();
  if (!isOpen) return null;
  const p = user.permissions;
  return (
    <Modal width={380} testId="user-profile" onEscape={onClose} onBackdrop={onClose}>
      <div className="tv-dialog-header">
        <span className="tv-dialog-title">{t('profile.title')}</span>
      </div>
      <div className="tv-profile-head">
        <div className="tv-profile-avatar">
          <UserRound size={24} />
        </div>
        <div>
          <div style={{ fontWeight: 600 }} data-testid="profile-user">
            {user.userId}
          </div>
          <div data-testid="profile-role">{roleName(p)}</div>
        </div>
      </div>
      <div className="tv-dialog-subtitle">{t('profile.details')}</div>
      <div className="tv-profile-rows" data-testid="profile-rows">
        <span>{t('profile.monitoring')}</span>
        <span>{t(p.monitoring ? 'profile.allowed' : 'profile.restricted')}</span>
        <span>{t('profile.control')}</span>
        <span>{t(p.control ? 'profile.allowed' : 'profile.restricted')}</span>
        <span>{t('profile.admin')}</span>
        <span>{t(p.admin ? 'profile.adminAllowed' : 'profile.adminNone')}</span>
      </div>
      <div data-testid="profile-last-login">
        {t('profile.lastLogin')}
        {user.lastLogin ?? t('profile.noInfo')}
      </div>
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn tv-btn-primary" onClick={onClose}>
          {t('profile.ok')}
        </button>
      </div>
    </Modal>
  );
}
