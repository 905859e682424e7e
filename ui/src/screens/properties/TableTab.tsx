// The "표(Table) 설정" tab: size, design, header options and the cells; a click on a cell
// selects it for its text and binding.
import { Link2, Search } from 'lucide-react';

import { useI18n } from '../../i18n/I18nProvider';
import type { TabProps } from './editorContext';
import { FieldRow } from './FieldRow';
import { NumberInput } from './NumberInput';
import { kTableCellPrefix } from './rules/pickerRoles';
import { keyed, type FieldSpec } from './rules/fieldSpec';
import { cellKey, kTableTemplates, resizeTable, setCell, tableConfig } from './rules/tableConfig';

const kTableFields: readonly FieldSpec[] = [
  { id: 'tableTemplate', caption: 'props.table.template', path: 'config.template', kind: 'select', options: keyed('props.table.template', ...kTableTemplates), def: 'classic' },
  { id: 'tableFontSize', caption: 'props.table.fontSize', path: 'style.fontSize', kind: 'number', min: 8, max: 72, def: 14, numeric: { fallback: 14, min: 8, max: 72 } },
  { id: 'headerRow', caption: 'props.table.headerRow', path: 'config.headerRow', kind: 'check', def: true },
  { id: 'boldHeader', caption: 'props.table.boldHeader', path: 'config.boldHeader', kind: 'check', def: true },
  { id: 'boldCol1', caption: 'props.table.boldCol1', path: 'config.boldCol1', kind: 'check', def: false },
];

export interface TableTabProps extends TabProps {
  selectedCell: string;
  onSelectCell: (key: string) => void;
}

export function TableTab(props: TableTabProps) {
  const { t } = useI18n();
  const { copy, onChange, pick, tagName, selectedCell, onSelectCell } = props;
  const config = tableConfig(copy.config);
  const resize = (rows: number, cols: number) => onChange({ ...copy, config: resizeTable(copy.config, rows, cols) });
  const cell = config.cells[selectedCell] ?? {};
  return (
    <div className="tv-props-tab" data-testid="tab-body-table">
      <div className="tv-props-pair">
        <label className="tv-props-row">
          <span className="tv-props-caption">{t('props.table.rows')}</span>
          <NumberInput testId="prop-tableRows" value={config.rows} min={1} rule={{ fallback: 1, min: 1, integer: true }} onOutcome={(o) => o.kind === 'set' && resize(o.value, config.cols)} />
        </label>
        <label className="tv-props-row">
          <span className="tv-props-caption">{t('props.table.cols')}</span>
          <NumberInput testId="prop-tableCols" value={config.cols} min={1} rule={{ fallback: 1, min: 1, integer: true }} onOutcome={(o) => o.kind === 'set' && resize(config.rows, o.value)} />
        </label>
      </div>
      {kTableFields.map((field) => (
        <FieldRow key={field.id} field={field} copy={copy} onChange={onChange} />
      ))}
      <div className="tv-props-grid" data-testid="table-grid" style={{ gridTemplateColumns: `repeat(${config.cols}, minmax(60px, 1fr))` }}>
        {Array.from({ length: config.rows }, (_, r) =>
          Array.from({ length: config.cols }, (_, c) => {
            const key = cellKey(r, c);
            const def = config.cells[key];
            const bound = def?.isTagBinding === true && typeof def.tagId === 'string' && def.tagId !== '';
            return (
              <button type="button" key={key} data-cell={key} className={`tv-props-cell${key === selectedCell ? ' selected' : ''}`} onClick={() => onSelectCell(key)}>
                {bound ? (
                  <>
                    <Link2 size={11} /> {tagName(def!.tagId)}
                  </>
                ) : def?.value ? (
                  def.value
                ) : (
                  <span className="tv-props-unbound">{t('props.table.emptyCell')}</span>
                )}
              </button>
            );
          }),
        )}
      </div>
      <div className="tv-props-section" data-testid="table-cell-editor">
        <label className="tv-props-row">
          <span className="tv-props-caption">{t('props.table.cellText')}</span>
          <input
            className="tv-props-input"
            data-testid="prop-cellValue"
            value={typeof cell.value === 'string' ? cell.value : ''}
            onChange={(e) => onChange({ ...copy, config: setCell(copy.config, selectedCell, { value: e.target.value }) })}
          />
        </label>
        <label className="tv-props-row tv-props-check">
          <input
            type="checkbox"
            data-testid="prop-isTagBinding"
            checked={cell.isTagBinding === true}
            onChange={(e) => onChange({ ...copy, config: setCell(copy.config, selectedCell, { isTagBinding: e.target.checked }) })}
          />
          <span>{t('props.table.isTagBinding')}</span>
        </label>
        {cell.isTagBinding === true && (
          <div className="tv-props-row">
            <span className="tv-props-caption">{t('props.table.cellTag')}</span>
            <span className="tv-props-bound">{tagName(cell.tagId)}</span>
            <button type="button" className="tv-btn tv-btn-small" data-testid="cell-pick" onClick={() => pick(`${kTableCellPrefix}${selectedCell}`)}>
              <Search size={12} /> {t('props.table.search')}
            </button>
          </div>
        )}
      </div>
    </div>
  );
}
