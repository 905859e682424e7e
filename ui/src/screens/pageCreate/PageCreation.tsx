// The creation dialog and the wizard it leads to, as one piece the frame opens: the wizard's
// cancel comes back to a fresh creation dialog.
import { useState } from 'react';

import { PageCreateDialog } from './PageCreateDialog';
import { SmartWizardDialog } from './SmartWizardDialog';
import type { CreatePages, ExistingPage, ImportTemplate } from './rules/types';

export interface PageCreationProps {
  pages: readonly ExistingPage[];
  onCreate: CreatePages;
  onImport: ImportTemplate;
  onClose: () => void;
  loadTemplates?: () => Promise<unknown[]>;
}

export function PageCreation({ pages, onCreate, onImport, onClose, loadTemplates }: PageCreationProps) {
  const [wizard, setWizard] = useState(false);
  return wizard ? (
    <SmartWizardDialog onCreate={onCreate} onDone={onClose} onCancel={() => setWizard(false)} loadTemplates={loadTemplates} />
  ) : (
    <PageCreateDialog pages={pages} onCreate={onCreate} onImport={onImport} onClose={onClose} onOpenWizard={() => setWizard(true)} loadTemplates={loadTemplates} />
  );
}
