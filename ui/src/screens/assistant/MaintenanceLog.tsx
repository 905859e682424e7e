// The accident-free board and the daily checklist with its signature, all in local storage.
import { ClipboardCheck, X } from 'lucide-react';
import { useState } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../i18n/translate';
import { readLocal, removeLocal, writeLocal } from '../../platform/storage';
import { useDialogs } from '../../notifications/AlertProvider';
import { useToast } from '../../notifications/ToastProvider';
import {
  daysWithoutAccident,
  kCheckedKey,
  kChecklist,
  kDefaultStartDate,
  kResetKeys,
  kSignatureDateKey,
  kSignatureKey,
  kSignerMaxChars,
  kStartDateKey,
  koreanLongDate,
  parseChecked,
  percentDone,
  toggleItem,
} from './rules/maintenance';
import './assistant.css';

export function MaintenanceLog({ now = () => new Date() }: { now?: () => Date }) {
  const { t } = useI18n();
  const toast = useToast();
  const { showConfirm } = useDialogs();
  const [open, setOpen] = useState(false);
  const [startDate, setStartDate] = useState(() => readLocal(kStartDateKey) || kDefaultStartDate);
  const [editingDate, setEditingDate] = useState(false);
  const [checked, setChecked] = useState(() => parseChecked(readLocal(kCheckedKey)));
  const [signer, setSigner] = useState(() => readLocal(kSignatureKey) ?? '');
  const [signDate, setSignDate] = useState(() => readLocal(kSignatureDateKey) ?? '');
  const [signing, setSigning] = useState(false);
  const [name, setName] = useState('');
  const signed = signer !== '';
  const percent = percentDone(checked);

  const changeDate = (value: string) => {
    setStartDate(value);
    writeLocal(kStartDateKey, value);
  };
  const toggle = (id: string) => {
    if (signed) {
      toast.info(t('maintenance.signedToast'), t('maintenance.signedToastDetail'));
      return;
    }
    const next = toggleItem(checked, id);
    setChecked(next);
    writeLocal(kCheckedKey, JSON.stringify(next));
  };
  const sign = () => {
    const who = name.trim();
    if (who === '') {
      toast.error(t('maintenance.inputError'), t('maintenance.inputErrorDetail'));
      return;
    }
    const date = koreanLongDate(now());
    writeLocal(kSignatureKey, who);
    writeLocal(kSignatureDateKey, date);
    setSigner(who);
    setSignDate(date);
    setSigning(false);
    setName('');
    toast.success(t('maintenance.registered'), fill(t('maintenance.registeredDetail'), { name: who }));
  };
  const reset = () =>
    showConfirm({
      message: t('maintenance.resetConfirm'),
      onConfirm: () => {
        kResetKeys.forEach(removeLocal);
        setChecked([]);
        setSigner('');
        setSignDate('');
        toast.info(t('maintenance.resetToast'), t('maintenance.resetToastDetail'));
      },
    });

  if (!open)
    return (
      <button type="button" className="tv-mt-button" data-testid="maintenance-button" title={t('maintenance.button')} onClick={() => setOpen(true)}>
        <ClipboardCheck size={22} />
      </button>
    );

  return (
    <div className="tv-mt-panel" role="dialog" aria-label={t('maintenance.title')} data-testid="maintenance-log">
      <div className="tv-ai-head">
        <b>{t('maintenance.title')}</b>
        <span className="tv-header-spacer" />
        <button
          type="button"
          className="tv-icon-btn"
          title={t('maintenance.close')}
          onClick={() => {
            setOpen(false);
            setEditingDate(false);
            setSigning(false);
          }}
        >
          <X size={15} />
        </button>
      </div>
      <section className="tv-mt-safety">
        <small>{t('maintenance.safety')}</small>
        <b data-testid="maintenance-days">{fill(t('maintenance.days'), { days: daysWithoutAccident(startDate, now()) })}</b>
        <div className="tv-srv-row">
          <span>{fill(t('maintenance.start'), { date: startDate })}</span>
          {editingDate ? (
            <>
              <input type="date" value={startDate} aria-label={t('maintenance.set')} onChange={(e) => changeDate(e.target.value)} />
              <button type="button" onClick={() => setEditingDate(false)}>
                {t('maintenance.save')}
              </button>
            </>
          ) : (
            <button type="button" onClick={() => setEditingDate(true)}>
              {t('maintenance.set')}
            </button>
          )}
        </div>
      </section>
      <section>
        <div className="tv-srv-row">
          <b>{t('maintenance.checkTitle')}</b>
          <span className="tv-header-spacer" />
          <span data-testid="maintenance-percent">{fill(t('maintenance.percent'), { percent })}</span>
        </div>
        <div className="tv-mt-bar">
          <i style={{ width: `${percent}%` }} />
        </div>
        {kChecklist.map((item) => (
          <label key={item.id} className="tv-mt-item">
            <input type="checkbox" checked={checked.includes(item.id)} onChange={() => toggle(item.id)} /> {item.text}
          </label>
        ))}
      </section>
      {signed ? (
        <div className="tv-srv-row">
          <span data-testid="maintenance-signed">{fill(t('maintenance.signedState'), { name: signer, date: signDate })}</span>
          <span className="tv-header-spacer" />
          <button type="button" onClick={reset}>
            {t('maintenance.reset')}
          </button>
        </div>
      ) : signing ? (
        <div className="tv-srv-row">
          <input autoFocus maxLength={kSignerMaxChars} placeholder={t('maintenance.signer')} aria-label={t('maintenance.signer')} value={name} onChange={(e) => setName(e.target.value)} />
          <button type="button" className="tv-btn-primary" onClick={sign}>
            {t('maintenance.signButton')}
          </button>
          <button type="button" onClick={() => setSigning(false)}>
            {t('maintenance.cancel')}
          </button>
        </div>
      ) : (
        <button type="button" className="tv-btn-primary" disabled={percent === 0} onClick={() => setSigning(true)}>
          {t('maintenance.sign')}
        </button>
      )}
    </div>
  );
}
