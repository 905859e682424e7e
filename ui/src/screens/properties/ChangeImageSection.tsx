// The changing image's frames: the status tag switch, the frame interval and up to eight frames,
// added by upload or drop, reordered by dragging, removed one by one or all at once.
import { useRef } from 'react';

import type { ComponentRecord } from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';
import { showMessage } from '../../notifications/messages';
import { ImageUpload, readAsDataUrl } from './ImageUpload';
import { NumberInput } from './NumberInput';
import { addFrames, isFrameFile, moveFrame } from './rules/frames';

export interface ChangeImageSectionProps {
  copy: ComponentRecord;
  onChange: (next: ComponentRecord) => void;
  // The message of a list that would pass eight frames; the window's message box unless given.
  showMessage?: (message: string) => void;
}

const framesOf = (copy: ComponentRecord) => (Array.isArray(copy.frames) ? copy.frames.filter((f): f is string => typeof f === 'string') : []);

export function ChangeImageSection({ copy, onChange, showMessage: tell = showMessage }: ChangeImageSectionProps) {
  const { t } = useI18n();
  const frames = framesOf(copy);
  const dragged = useRef<number | null>(null);
  // Files read while an earlier batch is still reading join the latest list.
  const latest = useRef(copy);
  latest.current = copy;
  const useSts = copy.useStsTag === true;

  const add = async (files: FileList | null) => {
    const accepted = Array.from(files ?? []).filter(isFrameFile);
    if (accepted.length === 0) return;
    const room = 8 - framesOf(latest.current).length;
    if (accepted.length > room) tell(t('props.ci.tooMany'));
    const read = await Promise.all(accepted.slice(0, Math.max(0, room)).map(readAsDataUrl));
    const outcome = addFrames(framesOf(latest.current), read);
    onChange({ ...latest.current, frames: outcome.frames });
  };

  return (
    <div className="tv-props-section" data-testid="change-image">
      <label className="tv-props-row tv-props-check">
        <input
          type="checkbox"
          data-testid="prop-useStsTag"
          checked={useSts}
          onChange={(e) => {
            if (e.target.checked) onChange({ ...copy, useStsTag: true });
            else {
              const tags = { ...(copy.tags ?? {}) };
              delete tags.sts;
              const next: ComponentRecord = { ...copy, useStsTag: false, tags };
              delete next.offImage;
              onChange(next);
            }
          }}
        />
        <span>{t('props.ci.useSts')}</span>
        {!useSts && <span className="tv-props-help">{t('props.ci.unused')}</span>}
      </label>
      {useSts && (
        <label className="tv-props-row">
          <span className="tv-props-caption">{t('props.ci.offImage')}</span>
          <ImageUpload
            value={typeof copy.offImage === 'string' ? copy.offImage : ''}
            onChange={(src) => {
              const next: ComponentRecord = { ...copy, offImage: src };
              if (src === '') delete next.offImage;
              onChange(next);
            }}
          />
        </label>
      )}
      <label className="tv-props-row">
        <span className="tv-props-caption">{t('props.ci.interval')}</span>
        <NumberInput
          testId="prop-frameInterval"
          value={typeof copy.frameInterval === 'number' ? copy.frameInterval : 1000}
          min={50}
          max={5000}
          step={50}
          rule={{ min: 50, max: 5000 }}
          onOutcome={(o) => o.kind === 'set' && onChange({ ...copy, frameInterval: o.value })}
        />
      </label>
      <div className="tv-props-caption">
        {t('props.ci.frames')} ({frames.length}/8)
      </div>
      <div
        className="tv-props-frames"
        data-testid="frame-list"
        onDragOver={(e) => e.preventDefault()}
        onDrop={(e) => {
          e.preventDefault();
          if (e.dataTransfer.files.length > 0) void add(e.dataTransfer.files);
        }}
      >
        {frames.map((src, i) => (
          <div
            key={`${i}-${src.length}`}
            className="tv-props-frame"
            data-testid="frame"
            draggable
            onDragStart={() => (dragged.current = i)}
            onDrop={(e) => {
              if (dragged.current === null) return;
              e.preventDefault();
              e.stopPropagation();
              onChange({ ...copy, frames: moveFrame(frames, dragged.current, i) });
              dragged.current = null;
            }}
          >
            <img src={src} alt="" className="tv-props-thumb" />
            <span>{i + 1}</span>
            <button type="button" className="tv-btn tv-btn-small" onClick={() => onChange({ ...copy, frames: frames.filter((_, k) => k !== i) })}>
              {t('props.ci.remove')}
            </button>
          </div>
        ))}
      </div>
      <div className="tv-props-row">
        <label className="tv-btn tv-btn-small">
          {t('props.ci.add')}
          <input type="file" multiple data-testid="frame-input" accept="image/jpeg,image/png,image/webp,image/svg+xml" hidden onChange={(e) => void add(e.target.files)} />
        </label>
        {frames.length > 0 && (
          <button type="button" className="tv-btn tv-btn-small" data-testid="frames-clear" onClick={() => onChange({ ...copy, frames: [] })}>
            {t('props.ci.removeAll')}
          </button>
        )}
      </div>
    </div>
  );
}
