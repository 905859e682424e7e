// The canvas context menu: entries of the component or background menu, kept inside the window;
// a press anywhere closes it.
import { useLayoutEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';

import { useI18n } from '../../../i18n/I18nProvider';
import { useOutsideClose } from '../../../kit/useOutsideClose';
import type { EditActionName } from '../actions/editActions';
import { placeMenu, type MenuEntry } from './menuRules';
import './editCommands.css';

export interface EditContextMenuProps {
  x: number;
  y: number;
  kind: 'component' | 'bg';
  entries: MenuEntry[];
  onAction: (action: EditActionName) => void;
  onClose: () => void;
}

const kSubmenuWidth = 200;

function Entries({ entries, run }: { entries: MenuEntry[]; run: (action: EditActionName) => void }) {
  const { t } = useI18n();
  return (
    <>
      {entries.map((entry, i) => {
        if ('separator' in entry) return <div key={`sep${i}`} className="tv-ctx-separator" />;
        if ('submenu' in entry) {
          return (
            <div key={entry.testId} className="tv-ctx-sub" data-testid={entry.testId}>
              <div className="tv-ctx-item">
                <span>{t(entry.submenu)}</span>
                <span className="tv-ctx-shortcut">▸</span>
              </div>
              <div className="tv-ctx-sub-items" role="menu">
                <Entries entries={entry.entries} run={run} />
              </div>
            </div>
          );
        }
        return (
          <button key={entry.testId} type="button" role="menuitem" className="tv-ctx-item" data-testid={entry.testId} disabled={entry.disabled} onClick={() => run(entry.action)}>
            <span>{t(entry.label)}</span>
            {entry.shortcut && <span className="tv-ctx-shortcut">{t(entry.shortcut)}</span>}
          </button>
        );
      })}
    </>
  );
}

export function EditContextMenu({ x, y, kind, entries, onAction, onClose }: EditContextMenuProps) {
  const box = useRef<HTMLDivElement>(null);
  const [at, setAt] = useState({ x, y });
  // Near the right edge the submenu opens to the left.
  const [subLeft, setSubLeft] = useState(false);
  useOutsideClose(box, true, onClose);
  useLayoutEffect(() => {
    const rect = box.current?.getBoundingClientRect();
    if (!rect) return;
    const placed = placeMenu({ x, y }, { width: rect.width, height: rect.height }, { width: window.innerWidth, height: window.innerHeight });
    setAt(placed);
    setSubLeft(placed.x + rect.width + kSubmenuWidth > window.innerWidth);
  }, [x, y, entries]);
  const run = (action: EditActionName) => {
    onClose();
    onAction(action);
  };
  return createPortal(
    <div ref={box} className={`tv-ctx-menu${subLeft ? ' tv-ctx-left' : ''}`} role="menu" data-testid="edit-context-menu" data-kind={kind} style={{ left: at.x, top: at.y }} onContextMenu={(e) => e.preventDefault()}>
      <Entries entries={entries} run={run} />
    </div>,
    document.body,
  );
}
