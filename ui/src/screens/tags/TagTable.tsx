// The tag table: sortable headers, the selection boxes and gestures, inline name and scale
// inputs, and the live-view controls, over the windowed row list. Rows draw their box and scale
// as text; the scale field is made only where it is being edited, since a field in every row of
// the window is what a scroll pays for.
import { Info } from 'lucide-react';
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent as ReactKeyboardEvent } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { VirtualRows, type VirtualRowsHandle } from '../../kit/VirtualRows';
import { kScaleSuggestions, scaleLabel, stepScale } from './rules/scale';
import { edgeScrollStep, kEdgeScrollEveryMs, type SelectionAction } from './rules/selection';
import { kStaleStatus, type SortState, type TagRow } from '../../api/tagRecords/tagRows';

export const kRowHeight = 34;
// Drawn rows kept between scroll steps; two generations of this many bound the memory.
const kKeptRows = 200;
const kLiveAnalog = new Set(['AO', 'VA', 'AD']);
const kLiveDigital = new Set(['BO', 'VD']);

export interface TagTableProps {
  rows: readonly TagRow[];
  editMode: boolean;
  showScale: boolean;
  selected: ReadonlySet<string>;
  dragging: boolean;
  pendingNames: ReadonlyMap<string, string>;
  pendingScales: ReadonlyMap<string, string>;
  pendingKeys: ReadonlySet<string>;
  sort: SortState | null;
  live: boolean;
  liveValues?: Readonly<Record<string, unknown>>;
  onSort: (column: SortState['column']) => void;
  onSelect: (action: SelectionAction) => void;
  onName: (key: string, name: string) => void;
  onScale: (key: string, scale: string) => void;
  onApply: () => void;
  onScaleHelp: () => void;
  onLiveWrite: (row: TagRow, value: number) => void;
  empty: React.ReactNode;
}

function LiveControl({ row, onLiveWrite }: { row: TagRow; onLiveWrite: (row: TagRow, value: number) => void }) {
  const { t } = useI18n();
  const input = useRef<HTMLInputElement>(null);
  if (kLiveDigital.has(row.type)) {
    return (
      <span className="tv-tags-live">
        <button type="button" onClick={() => onLiveWrite(row, 1)}>{t('tags.live.on')}</button>
        <button type="button" onClick={() => onLiveWrite(row, 0)}>{t('tags.live.off')}</button>
      </span>
    );
  }
  if (!kLiveAnalog.has(row.type)) return null;
  const send = () => {
    const value = Number(input.current?.value ?? '');
    if (input.current && input.current.value.trim() !== '' && Number.isFinite(value)) onLiveWrite(row, value);
  };
  return (
    <span className="tv-tags-live">
      <input ref={input} type="number" placeholder={t('tags.live.input')} onKeyDown={(e) => e.key === 'Enter' && send()} />
      <button type="button" onClick={send}>{t('tags.live.confirm')}</button>
    </span>
  );
}

