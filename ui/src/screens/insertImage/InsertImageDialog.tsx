// "이미지 삽입": the session's picture list (each added picture fitted within 800 x 800); a
// click on a picture inserts it and closes the dialog.
import { ImagePlus, X } from 'lucide-react';
import { useRef, useState, type ChangeEvent } from 'react';

import { browserPictureIo } from '../../canvas/tools/palette/browserPictureIo';
import { loadPicture } from '../../canvas/tools/palette/pictureLoader';
import { fill } from '../../i18n/translate';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { readSession, writeSession } from '../../platform/storage';
import { kInsertPictureLimit, kPictureAccept, kUserImagesKey, parseStoredPictures, pictureId, type StoredPicture } from './insertRules';
import './insert.css';

export interface InsertImageDialogProps {
  open: boolean;
  onClose: () => void;
  onInsert: (picture: { name: string; src: string }) => void;
}

export function InsertImageDialog(p: InsertImageDialogProps) {
  if (!p.open) return null;
  return <InsertImageBody {...p} />;
}

function InsertImageBody({ onClose, onInsert }: InsertImageDialogProps) {
  const { t } = useI18n();
  const [pictures, setPictures] = useState<StoredPicture[]>(() => parseStoredPictures(readSession(kUserImagesKey)));
  const input = useRef<HTMLInputElement>(null);
  const change = (update: (list: StoredPicture[]) => StoredPicture[]) =>
    setPictures((list) => {
      const next = update(list);
      writeSession(kUserImagesKey, JSON.stringify(next));
      return next;
    });

  const add = async (event: ChangeEvent<HTMLInputElement>) => {
    const files = [...(event.target.files ?? [])];
    event.target.value = '';
    for (const file of files) {
      const loaded = await loadPicture(file, browserPictureIo, kInsertPictureLimit).catch(() => null);
      if (!loaded?.src) continue;
      const entry: StoredPicture = { id: pictureId(Date.now()), name: loaded.name, src: loaded.src, fileName: file.name };
      change((list) => [...list, entry]);
    }
  };

  return (
    <Modal width={640} onEscape={onClose} onBackdrop={onClose} testId="insert-image-dialog">
      <div className="tv-dialog-header">
        <div className="tv-dialog-title">{t('insertImage.title')}</div>
        <button type="button" className="tv-dialog-close" aria-label={t('insertImage.close')} title={t('insertImage.close')} onClick={onClose}>
          <X size={16} />
        </button>
      </div>
      <div className="tv-insert-bar">
        <span className="tv-insert-bar-text" data-testid="insert-image-count">
          {fill(t('insertImage.header'), { count: pictures.length })}
        </span>
        <button type="button" className="tv-btn tv-btn-primary" onClick={() => input.current?.click()}>
          <ImagePlus size={14} /> {t('insertImage.add')}
        </button>
        <input ref={input} type="file" hidden multiple accept={kPictureAccept} data-testid="insert-image-input" onChange={(e) => void add(e)} />
      </div>
      {pictures.length === 0 ? (
        <div className="tv-insert-empty">
          <div>{t('insertImage.empty')}</div>
          <div>{t('insertImage.emptyHint')}</div>
          <button type="button" className="tv-btn" onClick={() => input.current?.click()}>
            {t('insertImage.fromFile')}
          </button>
        </div>
      ) : (
        <>
          <div className="tv-insert-tiles">
            {pictures.map((picture) => (
              <div
                key={picture.id}
                className="tv-insert-tile"
                data-testid="insert-image-tile"
                title={picture.name}
                onClick={() => {
                  onInsert({ name: picture.name, src: picture.src });
                  onClose();
                }}
              >
                <img src={picture.src} alt="" draggable={false} />
                <span className="tv-insert-tile-name">{picture.name}</span>
                <button
                  type="button"
                  className="tv-insert-tile-delete"
                  title={t('insertImage.delete')}
                  aria-label={t('insertImage.delete')}
                  onClick={(e) => {
                    e.stopPropagation();
                    change((list) => list.filter((x) => x.id !== picture.id));
                  }}
                >
                  <X size={12} />
                </button>
              </div>
            ))}
          </div>
          <div className="tv-insert-hint">{t('insertImage.clickHint')}</div>
        </>
      )}
    </Modal>
  );
}
