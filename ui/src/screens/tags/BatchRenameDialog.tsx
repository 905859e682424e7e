// The batch rename: one line per selected tag with a new name and a kind; Enter moves on and
// submits on the last line.
import { useRef, useState } from 'react';

import { fillText } from '../../canvas/runtime/controlTexts';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import type { TagRow } from '../../api/tagRecords/tagRows';

const kKinds = ['AI', 'AO', 'BI', 'BO', 'AD', 'BD', 'VA', 'VD', 'SV'];

export interface BatchRenameDialogProps {
  rows: readonly TagRow[];
  pendingNames: ReadonlyMap<string, string>;
  onApply: (names: Map<string, string>, types: Map<string, string>) => void;
  onCancel: () => void;
}

export function BatchRenameDialog({ rows, pendingNames, onApply, onCancel }: BatchRenameDialogProps) {
  const { t } = useI18n();
  const [names, setNames] = useState(() => new Map(rows.map((r) => [r.key, pendingNames.get(r.key) ?? r.name])));
  const [types, setTypes] = useState(() => new Map(rows.map((r) => [r.key, r.type])));
  const inputs = useRef<Array<HTMLInputElement | null>>([]);
  const submit = () => onApply(names, new Map([...types].filter(([key, type]) => rows.find((r) => r.key === key)?.type !== type)));
  return (
    <Modal width={640} onEscape={onCancel} testId="tag-batch-rename">
      <div className="tv-dialog-title">
        {t('tags.batch.title')} <span>{fillText(t('tags.batch.count'), { count: rows.length })}</span>
      </div>
      <div className="tv-tags-batch">
        {rows.map((row, i) => (
          <div key={row.key} className="tv-tags-batch-line">
            <span className="tv-tags-batch-key">{row.key}</span>
            <span className="tv-tags-batch-name">{row.name}</span>
            <input
              ref={(el) => {
                inputs.current[i] = el;
              }}
              aria-label={`name ${row.key}`}
              value={names.get(row.key) ?? ''}
              onChange={(e) => setNames(new Map(names).set(row.key, e.target.value))}
              onKeyDown={(e) => {
                if (e.key !== 'Enter') return;
                e.preventDefault();
                if (i + 1 < rows.length) inputs.current[i + 1]?.focus();
                else submit();
              }}
            />
            <select aria-label={`kind ${row.key}`} value={types.get(row.key)} onChange={(e) => setTypes(new Map(types).set(row.key, e.target.value))}>
              {kKinds.map((k) => (
                <option key={k} value={k}>
                  {t(`tags.batchKind.${k}`)}
                </option>
              ))}
              {!kKinds.includes(row.type) && <option value={row.type}>{row.type}</option>}
            </select>
          </div>
        ))}
      </div>
      <div className="tv-dialog-buttons">
        <button type="button" onClick={onCancel}>
          {t('tags.footer.close')}
        </button>
        <button type="button" className="primary" onClick={submit}>
          {t('tags.batch.apply')}
        </button>
      </div>
    </Modal>
  );
}
