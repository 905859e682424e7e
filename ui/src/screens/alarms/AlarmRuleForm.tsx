// The form of the selected rule: name, tag, condition, threshold, severity, message, sound.
import { Play, Upload } from 'lucide-react';
import { useRef } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { kConditions, type AlarmRule } from './rules/alarmRule';
import { kBuiltInSounds } from './rules/alarmSounds';
import { previewLine, showsTypedThreshold } from './rules/ruleEditor';

export interface CustomSound {
  id: string;
  name: string;
  data: string;
}

export interface AlarmRuleFormProps {
  rule: AlarmRule;
  readOnly: boolean;
  tagDisplay: string | null;
  customSounds: readonly CustomSound[];
  typedThreshold: boolean;
  onTypedThreshold: (shown: boolean) => void;
  onChange: (rule: AlarmRule) => void;
  onRename: (name: string) => void;
  onChooseTag: () => void;
  onUpload: (file: File) => void;
  onPreview: () => void;
  onSoundToAll: () => void;
}

export function AlarmRuleForm(p: AlarmRuleFormProps) {
  const { t } = useI18n();
  const upload = useRef<HTMLInputElement>(null);
  const r = p.rule;
  const set = (patch: Partial<AlarmRule>) => p.onChange({ ...r, ...patch });
  const typed = p.typedThreshold || showsTypedThreshold(r.threshold);
  const sounds = [...p.customSounds];
  if (r.sound.startsWith('custom_') && !sounds.some((s) => s.id === r.sound))
    sounds.push({ id: r.sound, name: r.customSoundName || r.sound, data: r.customSoundData });
  return (
    <fieldset className="tv-alarm-form" disabled={p.readOnly} data-testid="alarm-form">
      <label>
        {t('alarms.editor.name')}
        <input data-testid="alarm-name" value={r.name} onChange={(e) => p.onRename(e.target.value)} />
      </label>
      <label>
        {t('alarms.editor.tag')}
        <div className="tv-alarm-row">
          <input data-testid="alarm-tag" value={r.tagName} onChange={(e) => set({ tagName: e.target.value })} />
          <button type="button" className="tv-btn" data-testid="alarm-choose-tag" onClick={p.onChooseTag}>
            {t('alarms.editor.chooseTag')}
          </button>
        </div>
      </label>
      <div className="tv-alarm-row">
        <label>
          {t('alarms.editor.condition')}
          <select data-testid="alarm-condition" value={r.condition} onChange={(e) => set({ condition: e.target.value })}>
            {kConditions.map((c) => (
              <option key={c} value={c}>
                {c}
              </option>
            ))}
          </select>
        </label>
        <label>
          {t('alarms.editor.threshold')}
          <select
            data-testid="alarm-threshold-choice"
            value={typed ? 'typed' : String(r.threshold)}
            onChange={(e) => {
              if (e.target.value === 'typed') p.onTypedThreshold(true);
              else {
                p.onTypedThreshold(false);
                set({ threshold: Number(e.target.value) });
              }
            }}
          >
            <option value="0">0</option>
            <option value="1">1</option>
            <option value="typed">{t('alarms.editor.typed')}</option>
          </select>
        </label>
        {typed && (
          <input
            type="number"
            data-testid="alarm-threshold"
            value={r.threshold}
            onChange={(e) => {
              const n = Number(e.target.value);
              if (e.target.value !== '' && Number.isFinite(n)) set({ threshold: n });
            }}
          />
        )}
        <label>
          {t('alarms.editor.severity')}
          <select data-testid="alarm-severity" value={r.severity} onChange={(e) => set({ severity: e.target.value })}>
            <option value="위험">{t('alarms.severity.danger')}</option>
            <option value="경고">{t('alarms.severity.warning')}</option>
          </select>
        </label>
      </div>
      <label>
        {t('alarms.editor.message')}
        <input data-testid="alarm-message" value={r.message} onChange={(e) => set({ message: e.target.value })} />
      </label>
      <label className="tv-alarm-check">
        <input type="checkbox" data-testid="alarm-enabled" checked={r.enabled} onChange={(e) => set({ enabled: e.target.checked })} />
        {t('alarms.editor.enabled')}
      </label>
      <div className="tv-alarm-row">
        <label>
          {t('alarms.editor.sound')}
          <select
            data-testid="alarm-sound"
            value={r.sound}
            onChange={(e) => {
              const custom = sounds.find((s) => s.id === e.target.value);
              set(custom ? { sound: custom.id, customSoundName: custom.name, customSoundData: custom.data } : { sound: e.target.value, customSoundName: '', customSoundData: '' });
            }}
          >
            {kBuiltInSounds.map((s) => (
              <option key={s.id} value={s.id}>
                {t(s.labelKey)}
              </option>
            ))}
            {sounds.map((s) => (
              <option key={s.id} value={s.id}>
                {s.name}
              </option>
            ))}
          </select>
        </label>
        <label>
          {t('alarms.editor.soundDuration')}
          <div className="tv-alarm-row">
            <input
              type="number"
              min={0}
              max={600}
              step={1}
              data-testid="alarm-duration"
              value={r.soundDuration}
              onChange={(e) => {
                const n = Math.round(Number(e.target.value));
                if (e.target.value !== '' && Number.isFinite(n)) set({ soundDuration: Math.min(600, Math.max(0, n)) });
              }}
            />
            <span>{t('alarms.editor.seconds')}</span>
          </div>
        </label>
      </div>
      <div className="tv-alarm-row">
        <button type="button" className="tv-btn" onClick={() => upload.current?.click()}>
          <Upload size={14} /> {t('alarms.editor.upload')}
        </button>
        <input
          ref={upload}
          type="file"
          accept="audio/*"
          hidden
          data-testid="alarm-upload"
          onChange={(e) => {
            const file = e.target.files?.[0];
            e.target.value = '';
            if (file) p.onUpload(file);
          }}
        />
        <button type="button" className="tv-btn" data-testid="alarm-preview" onClick={p.onPreview}>
          <Play size={14} /> {t('alarms.editor.preview')}
        </button>
        <button type="button" className="tv-btn" data-testid="alarm-sound-all" onClick={p.onSoundToAll}>
          {t('alarms.editor.applySoundAll')}
        </button>
      </div>
      <div className="tv-alarm-preview" data-testid="alarm-preview-line">
        {previewLine(r, p.tagDisplay, t)}
      </div>
    </fieldset>
  );
}
