// The result list: rows with their hint and readings, search marks, registered rows, and the
// press-and-drag selection with auto-scroll near the edges.
import { useEffect, useLayoutEffect, useRef, type ReactNode } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { hintOf, hintText, valueText, type FoundPoint } from './rules/points';

export interface DiscoveryResultsProps {
  rows: readonly FoundPoint[];
  kindOf: (row: FoundPoint) => string;
  registered: ReadonlySet<string>;
  selected: ReadonlySet<string>;
  hits: ReadonlySet<string>;
  currentHit: string | null;
  showHints: boolean;
  // Returns false when the press is refused (monitoring mode, a registered row).
  onPress: (row: FoundPoint) => boolean;
  onSet: (keys: readonly string[], on: boolean) => void;
  onHeader: () => void;
  allSelected: boolean;
  canSelect: boolean;
  empty: ReactNode;
}

const kEdgePx = 50;
const kScrollStepPx = 20;
const kScrollEveryMs = 20;

export function DiscoveryResults(props: DiscoveryResultsProps) {
  const { t } = useI18n();
  const box = useRef<HTMLDivElement>(null);
  const drag = useRef<{ on: boolean } | null>(null);
  const pointerY = useRef<number | null>(null);
  const latest = useRef(props);
  latest.current = props;

  useLayoutEffect(() => {
    const end = () => {
      drag.current = null;
      pointerY.current = null;
    };
    window.addEventListener('pointerup', end);
    return () => window.removeEventListener('pointerup', end);
  }, []);

  // While a drag runs, the list scrolls when the pointer stays near its top or bottom edge.
  useEffect(() => {
    const timer = window.setInterval(() => {
      const el = box.current;
      const y = pointerY.current;
      if (!el || !drag.current || y === null) return;
      const rect = el.getBoundingClientRect();
      if (y < rect.top + kEdgePx) el.scrollTop -= kScrollStepPx;
      else if (y > rect.bottom - kEdgePx) el.scrollTop += kScrollStepPx;
    }, kScrollEveryMs);
    return () => window.clearInterval(timer);
  }, []);

  // The current hit sits in the middle of the list.
  useEffect(() => {
    if (!props.currentHit || !box.current) return;
    const row = box.current.querySelector<HTMLElement>(`[data-key="${CSS.escape(props.currentHit)}"]`);
    if (row) box.current.scrollTop = row.offsetTop - box.current.clientHeight / 2 + row.clientHeight / 2;
  }, [props.currentHit]);

  if (props.rows.length === 0) return <div className="tv-disc-empty">{props.empty}</div>;

  return (
    <div
      ref={box}
      className="tv-disc-results"
      data-testid="discovery-rows"
      onPointerMove={(e) => (pointerY.current = e.clientY)}
      onContextMenu={(e) => e.preventDefault()}
    >
      <table>
        <thead>
          <tr>
            <th className="tv-disc-check">
              <input type="checkbox" aria-label="all" disabled={!props.canSelect} checked={props.allSelected} onChange={props.onHeader} />
            </th>
            <th>{t('discover.pointName')}</th>
            <th>{t('discover.type')}</th>
            <th>{t('discover.address')}</th>
            <th>{t('discover.value')}</th>
            <th>{t('discover.status')}</th>
          </tr>
        </thead>
        <tbody>
          {props.rows.map((row) => {
            const registered = props.registered.has(row.key);
            const selected = props.selected.has(row.key);
            const hint = props.showHints ? hintOf(row) : null;
            const classes = ['tv-disc-row'];
            if (registered) classes.push('registered');
            if (selected) classes.push('selected');
            if (props.hits.has(row.key)) classes.push('hit');
            if (props.currentHit === row.key) classes.push('current-hit');
            return (
              <tr
                key={row.key}
                data-key={row.key}
                data-address={row.address}
                className={classes.join(' ')}
                onPointerDown={(e) => {
                  if (!latest.current.onPress(row)) return;
                  const on = e.button !== 2 && !selected;
                  drag.current = { on };
                  pointerY.current = e.clientY;
                  latest.current.onSet([row.key], on);
                }}
                onPointerEnter={() => {
                  const d = drag.current;
                  if (!d || registered) return;
                  latest.current.onSet([row.key], d.on);
                }}
              >
                <td className="tv-disc-check">{registered ? '' : <input type="checkbox" readOnly tabIndex={-1} checked={selected} aria-label={row.key} />}</td>
                <td>
                  {row.name}
                  {hint && <span className="tv-disc-hint">{' ' + hintText(hint)}</span>}
                </td>
                <td>{props.kindOf(row)}</td>
                <td>{row.address}</td>
                <td className="tv-disc-value">{valueText(row)}</td>
                <td>{registered ? <span className="tv-disc-added">{t('pointDiscovery.registered')}</span> : row.status}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
