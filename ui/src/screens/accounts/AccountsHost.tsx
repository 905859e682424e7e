// The account windows of the frame: the account manager (the top administrator only), the
// profile and the password change of the user menu.
import { useLayoutEffect, useState } from 'react';

import { getAccessLogs } from '../../api/logs';
import { getUsers, renewSession } from '../../api/users';
import { kSessionTokenKey, whileRenewingSession } from '../../platform/http';
import { WindowEvent, dispatchWindowEvent } from '../../platform/windowEvents';
import { newClientId } from '../../session/loginRules';
import { SessionKey, sessionKeys } from '../../session/sessionKeys';
import type { FeatureFlag } from '../featureFlag';
import { AccountManagerDialog } from './AccountManagerDialog';
import { isTopAdmin, lastLoginOf, type SessionRenewal } from './accountRules';
import { PasswordChangeDialog } from './PasswordChangeDialog';
import { UserProfileDialog, type ProfileUser } from './UserProfileDialog';

export interface AccountsHostProps {
  flag: FeatureFlag<'account' | 'profile' | 'password'>;
  currentUser: string;
  isEditMode: boolean;
}

export function AccountsHost({ flag, currentUser, isEditMode }: AccountsHostProps) {
  const [managerOpen, closeManager] = flag('account');
  const [profileOpen, closeProfile] = flag('profile');
  const [passwordOpen, closePassword] = flag('password');
  const [profile, setProfile] = useState<ProfileUser | null>(null);

  // The menu entry does nothing for anyone but the top administrator.
  const mayManage = isTopAdmin(currentUser);
  useLayoutEffect(() => {
    if (managerOpen && !mayManage) closeManager();
  }, [managerOpen, mayManage, closeManager]);

  useLayoutEffect(() => {
    if (!profileOpen) {
      setProfile(null);
      return;
    }
    let live = true;
    void Promise.all([getUsers().catch(() => null), getAccessLogs().catch(() => [])]).then(([users, logs]) => {
      if (!live) return;
      const mine = users?.find((u) => u.userId === currentUser);
      // A session that cannot read the account list still holds monitoring, which it needed to log in.
      const permissions = mine?.permissions ?? { monitoring: true, control: false, admin: false };
      setProfile({ userId: currentUser, permissions, lastLogin: lastLoginOf(logs, currentUser) });
    });
    return () => {
      live = false;
    };
  }, [profileOpen, currentUser]);

  // The change ends this window's session on the server; the window logs in again with the
  // new password under its own client id, and a refusal of the old token meanwhile ends nothing.
  const renewWindowSession: SessionRenewal = (change, password) =>
    whileRenewingSession(async () => {
      const failure = await change();
      if (failure !== null) return failure;
      if (!sessionKeys.get(SessionKey.clientId)) sessionKeys.set(SessionKey.clientId, newClientId());
      const clientId = sessionKeys.get(SessionKey.clientId) ?? newClientId();
      const token = await renewSession(currentUser, password, clientId, isEditMode ? 'edit' : 'monitoring');
      if (token) {
        sessionStorage.setItem(kSessionTokenKey, token);
        // A manual poll hands the new token to the poller.
        dispatchWindowEvent(WindowEvent.RefreshTags);
      }
      return null;
    });

  return (
    <>
      <AccountManagerDialog isOpen={managerOpen && mayManage} onClose={closeManager} currentUser={currentUser} renew={renewWindowSession} />
      {profile && <UserProfileDialog isOpen={profileOpen} onClose={closeProfile} user={profile} />}
      <PasswordChangeDialog isOpen={passwordOpen} onClose={closePassword} user={{ userId: currentUser }} renew={renewWindowSession} />
    </>
  );
}