export function TagTable(props: TagTableProps) {
  const { t } = useI18n();
  const { rows, editMode, selected, onSelect } = props;
  const list = useRef<VirtualRowsHandle>(null);
  const pointerY = useRef<number | null>(null);
  const order = useMemo(() => rows.map((r) => r.key), [rows]);
  // The row whose scale field is open.
  const [scaleEditing, setScaleEditing] = useState<string | null>(null);

  // The button may be released anywhere, also outside the table.
  useLayoutEffect(() => {
    const up = () => onSelect({ type: 'release' });
    window.addEventListener('pointerup', up);
    return () => window.removeEventListener('pointerup', up);
  }, [onSelect]);

  // While dragging near the top or bottom edge the table scrolls.
  useEffect(() => {
    if (!props.dragging) return;
    const timer = window.setInterval(() => {
      const el = list.current?.element();
      if (!el || pointerY.current === null) return;
      const box = el.getBoundingClientRect();
      const step = edgeScrollStep(pointerY.current, box.top, box.bottom);
      if (step !== 0) list.current?.scrollBy(step);
    }, kEdgeScrollEveryMs);
    return () => window.clearInterval(timer);
  }, [props.dragging]);

  const allShownSelected = useMemo(() => rows.length > 0 && rows.every((r) => selected.has(r.key)), [rows, selected]);
  const header = (column: SortState['column'], label: string) => {
    const mark = props.sort?.column === column ? (props.sort.direction === 'asc' ? ' ▲' : ' ▼') : '';
    return (
      <div className={`tv-tags-th tv-tags-col-${column}`} role="columnheader" onClick={() => props.onSort(column)}>
        {label}
        {mark}
      </div>
    );
  };

  const scaleKeys = (row: TagRow, event: ReactKeyboardEvent<HTMLInputElement>) => {
    const current = props.pendingScales.get(row.key) ?? row.scale;
    if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      event.preventDefault();
      props.onScale(row.key, stepScale(current, event.key === 'ArrowUp' ? 'up' : 'down'));
    } else if (event.key === 'Enter') {
      event.preventDefault();
      props.onApply();
    }
  };

  // A row drawn for these props is drawn again only when they change: a scroll step then builds
  // just the rows that come into view, and React skips the rest.
  const drawn = useMemo(() => ({ current: new Map<string, React.ReactNode>(), previous: new Map<string, React.ReactNode>() }), [props, scaleEditing, t]);
  const renderRow = (index: number) => {
    const key = rows[index]!.key;
    let node = drawn.current.get(key) ?? drawn.previous.get(key);
    if (node === undefined) node = drawRow(index);
    if (drawn.current.size >= kKeptRows) {
      drawn.previous = drawn.current;
      drawn.current = new Map();
    }
    drawn.current.set(key, node);
    return node;
  };

  const drawRow = (index: number) => {
    const row = rows[index]!;
    const isSelected = selected.has(row.key);
    const value = props.live && props.liveValues && props.liveValues[row.key] !== undefined ? String(props.liveValues[row.key]) : row.value;
    const press = (event: React.PointerEvent, onBox = false) => {
      if (!editMode) return;
      if ((event.target as HTMLElement).closest('input:not([type=checkbox]),button,select')) return;
      event.preventDefault();
      onSelect({
        type: 'press',
        key: row.key,
        order,
        shift: event.shiftKey,
        ctrl: event.ctrlKey || event.metaKey,
        right: event.button === 2,
        onBox,
        pending: props.pendingKeys,
      });
    };
    return (
      <div
        className={`tv-tags-tr${isSelected ? ' selected' : ''}`}
        role="row"
        data-key={row.key}
        onPointerDown={(e) => press(e)}
        onPointerEnter={() => editMode && onSelect({ type: 'enter', key: row.key })}
        onDoubleClick={() => editMode && onSelect({ type: 'doubleClick', key: row.key })}
        onContextMenu={(e) => editMode && e.preventDefault()}
      >
        {editMode && (
          <div
            className={`tv-tags-td tv-tags-col-box${isSelected ? ' checked' : ''}`}
            role="checkbox"
            aria-label={row.key}
            aria-checked={isSelected}
            onPointerDown={(e) => (e.stopPropagation(), press(e, true))}
          />
        )}
        <div className="tv-tags-td tv-tags-col-name">
          {editMode && isSelected ? (
            <input
              className="tv-tags-name-input"
              value={props.pendingNames.get(row.key) ?? row.name}
              onChange={(e) => props.onName(row.key, e.target.value)}
              onKeyDown={(e) => e.key === 'Enter' && (e.preventDefault(), props.onApply())}
            />
          ) : (
            row.name
          )}
        </div>
        {props.showScale &&
          (editMode && scaleEditing !== row.key ? (
            <div
              className="tv-tags-td tv-tags-col-scale tv-tags-scale-text"
              tabIndex={0}
              role="textbox"
              aria-label={t('tags.col.scale')}
              // The press focuses the text, and the focus opens the field: opened earlier, the
              // press would move the focus off it again.
              onPointerDown={(e) => e.stopPropagation()}
              onFocus={() => setScaleEditing(row.key)}
            >
              {props.pendingScales.get(row.key) ?? row.scale}
            </div>
          ) : (
            <div className="tv-tags-td tv-tags-col-scale">
              {editMode ? (
                <input
                  className="tv-tags-scale-input"
                  list="tv-tags-scales"
                  autoFocus
                  value={props.pendingScales.get(row.key) ?? row.scale}
                  onChange={(e) => {
                    if (!isSelected) onSelect({ type: 'select', key: row.key, on: true });
                    props.onScale(row.key, e.target.value);
                  }}
                  onKeyDown={(e) => scaleKeys(row, e)}
                  onBlur={() => setScaleEditing((k) => (k === row.key ? null : k))}
                />
              ) : (
                scaleLabel(row.scale)
              )}
            </div>
          ))}
        <div className="tv-tags-td tv-tags-col-key">{row.key}</div>
        <div className="tv-tags-td tv-tags-col-type">{row.type}</div>
        <div className="tv-tags-td tv-tags-col-address">{row.address}</div>
        <div className="tv-tags-td tv-tags-col-value">
          {value}
          {props.live && <LiveControl row={row} onLiveWrite={props.onLiveWrite} />}
        </div>
        <div className={`tv-tags-td tv-tags-col-status${row.status === kStaleStatus ? ' stale' : ''}`} data-testid="tag-status">
          {row.status === kStaleStatus ? t('tags.status.stale') : row.status}
        </div>
      </div>
    );
  };

  return (
    <div className="tv-tags-table" role="table">
      <datalist id="tv-tags-scales">
        {kScaleSuggestions.map((s) => (
          <option key={s.value} value={s.value} label={t(s.labelKey)} />
        ))}
      </datalist>
      <div className="tv-tags-tr tv-tags-head" role="row">
        {editMode && (
          <div className="tv-tags-th tv-tags-col-box">
            <input
              type="checkbox"
              aria-label="all"
              checked={allShownSelected}
              onChange={() => onSelect({ type: 'setAll', keys: order, on: !allShownSelected })}
            />
          </div>
        )}
        {header('name', t('discover.pointName'))}
        {props.showScale && (
          <div className="tv-tags-th tv-tags-col-scale" role="columnheader">
            {t('tags.col.scale')}
            <Info size={13} className="tv-tags-info" onClick={props.onScaleHelp} aria-label={t('tags.scale.helpTitle')} />
          </div>
        )}
        {header('key', t('tags.col.key'))}
        {header('type', t('discover.type'))}
        {header('address', t('discover.address'))}
        {header('value', t('discover.value'))}
        {header('status', t('discover.status'))}
      </div>
      {rows.length === 0 ? (
        <div className="tv-tags-empty">{props.empty}</div>
      ) : (
        <VirtualRows
          ref={list}
          count={rows.length}
          rowHeight={kRowHeight}
          renderRow={renderRow}
          rowKey={(index) => rows[index]!.key}
          testId="tag-rows"
          onPointerMove={(e) => (pointerY.current = e.clientY)}
        />
      )}
    </div>
  );
}
