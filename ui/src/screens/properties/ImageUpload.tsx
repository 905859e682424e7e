// A picture chosen by upload or drop, kept as a data URL and shown only as an image.
import { useI18n } from '../../i18n/I18nProvider';
import { isFrameFile } from './rules/frames';

export function readAsDataUrl(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(file);
  });
}

export interface ImageUploadProps {
  value: string;
  onChange: (src: string) => void;
  testId?: string;
}

export function ImageUpload({ value, onChange, testId }: ImageUploadProps) {
  const { t } = useI18n();
  const take = async (files: FileList | null) => {
    const file = Array.from(files ?? []).find(isFrameFile);
    if (file) onChange(await readAsDataUrl(file));
  };
  return (
    <span
      className="tv-props-upload"
      data-testid={testId}
      onDragOver={(e) => e.preventDefault()}
      onDrop={(e) => {
        e.preventDefault();
        void take(e.dataTransfer.files);
      }}
    >
      {value !== '' && <img src={value} alt="" className="tv-props-thumb" />}
      <label className="tv-btn tv-btn-small">
        {t('props.upload')}
        <input type="file" accept="image/jpeg,image/png,image/webp,image/svg+xml" hidden onChange={(e) => void take(e.target.files)} />
      </label>
      {value !== '' && (
        <button type="button" className="tv-btn tv-btn-small" onClick={() => onChange('')}>
          {t('props.removeImage')}
        </button>
      )}
    </span>
  );
}
