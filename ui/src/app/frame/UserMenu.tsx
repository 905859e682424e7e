import { UserRound } from 'lucide-react';
import { useCallback, useRef, useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { useOutsideClose } from '../../kit/useOutsideClose';
import { showFeature } from './featureDialogs';

// The user button of the status bar and its menu.
export function UserMenu({ user, onLogout }: { user: string; onLogout: () => void }) {
  const { t } = useI18n();
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const closeMenu = useCallback(() => setOpen(false), []);
  useOutsideClose(box, open, closeMenu);
  return (
    <div className="tv-user-menu" ref={box}>
      <button type="button" className="tv-status-item" data-testid="user-button" onClick={() => setOpen(!open)}>
        <UserRound size={14} /> {t('footer.user')}: {user.toUpperCase()}
      </button>
      {open && (
        <div className="tv-user-menu-items" role="menu">
          <div className="tv-user-menu-id">{user}</div>
          <button
            type="button"
            role="menuitem"
            className="tv-menu-item"
            onClick={() => {
              setOpen(false);
              showFeature('profile');
            }}
          >
            {t('userMenu.profile')}
          </button>
          <button
            type="button"
            role="menuitem"
            className="tv-menu-item"
            onClick={() => {
              setOpen(false);
              showFeature('password');
            }}
          >
            {t('userMenu.password')}
          </button>
          <button
            type="button"
            role="menuitem"
            className="tv-menu-item"
            onClick={() => {
              setOpen(false);
              onLogout();
            }}
          >
            {t('frame.logoutItem')}
          </button>
        </div>
      )}
    </div>
  );
}
