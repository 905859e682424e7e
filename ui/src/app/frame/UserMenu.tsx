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
  const items: Array<[string, () => void]> = [
    ['userMenu.profile', () => showFeature('profile')],
    ['userMenu.password', () => showFeature('password')],
    ['frame.logoutItem', onLogout],
  ];
  return (
    <div className="tv-user-menu" ref={box}>
      <button type="button" className="tv-status-item" data-testid="user-button" onClick={() => setOpen(!open)}>
        <UserRound size={14} /> {t('footer.user')}: {user.toUpperCase()}
      </button>
      {open && (
        <div className="tv-user-menu-items" role="menu">
          <div className="tv-user-menu-id">{user}</div>
          {items.map(([label, run]) => (
            <button
              key={label}
              type="button"
              role="menuitem"
              className="tv-menu-item"
              onClick={() => {
                setOpen(false);
                run();
              }}
            >
              {t(label)}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
