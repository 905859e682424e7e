// A binding row: its caption, the bound tag by name, and the button that opens the tag picker.
import { Link2, Trash2 } from 'lucide-react';

import { useI18n } from '../../i18n/I18nProvider';

export interface BindingFieldProps {
  caption: string;
  help?: string;
  shown: string;
  onPick: () => void;
  onRemove?: () => void;
  testId: string;
}

export function BindingField({ caption, help, shown, onPick, onRemove, testId }: BindingFieldProps) {
  const { t } = useI18n();
  return (
    <div className="tv-props-row tv-props-binding" data-testid={testId}>
      <span className="tv-props-caption" title={help}>
        {caption}
      </span>
      <button type="button" className="tv-props-bound" data-testid={`${testId}-pick`} onClick={onPick}>
        <Link2 size={13} />
        <span className={shown === '' ? 'tv-props-unbound' : undefined}>{shown === '' ? t('props.unbound') : shown}</span>
      </button>
      {onRemove && (
        <button type="button" className="tv-icon-btn" title={t('props.removeRole')} aria-label={t('props.removeRole')} data-testid={`${testId}-remove`} onClick={onRemove}>
          <Trash2 size={14} />
        </button>
      )}
      {help && <span className="tv-props-help">{help}</span>}
    </div>
  );
}
