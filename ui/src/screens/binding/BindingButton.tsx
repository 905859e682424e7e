import { Link2 } from 'lucide-react';

import { takesPartInBinding } from '../../canvas/binding/showRule';
import type { PageRecord } from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';
import { useBindingDialog } from '../../canvas/binding/bindingDialog';
import './binding.css';

// The title bar's entry to the binding wizard, shown only for pages that take part in binding.
export function BindingButton({ pages, page }: { pages: readonly PageRecord[]; page: PageRecord }) {
  const { t } = useI18n();
  const open = useBindingDialog((s) => s.open);
  if (!takesPartInBinding(pages, page)) return null;
  return (
    <button type="button" className="tv-binding-button" data-testid="binding-button" title={t('binding.buttonTitle')} onClick={() => open(page.id)}>
      <Link2 size={14} />
      {t('binding.button')}
    </button>
  );
}
