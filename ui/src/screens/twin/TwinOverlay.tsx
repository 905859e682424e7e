import { useI18n } from '../../i18n/I18nProvider';

export function TwinOverlay({ active }: { active: boolean }) {
  const { t } = useI18n();
  return (
    <div className="tv-twin-overlay" data-testid="twin-overlay">
      <div className="tv-twin-title">{t('twin.title')}</div>
      <div data-testid="twin-status" data-active={active}>
        {t('twin.status')}
        <span className={active ? 'tv-twin-online' : 'tv-twin-standby'}>{active ? t('twin.online') : t('twin.standby')}</span>
      </div>
      <div>{t('twin.render')}</div>
    </div>
  );
}
