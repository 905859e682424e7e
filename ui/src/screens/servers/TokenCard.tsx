// The API token card: the token masked past its first 12 characters, copy, the LAN switch, and
// the re-issue behind a confirmation and the system password.
import { Check, Copy } from 'lucide-react';
import { useEffect, useState } from 'react';

import { putTokenSettings, reissueMobileToken, verifySystemPassword } from '../../api/servers';
import { useI18n } from '../../i18n/I18nProvider';
import { Switch } from '../../kit/Switch';
import { useDialogs } from '../../notifications/AlertProvider';
import { showMessage } from '../../notifications/messages';
import { SystemPasswordPrompt } from './SystemPasswordPrompt';
import { bearerHint, maskToken } from './rules/token';

export interface TokenCardProps {
  token: string;
  onToken: (token: string) => void;
  lanBypass: boolean;
  onLanBypass: (on: boolean) => void;
  onPromptOpen: (open: boolean) => void;
}

export function TokenCard(p: TokenCardProps) {
  const { t } = useI18n();
  const { showConfirm } = useDialogs();
  const [copied, setCopied] = useState(false);
  const [prompt, setPrompt] = useState(false);
  useEffect(() => {
    p.onPromptOpen(prompt);
  }, [prompt, p]);
  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), 2000);
    return () => clearTimeout(timer);
  }, [copied]);

  const copy = () => {
    if (!p.token) return;
    navigator.clipboard?.writeText(p.token).then(
      () => setCopied(true),
      () => undefined,
    );
  };

  const reissue = async (password: string) => {
    setPrompt(false);
    let valid = false;
    try {
      valid = (await verifySystemPassword(password))?.valid === true;
    } catch {
      showMessage(t('servers.token.checkError'));
      return;
    }
    if (!valid) {
      showMessage(t('servers.token.badPassword'));
      return;
    }
    try {
      const reply = await reissueMobileToken();
      if (reply?.status !== 'success' || typeof reply.token !== 'string') throw new Error(reply?.message ?? '');
      p.onToken(reply.token);
      showMessage(t('servers.token.reissued'));
    } catch (error) {
      showMessage(t('servers.token.reissueFailed') + (error instanceof Error ? error.message : String(error)));
    }
  };

  return (
    <section className="tv-srv-card" data-testid="token-card">
      <h4>
        {t('servers.token.title')} <small className="tv-srv-ok">{t('servers.token.enabled')}</small>
      </h4>
      <div className="tv-srv-row">
        <span>{t('servers.token.access')}</span>
        <code className="tv-srv-grow" data-testid="mobile-token">
          {p.token ? maskToken(p.token) : t('servers.token.generating')}
        </code>
        <button type="button" onClick={copy} disabled={!p.token}>
          {copied ? (
            <>
              <Check size={14} /> {t('servers.token.copied')}
            </>
          ) : (
            <>
              <Copy size={14} /> {t('servers.token.copy')}
            </>
          )}
        </button>
      </div>
      <div className="tv-srv-row">
        <Switch
          on={p.lanBypass}
          label={t('servers.token.lanBypass')}
          onClick={() => {
            const next = !p.lanBypass;
            p.onLanBypass(next);
            void putTokenSettings(next).catch(() => undefined);
          }}
        />
        <div>
          <b>{t('servers.token.lanBypass')}</b>
          <div className="tv-srv-note">{t('servers.token.lanBypassNote')}</div>
        </div>
      </div>
      <div className="tv-srv-note">{t('servers.token.usage')}</div>
      <code className="tv-srv-code">{bearerHint(p.token)}</code>
      <div className="tv-srv-warn">
        <div>
          <b>{t('servers.token.reissueTitle')}</b>
          <div className="tv-srv-note">{t('servers.token.reissueWarn')}</div>
        </div>
        <button
          type="button"
          className="danger"
          onClick={() => showConfirm({ title: t('servers.token.reissueTitle'), message: t('servers.token.confirm'), type: 'danger', onConfirm: () => setPrompt(true) })}
        >
          {t('servers.token.reissue')}
        </button>
      </div>
      {prompt && <SystemPasswordPrompt onConfirm={(password) => void reissue(password)} onCancel={() => setPrompt(false)} />}
    </section>
  );
}
