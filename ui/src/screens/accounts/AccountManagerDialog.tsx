// The account manager: the list of accounts and the form of the selected or new one. The user
// store checks and keeps the passwords; this window only sends what was typed.
import { Lock, Shield, Trash2, UserPlus, UserRound, X } from 'lucide-react';
import { useCallback, useLayoutEffect, useRef, useState } from 'react';

import { createUser, deleteUser, getUsers, messageOf as replyMessageOf, unlockUser, updateUser, type Account } from '../../api/users';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { useDragOffset } from '../../kit/useDragOffset';
import { useDialogs } from '../../notifications/AlertProvider';
import { showMessage } from '../../notifications/messages';
import type { StatusReply } from '../../platform/http';
import { AccountFormPanel } from './AccountFormPanel';
import { isTopAdmin, kClearedForm, kNewAccountForm, planSave, serverRefusalKey, unchanged, type AccountForm, type SessionRenewal } from './accountRules';
import './accounts.css';

export interface AccountManagerDialogProps {
  isOpen: boolean;
  onClose: () => void;
  currentUser?: string;
  // The server ends every session of a changed account: a change of the window's own account
  // goes through this, so the window logs in again with the new password.
  renew?: SessionRenewal;
}

type Selection = { kind: 'none' } | { kind: 'new' } | { kind: 'edit'; userId: string };

const messageOf = (error: unknown) => replyMessageOf(error) ?? String(error);

export function AccountManagerDialog({ isOpen, onClose, currentUser, renew }: AccountManagerDialogProps) {
  const { t } = useI18n();
  const { showConfirm } = useDialogs();
  const { transform, handlers } = useDragOffset();
  const [accounts, setAccounts] = useState<Account[]>([]);
  const [selection, setSelection] = useState<Selection>({ kind: 'none' });
  const [form, setForm] = useState<AccountForm>(kClearedForm);
  const preselected = useRef(false);

  const select = useCallback((account: Account) => {
    setSelection({ kind: 'edit', userId: account.userId });
    setForm({ userId: account.userId, password: '', confirm: '', current: '', permissions: { ...account.permissions } });
  }, []);

  const load = useCallback(async () => {
    try {
      const list = await getUsers();
      setAccounts(list);
      return list;
    } catch (error) {
      showMessage(t('account.loadFailed') + messageOf(error));
      return null;
    }
  }, [t]);

  useLayoutEffect(() => {
    if (!isOpen) {
      preselected.current = false;
      return;
    }
    void load().then((list) => {
      if (!list || preselected.current || !currentUser) return;
      preselected.current = true;
      const mine = list.find((a) => a.userId === currentUser);
      if (mine) select(mine);
    });
  }, [isOpen, currentUser, load, select]);

  if (!isOpen) return null;

  const editing = selection.kind === 'edit' ? selection.userId : null;
  const save = async () => {
    const plan = planSave(form, editing);
    if ('refusal' in plan) {
      showMessage(t(plan.refusal));
      return;
    }
    const send = async (): Promise<string | null> => {
      try {
        const reply: StatusReply = plan.method === 'PUT' ? await updateUser(plan.target, plan.change) : await createUser(plan.change);
        return reply?.status === 'success' ? null : (reply?.message ?? '');
      } catch (error) {
        return messageOf(error);
      }
    };
    const own = plan.method === 'PUT' && plan.target === currentUser;
    const stored = own ? accounts.find((a) => a.userId === plan.target) : undefined;
    let failure: string | null;
    if (own && stored && unchanged(stored, plan.change)) {
      // Storing nothing would still end the window's session on the server.
      failure = null;
    } else if (own && plan.change.password !== undefined && renew) {
      failure = await renew(send, plan.change.password);
    } else {
      failure = await send();
    }
    if (failure !== null) {
      const known = serverRefusalKey(failure);
      showMessage(t('account.saveFailed') + (known ? t(known) : failure));
      return;
    }
    await load();
    setSelection({ kind: 'none' });
    setForm(kClearedForm);
  };
  const unlock = async (userId: string) => {
    try {
      const reply = await unlockUser(userId);
      if (reply?.status !== 'success') throw new Error(reply?.message ?? '');
    } catch (error) {
      showMessage(t('account.unlockFailed') + messageOf(error));
      return;
    }
    await load();
  };
  const selected = editing !== null ? accounts.find((a) => a.userId === editing) : undefined;
  const remove = (account: Account) => {
    if (isTopAdmin(account.userId)) {
      showMessage(t('account.cannotDeleteAdmin'));
      return;
    }
    showConfirm({
      title: t('account.deleteTitle'),
      message: t('account.deleteMessage'),
      type: 'danger',
      confirmText: t('account.delete'),
      onConfirm: () => {
        void (async () => {
          try {
            const reply = await deleteUser(account.userId);
            if (reply?.status !== 'success') throw new Error(reply?.message ?? '');
          } catch (error) {
            showMessage(t('account.deleteFailed') + messageOf(error));
            return;
          }
          if (editing === account.userId) {
            setSelection({ kind: 'none' });
            setForm(kClearedForm);
          }
          await load();
        })();
      },
    });
  };

  return (
    <Modal width={720} testId="account-manager" onEscape={onClose} panelStyle={{ transform }}>
      <div className="tv-dialog-header" {...handlers}>
        <span className="tv-dialog-title">{t('account.title')}</span>
        <button type="button" className="tv-icon-btn" aria-label="close" onClick={onClose}>
          <X size={16} />
        </button>
      </div>
      <div className="tv-acc-body">
        <div className="tv-acc-list" data-testid="account-list">
          <div className="tv-acc-list-head">
            <span>{t('account.list')}</span>
            <button
              type="button"
              className="tv-icon-btn"
              title={t('account.addAccount')}
              aria-label={t('account.addAccount')}
              onClick={() => {
                setSelection({ kind: 'new' });
                setForm(kNewAccountForm);
              }}
            >
              <UserPlus size={16} />
            </button>
          </div>
          {accounts.map((account) => (
            <div
              key={account.userId}
              className={`tv-acc-entry${editing === account.userId ? ' selected' : ''}`}
              data-testid="account-entry"
              data-user={account.userId}
              onClick={() => select(account)}
            >
              {account.permissions.admin ? <Shield size={14} aria-label="admin" /> : <UserRound size={14} />}
              <span className="tv-acc-entry-name">{account.userId}</span>
              {account.locked && <Lock size={14} aria-label={t('account.lockedMark')} data-testid="account-locked-mark" />}
              <button
                type="button"
                className="tv-icon-btn"
                aria-label={t('account.delete')}
                onClick={(event) => {
                  event.stopPropagation();
                  remove(account);
                }}
              >
                <Trash2 size={14} />
              </button>
            </div>
          ))}
        </div>
        {selection.kind === 'none' ? (
          <div className="tv-acc-hint">{t('account.selectHint')}</div>
        ) : (
          <AccountFormPanel
            key={selection.kind === 'edit' ? `edit:${selection.userId}` : 'new'}
            form={form}
            setForm={setForm}
            editing={editing}
            own={editing !== null && editing === currentUser}
            lockedAccount={selected?.locked === true}
            onUnlock={() => {
              if (editing !== null) void unlock(editing);
            }}
            onSave={() => void save()}
            onCancel={() => {
              setSelection({ kind: 'none' });
              setForm(kClearedForm);
            }}
          />
        )}
      </div>
    </Modal>
  );
}
