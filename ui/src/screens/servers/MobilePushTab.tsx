// The push settings: the relay address and the site's own code, the topic phones subscribe to.
import { useEffect, useState } from 'react';

import { getServiceAddresses } from '../../api/update';
import { useI18n } from '../../i18n/I18nProvider';
import { showMessage } from '../../notifications/messages';
import { readLocal, writeLocal } from '../../platform/storage';
import { ensureSiteCode, kPushTopicKey } from './rules/siteCode';
import { kRelayKey } from './rules/storageKeys';

export function MobilePushTab({ initialRelay }: { initialRelay: string }) {
  const { t } = useI18n();
  const [relay, setRelay] = useState(initialRelay);
  const [topic] = useState(() => ensureSiteCode(readLocal, writeLocal, (bytes) => crypto.getRandomValues(bytes)));
  useEffect(() => {
    if (initialRelay) return;
    getServiceAddresses().then(
      (a) => a.relayUrl && setRelay((current) => current || a.relayUrl!),
      () => undefined,
    );
  }, [initialRelay]);

  return (
    <div className="tv-srv-push" data-testid="mobile-push">
      <h4>{t('servers.push.title')}</h4>
      <p className="tv-srv-note">{t('servers.push.note')}</p>
      <label className="tv-srv-field">
        <span>{t('servers.push.relay')}</span>
        <input value={relay} aria-label={t('servers.push.relay')} onChange={(e) => setRelay(e.target.value)} />
      </label>
      <label className="tv-srv-field">
        <span>{t('servers.push.topic')}</span>
        <input value={topic} readOnly aria-label={t('servers.push.topic')} data-testid="push-topic" />
        <small className="tv-srv-note">{t('servers.push.topicNote')}</small>
      </label>
      <div className="tv-dialog-buttons">
        <button
          type="button"
          className="tv-btn-primary"
          onClick={() => {
            writeLocal(kRelayKey, relay.trim());
            writeLocal(kPushTopicKey, topic);
            showMessage(t('servers.push.saved'));
          }}
        >
          {t('servers.push.save')}
        </button>
      </div>
    </div>
  );
}
