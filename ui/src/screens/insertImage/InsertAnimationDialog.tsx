// "애니메이션 삽입": frame pictures played at an interval, or one GIF; "캔버스에 삽입" hands the
// animation to the frame. Closing forgets everything.
import { Play, Plus, Square, X } from 'lucide-react';
import { useEffect, useRef, useState, type ChangeEvent } from 'react';

import { baseName } from '../../canvas/tools/palette/paletteItems';
import { readFileDataUrl } from '../../canvas/tools/palette/browserPictureIo';
import { fill } from '../../i18n/translate';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import {
  clampInterval,
  frameId,
  kFrameAccept,
  kGifAccept,
  kIntervalDefault,
  kIntervalMax,
  kIntervalMin,
  kIntervalStep,
  type AnimationFrame,
  type InsertResult,
} from './insertRules';
import './insert.css';

export interface InsertAnimationDialogProps {
  open: boolean;
  onClose: () => void;
  onInsert: (animation: Extract<InsertResult, { kind: 'gif' | 'frames' }>) => void;
}

export function InsertAnimationDialog(p: InsertAnimationDialogProps) {
  if (!p.open) return null;
  return <InsertAnimationBody {...p} />;
}

function InsertAnimationBody({ onClose, onInsert }: InsertAnimationDialogProps) {
  const { t } = useI18n();
  const [mode, setMode] = useState<'frames' | 'gif'>('frames');
  const [frames, setFrames] = useState<AnimationFrame[]>([]);
  const [interval, setIntervalMs] = useState(kIntervalDefault);
  const [intervalText, setIntervalText] = useState(String(kIntervalDefault));
  const [playing, setPlaying] = useState(false);
  const [current, setCurrent] = useState(0);
  const [gif, setGif] = useState<{ src: string; name: string } | null>(null);
  const frameInput = useRef<HTMLInputElement>(null);
  const gifInput = useRef<HTMLInputElement>(null);

  const running = playing && frames.length >= 2;
  useEffect(() => {
    if (!running) return;
    const timer = setInterval(() => setCurrent((i) => (i + 1) % frames.length), interval);
    return () => clearInterval(timer);
  }, [running, interval, frames.length]);

  const addFrames = async (event: ChangeEvent<HTMLInputElement>) => {
    const files = [...(event.target.files ?? [])];
    event.target.value = '';
    for (const file of files) {
      const src = await readFileDataUrl(file).catch(() => null);
      if (src) setFrames((list) => [...list, { id: frameId(Date.now()), name: baseName(file.name), src }]);
    }
  };
  const chooseGif = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = '';
    if (!file) return;
    const src = await readFileDataUrl(file).catch(() => null);
    if (src) setGif({ src, name: baseName(file.name) });
  };
  const removeFrame = (id: string) => {
    setFrames((list) => list.filter((f) => f.id !== id));
    setCurrent(0);
  };

  const canInsert = mode === 'frames' ? frames.length > 0 : gif !== null;
  const insert = () => {
    if (mode === 'frames' && frames.length > 0) {
      onInsert({ kind: 'frames', name: fill(t('insertAnim.framesName'), { count: frames.length }), frames, frameInterval: interval });
    } else if (mode === 'gif' && gif) {
      onInsert({ kind: 'gif', name: gif.name, src: gif.src });
    } else return;
    onClose();
  };

  const shown = frames[Math.min(current, frames.length - 1)];
  return (
    <Modal width={640} onEscape={onClose} onBackdrop={onClose} testId="insert-animation-dialog">
      <div className="tv-dialog-header">
        <div className="tv-dialog-title">{t('insertAnim.title')}</div>
        <button type="button" className="tv-dialog-close" aria-label={t('insertAnim.cancel')} title={t('insertAnim.cancel')} onClick={onClose}>
          <X size={16} />
        </button>
      </div>
      <div className="tv-insert-modes">
        <button type="button" className={`tv-insert-mode${mode === 'frames' ? ' active' : ''}`} onClick={() => setMode('frames')}>
          {t('insertAnim.modeFrames')}
        </button>
        <button type="button" className={`tv-insert-mode${mode === 'gif' ? ' active' : ''}`} onClick={() => setMode('gif')}>
          {t('insertAnim.modeGif')}
        </button>
      </div>
      {mode === 'frames' ? (
        <>
          <div className="tv-insert-bar">
            <button type="button" className="tv-btn tv-btn-primary" onClick={() => frameInput.current?.click()}>
              <Plus size={14} /> {t('insertAnim.addFrame')}
            </button>
            <input ref={frameInput} type="file" hidden multiple accept={kFrameAccept} data-testid="insert-frame-input" onChange={(e) => void addFrames(e)} />
            <label className="tv-insert-interval">
              {t('insertAnim.interval')}
              <input
                type="number"
                min={kIntervalMin}
                max={kIntervalMax}
                step={kIntervalStep}
                value={intervalText}
                onChange={(e) => {
                  setIntervalText(e.target.value);
                  const n = Number(e.target.value);
                  if (e.target.value !== '' && clampInterval(n) === n) setIntervalMs(n);
                }}
                onBlur={() => {
                  const n = clampInterval(Number(intervalText));
                  setIntervalText(String(n));
                  setIntervalMs(n);
                }}
              />
              ms
            </label>
            <span className="tv-insert-bar-text">{fill(t('insertAnim.frameCount'), { count: frames.length })}</span>
            {frames.length >= 2 && (
              <button type="button" className="tv-btn" onClick={() => setPlaying((on) => !on)}>
                {playing ? <Square size={12} /> : <Play size={12} />} {playing ? t('insertAnim.stop') : t('insertAnim.preview')}
              </button>
            )}
          </div>
          {frames.length === 0 ? (
            <div className="tv-insert-empty">
              <div>{t('insertAnim.noFrames')}</div>
              <div>{t('insertAnim.framesSupported')}</div>
            </div>
          ) : (
            <>
              <div className="tv-insert-stage">{shown && <img src={shown.src} alt="" data-testid="insert-anim-stage" />}</div>
              <div className="tv-insert-tiles">
                {frames.map((frame, i) => (
                  <div
                    key={frame.id}
                    className={`tv-insert-tile${shown?.id === frame.id ? ' current' : ''}`}
                    data-testid="insert-frame-tile"
                    onClick={() => {
                      setPlaying(false);
                      setCurrent(i);
                    }}
                  >
                    <img src={frame.src} alt="" draggable={false} />
                    <span className="tv-insert-tile-name">{fill(t('insertAnim.framePosition'), { n: i + 1 })}</span>
                    <button
                      type="button"
                      className="tv-insert-tile-delete"
                      title={t('insertAnim.delete')}
                      aria-label={t('insertAnim.delete')}
                      onClick={(e) => {
                        e.stopPropagation();
                        removeFrame(frame.id);
                      }}
                    >
                      <X size={12} />
                    </button>
                  </div>
                ))}
              </div>
            </>
          )}
        </>
      ) : gif ? (
        <div>
          <div className="tv-insert-stage">
            <img src={gif.src} alt="" />
          </div>
          <div className="tv-insert-bar">
            <span className="tv-insert-bar-text">{gif.name}.gif</span>
            <button type="button" className="tv-btn" onClick={() => setGif(null)}>
              {t('insertAnim.reselect')}
            </button>
          </div>
        </div>
      ) : (
        <div className="tv-insert-empty">
          <button type="button" className="tv-btn tv-btn-primary" onClick={() => gifInput.current?.click()}>
            {t('insertAnim.chooseGif')}
          </button>
        </div>
      )}
      <input ref={gifInput} type="file" hidden accept={kGifAccept} data-testid="insert-gif-input" onChange={(e) => void chooseGif(e)} />
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn" onClick={onClose}>
          {t('insertAnim.cancel')}
        </button>
        <button type="button" className="tv-btn tv-btn-primary" disabled={!canInsert} onClick={insert}>
          {t('insertAnim.insert')}
        </button>
      </div>
    </Modal>
  );
}
