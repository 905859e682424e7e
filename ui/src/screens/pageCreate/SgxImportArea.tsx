// The import area: ".sgx" files dropped on it, or chosen in the shell's open dialog (the
// browser's own file chooser where there is no shell).
import { FileUp } from 'lucide-react';
import { useRef, useState } from 'react';

import { openFilesMultiple } from '../../api/templates';
import { useI18n } from '../../i18n/I18nProvider';
import { showMessage } from '../../notifications/messages';
import { isDesktop } from '../../platform/desktop';
import { isSgxName, kSgxFilter, pageNameOfFile } from './rules/sgxFiles';
import type { ImportTemplate } from './rules/types';

export interface SgxImportAreaProps {
  onImport: ImportTemplate;
  onDone: () => void;
  openFiles?: typeof openFilesMultiple;
}

function message(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function SgxImportArea({ onImport, onDone, openFiles = openFilesMultiple }: SgxImportAreaProps) {
  const { t } = useI18n();
  const chooser = useRef<HTMLInputElement>(null);
  const [over, setOver] = useState(false);
  const fail = (error: unknown) => showMessage(t('pageCreate.importFailed') + message(error));

  const importFiles = async (files: readonly File[]) => {
    try {
      for (const file of files.filter((f) => isSgxName(f.name))) onImport(await file.text(), pageNameOfFile(file.name));
      onDone();
    } catch (error) {
      fail(error);
    }
  };

  const open = async () => {
    if (!isDesktop) {
      chooser.current?.click();
      return;
    }
    try {
      const result = await openFiles({ title: t('pageCreate.importTitle'), filters: [kSgxFilter] });
      if (result.canceled) return;
      for (const file of result.files ?? []) onImport(file.content, pageNameOfFile(file.filePath));
      onDone();
    } catch (error) {
      fail(error);
    }
  };

  return (
    <div
      role="button"
      tabIndex={0}
      data-testid="sgx-import"
      className={`tv-pc-import${over ? ' over' : ''}`}
      onClick={() => void open()}
      onKeyDown={(event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          void open();
        }
      }}
      onDragOver={(event) => {
        event.preventDefault();
        setOver(true);
      }}
      onDragLeave={() => setOver(false)}
      onDrop={(event) => {
        event.preventDefault();
        setOver(false);
        void importFiles([...event.dataTransfer.files]);
      }}
    >
      <FileUp size={18} aria-hidden="true" />
      <span className="tv-pc-import-title">{t('pageCreate.importArea')}</span>
      <span className="tv-pc-note">{t('pageCreate.importHint')}</span>
      <input
        ref={chooser}
        type="file"
        multiple
        accept=".sgx"
        hidden
        onClick={(event) => event.stopPropagation()}
        onChange={(event) => void importFiles([...(event.target.files ?? [])])}
      />
    </div>
  );
}
