// The operation tab: commercial operation with its scheduled refresh, the idle page rotation and
// the optional modules.
import { useI18n } from '../../i18n/I18nProvider';
import { Switch } from '../../kit/Switch';
import { useToast } from '../../notifications/ToastProvider';
import { useProjectStore } from '../../session/project/projectStore';
import { saveConfigs } from '../../settings/saveConfigs';
import type { SettingsStore } from '../../settings/useSettingsStore';
import { fillText } from '../../canvas/runtime/controlTexts';
import { NumberSetting } from './NumberSetting';
import { targetPageRows } from './rules/canvasSettings';
import {
  hoursOnOperationMode,
  idleMinutesFrom,
  intervalSecondsFrom,
  kIdleMinutesMax,
  kIdleMinutesMin,
  kIntervalSecondsMax,
  kIntervalSecondsMin,
  kRefreshHoursMax,
  kRefreshHoursMin,
  refreshHoursFrom,
} from './rules/fields';
import { kModuleRows, toggleModule } from './rules/modules';

function SwitchRow({ label, note, title, on, onClick, children }: { label: string; note: string; title?: string; on: boolean; onClick: () => void; children?: React.ReactNode }) {
  return (
    <div className="tv-sys-row">
      <div className="tv-sys-row-text">
        <div className="tv-sys-row-label">
          {label}
          {children}
        </div>
        <div className="tv-sys-note">{note}</div>
      </div>
      <Switch on={on} onClick={onClick} title={title} label={label} />
    </div>
  );
}

export function OperationTab({ settings }: { settings: SettingsStore }) {
  const { t } = useI18n();
  const toast = useToast();
  const pages = useProjectStore((s) => s.pages);
  const targets = settings.autoRotateTargetPages;

  const toggleOperation = () => {
    const turningOn = !settings.isOperationMode;
    settings.toggleOperationMode();
    const hours = hoursOnOperationMode(turningOn, settings.autoRefreshTime, settings.autoRefreshHours);
    if (hours !== undefined) settings.setAutoRefreshHours(hours);
    saveConfigs({ isOperationMode: turningOn }).catch(() => undefined);
  };

  const toggleTarget = (id: string) =>
    settings.setAutoRotateTargetPages(targets.includes(id) ? targets.filter((x) => x !== id) : [...targets, id]);

  return (
    <>
      <section className="tv-sys-section">
        <h4>{t('sys.op.heading')}</h4>
        <SwitchRow label={t('sys.op.switch')} note={t('sys.op.note')} title={t('sys.op.switchTitle')} on={settings.isOperationMode} onClick={toggleOperation} />
        {settings.isOperationMode && (
          <div className="tv-sys-block" data-testid="sys-optimization">
            <div className="tv-sys-block-title">{t('sys.opt.heading')}</div>
            <div className="tv-sys-row">
              <div className="tv-sys-row-text">
                <div className="tv-sys-row-label">{t('sys.opt.item')}</div>
                <div className="tv-sys-note">{t('sys.opt.note')}</div>
              </div>
              <span className="tv-sys-fixed-on" title={t('sys.opt.onTitle')}>
                {t('sys.opt.on')}
              </span>
            </div>
            <label className="tv-sys-field">
              <span>{t('sys.opt.period')}</span>
              <NumberSetting
                label={t('sys.opt.period')}
                value={settings.autoRefreshHours}
                min={kRefreshHoursMin}
                max={kRefreshHoursMax}
                normalize={refreshHoursFrom}
                onChange={settings.setAutoRefreshHours}
              />
              <span>{t('sys.opt.unit')}</span>
            </label>
            <div className="tv-sys-ok">{fillText(t('sys.opt.line'), { hours: settings.autoRefreshHours })}</div>
          </div>
        )}
      </section>

      <section className="tv-sys-section">
        <h4>{t('sys.rot.heading')}</h4>
        <SwitchRow label={t('sys.rot.switch')} note={t('sys.rot.note')} title={t('sys.rot.switchTitle')} on={settings.isAutoRotateEnabled} onClick={settings.toggleAutoRotate} />
        {settings.isAutoRotateEnabled && (
          <div className="tv-sys-block" data-testid="sys-rotation">
            <label className="tv-sys-field">
              <span>{t('sys.rot.idle')}</span>
              <NumberSetting
                label={t('sys.rot.idle')}
                value={settings.autoRotateIdleMinutes}
                min={kIdleMinutesMin}
                max={kIdleMinutesMax}
                normalize={idleMinutesFrom}
                onChange={settings.setAutoRotateIdleMinutes}
              />
              <span>{t('sys.rot.idleUnit')}</span>
            </label>
            <label className="tv-sys-field">
              <span>{t('sys.rot.interval')}</span>
              <NumberSetting
                label={t('sys.rot.interval')}
                value={settings.autoRotateIntervalSeconds}
                min={kIntervalSecondsMin}
                max={kIntervalSecondsMax}
                normalize={intervalSecondsFrom}
                onChange={settings.setAutoRotateIntervalSeconds}
              />
              <span>{t('sys.rot.intervalUnit')}</span>
            </label>
            <div className="tv-sys-block-title">{t('sys.rot.targets')}</div>
            <div className="tv-sys-targets">
              {pages.length === 0 && <div className="tv-sys-note">{t('sys.rot.noPages')}</div>}
              {targetPageRows(pages).map((row) => (
                <label key={row.id} className="tv-sys-target" style={{ paddingLeft: row.depth * 18 }}>
                  <input type="checkbox" checked={targets.includes(row.id)} onChange={() => toggleTarget(row.id)} />
                  {row.name}
                </label>
              ))}
            </div>
          </div>
        )}
      </section>

      <section className="tv-sys-section">
        <h4>{t('sys.mod.heading')}</h4>
        {kModuleRows.map((row) => (
          <SwitchRow
            key={row.setting}
            label={t(row.label)}
            note={t(row.note)}
            on={settings[row.setting]}
            onClick={() => {
              const shown = toggleModule(settings, row);
              if (shown) toast[shown.type](t(shown.message), t(shown.detail));
            }}
          >
            {row.help && (
              <span className="tv-sys-help" tabIndex={0} data-testid="sys-ai-help">
                ?
                <span className="tv-sys-help-pop" role="tooltip">
                  <b>{t('sys.mod.aiHelpTitle')}</b>
                  <span>{t('sys.mod.aiHelpText')}</span>
                  <span>{t('sys.mod.aiHelpFeatures')}</span>
                  <ul>
                    <li>{t('sys.mod.aiHelp1')}</li>
                    <li>{t('sys.mod.aiHelp2')}</li>
                    <li>{t('sys.mod.aiHelp3')}</li>
                  </ul>
                </span>
              </span>
            )}
          </SwitchRow>
        ))}
      </section>
    </>
  );
}
