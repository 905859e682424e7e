// The theme tab: theme, page transition, font and touch mode.
import { useI18n } from '../../i18n/I18nProvider';
import { Switch } from '../../kit/Switch';
import { useToast } from '../../notifications/ToastProvider';
import { kFontChoices } from '../../settings/settingsKeys';
import type { SettingsStore } from '../../settings/useSettingsStore';

const kThemes = [
  { value: 'dark', icon: '🌙', label: 'sys.theme.dark' },
  { value: 'light', icon: '☀️', label: 'sys.theme.light' },
] as const;

const kTransitions = [
  { value: 'cyber-page-transition', label: 'sys.transition.quantum' },
  { value: 'cyber-slide-transition', label: 'sys.transition.glitch' },
  { value: 'cyber-matrix-transition', label: 'sys.transition.matrix' },
  { value: 'none', label: 'sys.transition.none' },
] as const;

export function ThemeTab({ settings }: { settings: SettingsStore }) {
  const { t } = useI18n();
  const toast = useToast();
  const choice = (active: boolean) => `tv-sys-choice${active ? ' active' : ''}`;

  const toggleTouch = () => {
    const turningOn = !settings.isTouchMode;
    settings.toggleTouchMode();
    if (turningOn) toast.success(t('sys.touch.on'), t('sys.touch.onDetail'));
    else toast.info(t('sys.touch.off'), t('sys.touch.offDetail'));
  };

  return (
    <>
      <section className="tv-sys-section">
        <h4>{t('sys.theme.heading')}</h4>
        <div className="tv-sys-choices">
          {kThemes.map((theme) => (
            <button key={theme.value} type="button" aria-pressed={settings.globalTheme === theme.value} className={choice(settings.globalTheme === theme.value)} onClick={() => settings.changeGlobalTheme(theme.value)}>
              <span aria-hidden>{theme.icon}</span> {t(theme.label)}
            </button>
          ))}
        </div>
      </section>
      <section className="tv-sys-section">
        <h4>{t('sys.transition.heading')}</h4>
        <div className="tv-sys-choices">
          {kTransitions.map((transition) => (
            <button
              key={transition.value}
              type="button"
              aria-pressed={settings.pageTransition === transition.value}
              className={choice(settings.pageTransition === transition.value)}
              onClick={() => settings.changePageTransition(transition.value)}
            >
              {t(transition.label)}
            </button>
          ))}
        </div>
      </section>
      <section className="tv-sys-section">
        <h4>{t('sys.font.heading')}</h4>
        <div className="tv-sys-choices tv-sys-fonts">
          {kFontChoices.map((font) => (
            <button
              key={font.value}
              type="button"
              aria-pressed={settings.globalFont === font.value}
              className={choice(settings.globalFont === font.value)}
              style={{ fontFamily: font.value }}
              onClick={() => settings.changeGlobalFont(font.value)}
            >
              {font.label}
            </button>
          ))}
        </div>
        <div className="tv-sys-preview" style={{ fontFamily: settings.globalFont }}>
          {t('sys.font.preview')}
        </div>
      </section>
      <section className="tv-sys-section">
        <h4>{t('sys.touch.heading')}</h4>
        <div className="tv-sys-row">
          <div className="tv-sys-row-text">
            <div className="tv-sys-row-label">{t('sys.touch.switch')}</div>
            <div className="tv-sys-note">{t('sys.touch.note')}</div>
          </div>
          <Switch on={settings.isTouchMode} label={t('sys.touch.switch')} title={t('sys.touch.title')} onClick={toggleTouch} />
        </div>
      </section>
    </>
  );
}
