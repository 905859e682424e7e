// Deriving a page from a shipped template with equipment and layout options.
import { Sparkles } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';

import { getTemplates } from '../../api/templates';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { showMessage } from '../../notifications/messages';
import { useToast } from '../../notifications/ToastProvider';
import { onTop } from './onTop';
import { PageIcon } from './PageIcon';
import type { CreatePages } from './rules/types';
import {
  analyse,
  generateComponents,
  kDefaultWizardOptions,
  systemOptionKeys,
  wizardTemplates,
  type WizardOptions,
  type WizardTemplate,
} from './rules/wizard';
import './pageCreate.css';

const kTestId = 'smart-wizard-dialog';

export interface SmartWizardDialogProps {
  onCreate: CreatePages;
  // Closed after a page was made.
  onDone: () => void;
  // Backdrop or "취소": back to the creation dialog.
  onCancel: () => void;
  loadTemplates?: () => Promise<unknown[]>;
}

function Switch({ name, label, note, checked, onChange }: { name: string; label: string; note?: string; checked: boolean; onChange: (on: boolean) => void }) {
  return (
    <label className="tv-wz-switch" data-option={name}>
      <input type="checkbox" checked={checked} onChange={(event) => onChange(event.target.checked)} />
      <span className="tv-wz-switch-text">
        <span>{label}</span>
        {note && <span className="tv-pc-note">{note}</span>}
      </span>
    </label>
  );
}

export function SmartWizardDialog({ onCreate, onDone, onCancel, loadTemplates = getTemplates }: SmartWizardDialogProps) {
  const { t } = useI18n();
  const toast = useToast();
  const [templates, setTemplates] = useState<WizardTemplate[]>([]);
  const [selected, setSelected] = useState<WizardTemplate | null>(null);
  const [pageName, setPageName] = useState('');
  const [options, setOptions] = useState<WizardOptions>(kDefaultWizardOptions);
  useEffect(() => {
    let live = true;
    loadTemplates()
      .then((list) => live && setTemplates(wizardTemplates(list)))
      .catch(() => live && setTemplates([]));
    return () => {
      live = false;
    };
  }, []);
  const analysis = useMemo(() => (selected ? analyse(selected) : null), [selected]);
  const set = (patch: Partial<WizardOptions>) => setOptions((current) => ({ ...current, ...patch }));

  const choose = (template: WizardTemplate) => {
    setSelected(template);
    setPageName(analyse(template).defaultName);
  };
  const generate = () => {
    if (!selected) return;
    const name = pageName.trim();
    if (name === '') {
      showMessage(t('wizard.nameMissing'));
      return;
    }
    onCreate(name, { components: generateComponents(selected, options) });
    toast.success(t('wizard.done').replace('{name}', name));
    onDone();
  };

  const system = analysis?.showsAB ? systemOptionKeys(analysis.type) : null;
  const equipment: Array<[keyof WizardOptions, string, boolean]> = analysis
    ? [
        ['cooling', 'wizard.cooling', analysis.cooling],
        ['heating', 'wizard.heating', analysis.heating],
        ['humidifier', 'wizard.humidifier', analysis.humidifier],
        ['pump', 'wizard.pump', analysis.pump],
      ]
    : [];
  const shownEquipment = equipment.filter(([, , detected]) => detected);

  return (
    <Modal width={1000} testId={kTestId} onEscape={() => onTop(kTestId) && onCancel()} onBackdrop={onCancel} panelStyle={{ height: 700, display: 'flex', flexDirection: 'column' }}>
      <div className="tv-dialog-header">
        <Sparkles size={18} aria-hidden="true" />
        <span className="tv-dialog-title">{t('wizard.title')}</span>
      </div>
      <div className="tv-dialog-subtitle">{t('wizard.subtitle')}</div>
      <div className="tv-wz-body">
        <div className="tv-wz-templates">
          <div className="tv-wz-step">{t('wizard.step1')}</div>
          {templates.length === 0 ? (
            <div className="tv-pc-note">{t('wizard.noTemplates')}</div>
          ) : (
            templates.map((template) => (
              <button
                key={template.id}
                type="button"
                data-template-id={template.id}
                className={`tv-wz-template${selected?.id === template.id ? ' selected' : ''}`}
                onClick={() => choose(template)}
              >
                <PageIcon icon={template.icon} size={20} />
                <span className="tv-pc-card-label">{template.name}</span>
                <span className="tv-pc-card-count">
                  {template.components.length}
                  {t('wizard.parts')}
                </span>
              </button>
            ))
          )}
        </div>
        <div className="tv-wz-options">
          {!analysis ? (
            <div className="tv-wz-placeholder">{t('wizard.pickFirst')}</div>
          ) : (
            <>
              <div className="tv-wz-step">{t('wizard.step2')}</div>
              <input className="tv-prompt-input" aria-label={t('wizard.step2')} value={pageName} onChange={(event) => setPageName(event.target.value)} />
              <div className="tv-wz-step">{t('wizard.step3')}</div>
              <div className="tv-wz-grid">
                <Switch name="mirrorX" label={t('wizard.mirrorX')} note={t('wizard.mirrorXNote')} checked={options.mirrorX} onChange={(on) => set({ mirrorX: on })} />
                <Switch name="mirrorY" label={t('wizard.mirrorY')} note={t('wizard.mirrorYNote')} checked={options.mirrorY} onChange={(on) => set({ mirrorY: on })} />
              </div>
              <div className="tv-wz-step">{t('wizard.step4')}</div>
              <div className="tv-wz-grid">
                {system && (
                  <>
                    <Switch name="systemA" label={t(system.aKey)} checked={options.systemA} onChange={(on) => set({ systemA: on })} />
                    <Switch name="systemB" label={t(system.bKey)} checked={options.systemB} onChange={(on) => set({ systemB: on })} />
                  </>
                )}
                {shownEquipment.map(([key, label]) => (
                  <Switch key={key} name={key} label={t(label)} checked={options[key] as boolean} onChange={(on) => set({ [key]: on })} />
                ))}
                {!system && shownEquipment.length === 0 && <div className="tv-pc-note">{t('wizard.noEquipment')}</div>}
              </div>
              {analysis.hasSecondUnit && (
                <>
                  <div className="tv-wz-step">{t('wizard.scaling')}</div>
                  <div className="tv-wz-grid">
                    {([1, 2] as const).map((units) => (
                      <label key={units} className={`tv-wz-units${options.units === units ? ' selected' : ''}`} data-units={units}>
                        <input type="radio" name="units" checked={options.units === units} onChange={() => set({ units })} />
                        <span className="tv-wz-switch-text">
                          <span>{t(units === 1 ? 'wizard.oneUnit' : 'wizard.allUnits')}</span>
                          <span className="tv-pc-note">{t(units === 1 ? 'wizard.oneUnitNote' : 'wizard.allUnitsNote')}</span>
                        </span>
                      </label>
                    ))}
                  </div>
                </>
              )}
            </>
          )}
        </div>
      </div>
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn" onClick={onCancel}>
          {t('wizard.cancel')}
        </button>
        <button type="button" className="tv-btn tv-btn-primary" disabled={!selected} onClick={generate}>
          {t('wizard.generate')}
        </button>
      </div>
    </Modal>
  );
}
