// The grid of new tags: virtual ones on a virtual node, real ones by hand under the development
// protocol. The register button turns the named rows into one POST.
import { Trash2 } from 'lucide-react';

import { fillText } from '../../canvas/runtime/controlTexts';
import { useI18n } from '../../i18n/I18nProvider';
import { newEntryRow, previewKeys, type EntryRow } from './rules/tagEntry';

export interface TagEntryGridProps {
  rows: readonly EntryRow[];
  // The node's kind, or null for the folder (then each row chooses its kind).
  kind: string | null;
  real: boolean;
  listedKeys: readonly string[];
  showNote: boolean;
  onShowNote: (on: boolean) => void;
  onRows: (rows: EntryRow[]) => void;
  onRegister: () => void;
}

const kVirtualChoices = ['VA', 'VD', 'SV'];
const kRealChoices = ['AI', 'AO', 'BI', 'BO', 'AD', 'BD'];

function ioChoices(kind: string, real: boolean): string[] {
  if (kind === 'AD') return ['AI', 'AO'];
  if (kind === 'BD') return ['BI', 'BO'];
  if (real) return [kind];
  return [];
}

export function TagEntryGrid({ rows, kind, real, listedKeys, showNote, onShowNote, onRows, onRegister }: TagEntryGridProps) {
  const { t } = useI18n();
  const keys = previewKeys(rows, listedKeys, real);
  const named = rows.filter((r) => r.name.trim() !== '').length;
  const update = (id: number, change: Partial<EntryRow>) => onRows(rows.map((r) => (r.id === id ? { ...r, ...change } : r)));
  const nextId = rows.reduce((m, r) => Math.max(m, r.id), 0) + 1;
  const defaultKind = kind ?? (real ? 'AI' : 'VA');
  const rangeOf = (k: string) => (real ? k === 'AI' || k === 'AO' : ['VA', 'AD', 'AV'].includes(k));
  const stateOf = (k: string) => (real ? k === 'BI' || k === 'BO' : ['VD', 'BD'].includes(k));
  const ioLabel = (io: string) => ({ AI: t('tags.entry.ioAI'), AO: t('tags.entry.ioAO'), BI: t('tags.entry.ioBI'), BO: t('tags.entry.ioBO') })[io] ?? io;
  return (
    <div className="tv-tags-entry" data-testid="tag-entry">
      <div className="tv-tags-entry-bar">
        <button type="button" onClick={() => onRows([...rows, newEntryRow(nextId, defaultKind, real)])}>
          {t('tags.entry.addRow')}
        </button>
        <label>
          <input type="checkbox" checked={showNote} onChange={(e) => onShowNote(e.target.checked)} />
          {t('tags.entry.showNote')}
        </label>
        <button type="button" className="primary" disabled={named === 0} onClick={onRegister}>
          {fillText(t('tags.entry.register'), { count: named })}
        </button>
      </div>
      {rows.length === 0 ? (
        <div className="tv-tags-empty">{t('tags.entry.empty')}</div>
      ) : (
        <table>
          <thead>
            <tr>
              <th>#</th>
              {kind === null && <th>{t('tags.form.kind')}</th>}
              <th>{t('tags.entry.name')}</th>
              <th>{t('tags.entry.io')}</th>
              {real && <th>{t('tags.entry.address')}</th>}
              <th>{t('tags.entry.key')}</th>
              <th>{t('tags.entry.min')}</th>
              <th>{t('tags.entry.max')}</th>
              {showNote && <th>{t('tags.entry.note')}</th>}
              <th />
            </tr>
          </thead>
          <tbody>
            {rows.map((row, i) => {
              const k = real ? row.io : row.kind;
              const choices = ioChoices(row.kind, real);
              return (
                <tr key={row.id} data-row={i}>
                  <td>{i + 1}</td>
                  {kind === null && (
                    <td>
                      <select
                        aria-label="kind"
                        value={row.kind}
                        onChange={(e) => {
                          const fresh = newEntryRow(row.id, e.target.value, real);
                          update(row.id, { kind: fresh.kind, io: fresh.io, value: fresh.value });
                        }}
                      >
                        {(real ? kRealChoices : kVirtualChoices).map((c) => (
                          <option key={c} value={c}>
                            {c}
                          </option>
                        ))}
                      </select>
                    </td>
                  )}
                  <td>
                    <input aria-label="name" value={row.name} onChange={(e) => update(row.id, { name: e.target.value })} />
                  </td>
                  <td>
                    {choices.length > 1 ? (
                      <select aria-label="io" value={row.io} onChange={(e) => update(row.id, { io: e.target.value })}>
                        {choices.map((c) => (
                          <option key={c} value={c}>
                            {ioLabel(c)}
                          </option>
                        ))}
                      </select>
                    ) : (
                      row.io
                    )}
                  </td>
                  {real && (
                    <td>
                      <input aria-label="address" value={row.address} placeholder={t('tags.entry.addressHint')} onChange={(e) => update(row.id, { address: e.target.value })} />
                    </td>
                  )}
                  <td className="tv-tags-entry-key">{keys[i]}</td>
                  {rangeOf(k) ? (
                    <>
                      <td>
                        <input aria-label="min" value={row.min} onChange={(e) => update(row.id, { min: e.target.value })} />
                      </td>
                      <td>
                        <input aria-label="max" value={row.max} onChange={(e) => update(row.id, { max: e.target.value })} />
                      </td>
                    </>
                  ) : stateOf(k) ? (
                    <td colSpan={2}>
                      <select aria-label="state" value={row.value} onChange={(e) => update(row.id, { value: e.target.value })}>
                        <option value="0">OFF</option>
                        <option value="1">ON</option>
                      </select>
                    </td>
                  ) : k === 'SV' ? (
                    <td colSpan={2}>
                      <input aria-label="text" value={row.value} placeholder={t('tags.entry.text')} onChange={(e) => update(row.id, { value: e.target.value })} />
                    </td>
                  ) : (
                    <td colSpan={2} />
                  )}
                  {showNote && (
                    <td>
                      <input aria-label="note" value={row.note} onChange={(e) => update(row.id, { note: e.target.value })} />
                    </td>
                  )}
                  <td>
                    <button type="button" aria-label="remove" onClick={() => onRows(rows.filter((r) => r.id !== row.id))}>
                      <Trash2 size={14} />
                    </button>
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </div>
  );
}
