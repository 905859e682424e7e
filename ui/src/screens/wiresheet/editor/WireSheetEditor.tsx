// The wire-sheet editor of one page: palette, canvas, overview map and block list, with the keys,
// menus, import and export. Every change replaces the page's sheet in the wire map at once and
// pushes the previous sheet on the undo stack.
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';

import { useI18n } from '../../../i18n/I18nProvider';
import { fill } from '../../../i18n/translate';
import { useDialogs } from '../../../notifications/AlertProvider';
import { showMessage } from '../../../notifications/messages';
import { exportNotice, saveFile } from '../../../notifications/saveExport';
import { blockType } from '../catalogue/catalogue';
import { templateSheet, type LogicTemplate } from '../catalogue/logicTemplates';
import { BlockList } from './BlockList';
import { BlockSettingsDialog } from './BlockSettingsDialog';
import { OverviewMap } from './OverviewMap';
import { SheetCanvas, type SheetView } from './SheetCanvas';
import { sheetColors } from './sheetColors';
import { SheetPalette } from './SheetPalette';
import {
  append,
  buttonZoom,
  checkImport,
  connect,
  copyOf,
  deleteBlocks,
  deleteWire,
  moveBlocks,
  newBlock,
  paste,
  toggleDisabled,
  type SheetNode,
  type WireSheet,
} from './sheetRules';
import { useSheetHistory } from './useSheetHistory';
import './wiresheet.css';

export interface WireSheetEditorProps {
  sheet: WireSheet;
  onUpdate: (sheet: WireSheet) => void;
  isEditMode: boolean;
  theme: 'dark' | 'light';
  outputs: Readonly<Record<string, Readonly<Record<string, number | null>>>>;
  isLiveMonitoring: boolean;
  setLiveMonitoring: (on: boolean) => void;
  tagName: (id: string) => string | undefined;
  onClose?: () => void;
  now?: () => number;
  random?: () => number;
}

const isTyping = (target: EventTarget | null) => {
  const el = target as HTMLElement | null;
  return !!el && (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA' || el.tagName === 'SELECT' || el.isContentEditable);
};

export function WireSheetEditor(p: WireSheetEditorProps) {
  const { t } = useI18n();
  const { showConfirm } = useDialogs();
  const now = p.now ?? Date.now;
  const random = p.random ?? Math.random;
  const history = useSheetHistory();
  const [selection, setSelection] = useState<ReadonlySet<string>>(new Set());
  const [selectedWire, setSelectedWire] = useState<string | null>(null);
  const [view, setView] = useState<SheetView>({ scale: 1, x: 0, y: 0 });
  const [menu, setMenu] = useState<{ ids: string[]; x: number; y: number } | null>(null);
  const [settings, setSettings] = useState<string | null>(null);
  const [wiring, setWiring] = useState(false);
  const clipboard = useRef<WireSheet | null>(null);
  const box = useRef<HTMLDivElement>(null);
  const [size, setSize] = useState({ w: 800, h: 600 });
  const fileInput = useRef<HTMLInputElement>(null);
  const live = !p.isEditMode || p.isLiveMonitoring;
  const colors = useMemo(() => sheetColors(p.theme), [p.theme]);
  const sheetRef = useRef(p.sheet);
  sheetRef.current = p.sheet;

  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    const observer = new ResizeObserver(() => setSize({ w: el.clientWidth, h: el.clientHeight }));
    observer.observe(el);
    setSize({ w: el.clientWidth, h: el.clientHeight });
    return () => observer.disconnect();
  }, []);

  const change = (next: WireSheet) => {
    history.change(sheetRef.current);
    sheetRef.current = next;
    p.onUpdate(next);
  };

  const addBlock = (type: string, x: number, y: number) => {
    const node = newBlock(type, x, y, now(), random);
    change({ ...sheetRef.current, nodes: [...sheetRef.current.nodes, node] });
  };

  const placeTemplate = (template: LogicTemplate) => {
    const sheet = templateSheet(template, now());
    const done = (next: WireSheet, selected: string[]) => {
      change(next);
      setSelection(new Set(selected));
      showMessage(fill(t('ws.templateLoaded'), { name: template.name, count: sheet.nodes.length }));
    };
    if (sheetRef.current.nodes.length === 0) return done(sheet, []);
    // Overwriting is a choice of its own: Escape and "취소" leave the sheet as it is.
    showConfirm({
      message: fill(t('ws.templateAppend'), { name: template.name }),
      confirmText: t('ws.choiceAppend'),
      showThirdButton: true,
      thirdButtonText: t('ws.choiceOverwrite'),
      onConfirm: () => {
        const r = append(sheetRef.current, sheet, now(), random);
        done(r.sheet, r.added);
      },
      onThirdButton: () => done(sheet, []),
    });
  };

  const removeSelected = () => {
    if (selection.size > 0) {
      change(deleteBlocks(sheetRef.current, selection));
      setSelection(new Set());
    } else if (selectedWire) {
      change(deleteWire(sheetRef.current, selectedWire));
      setSelectedWire(null);
    }
  };

  const duplicate = (fromClipboard: boolean) => {
    const source = fromClipboard ? clipboard.current : copyOf(sheetRef.current, selection);
    if (!source || source.nodes.length === 0) return;
    const r = paste(sheetRef.current, source, now(), random);
    change(r.sheet);
    setSelection(new Set(r.pasted.nodes.map((n) => n.id)));
    if (fromClipboard) clipboard.current = r.pasted;
  };

  const keys = (e: React.KeyboardEvent) => {
    if (!p.isEditMode || isTyping(e.target)) return;
    const mod = e.ctrlKey || e.metaKey;
    const key = e.key.toLowerCase();
    if (e.key === 'Escape') {
      setSelection(new Set());
      setSelectedWire(null);
      setMenu(null);
    } else if (e.key === 'Delete' || e.key === 'Backspace') {
      removeSelected();
    } else if (mod && key === 'c') {
      if (selection.size > 0) clipboard.current = copyOf(sheetRef.current, selection);
    } else if (mod && key === 'v') {
      duplicate(true);
    } else if (mod && key === 'd') {
      duplicate(false);
    } else if (mod && key === 'z') {
      const restored = e.shiftKey ? history.redo(sheetRef.current) : history.undo(sheetRef.current);
      if (restored) {
        sheetRef.current = restored;
        p.onUpdate(restored);
      }
    } else {
      return;
    }
    e.preventDefault();
    e.stopPropagation();
  };

  const exportSheet = () => {
    const name = `logic_${now()}.slx`;
    // The window saves through the system's dialog and names the file; a browser downloads it.
    void saveFile({ name, data: JSON.stringify(sheetRef.current, null, 2), type: 'application/json', filters: [{ name: 'Logic', extensions: ['slx'] }] })
      .then((outcome) => {
        if (outcome.saved === 'file') exportNotice(outcome, t);
        else if (outcome.saved === 'download') showMessage(fill(t('ws.exported'), { file: name }));
      })
      .catch(() => showMessage(t('ws.exportFailed')));
  };

  const importFile = async (file: File) => {
    const result = checkImport(await file.text());
    if (!result.ok) {
      showMessage(t(result.reason === 'parse' ? 'ws.parseError' : 'ws.badFile'));
      return;
    }
    const done = (next: WireSheet, selected: string[]) => {
      change(next);
      setSelection(new Set(selected));
      showMessage(fill(t('ws.imported'), { count: result.sheet.nodes.length }));
    };
    showConfirm({
      message: t('ws.importAppend'),
      confirmText: t('ws.choiceAppend'),
      showThirdButton: true,
      thirdButtonText: t('ws.choiceOverwrite'),
      onConfirm: () => {
        const r = append(sheetRef.current, result.sheet, now(), random);
        done(r.sheet, r.added);
      },
      onThirdButton: () => done(result.sheet, []),
    });
  };

  // Tag and constant captions under a block.
  const captionOf = (node: SheetNode) => {
    const tag = node.config?.tagId;
    if (typeof tag === 'string' && tag.trim() !== '') return `🏷 ${p.tagName(tag.trim()) ?? tag.trim()}`;
    if (node.type === 'Constant') return fill(t('ws.constantValue'), { value: String(node.config?.value ?? 0) });
    return undefined;
  };

  const zoomBy = (zoomIn: boolean) =>
    setView((v) => {
      const scale = buttonZoom(v.scale, zoomIn);
      const cx = (size.w / 2 - v.x) / v.scale;
      const cy = (size.h / 2 - v.y) / v.scale;
      return { scale, x: size.w / 2 - cx * scale, y: size.h / 2 - cy * scale };
    });

  useEffect(() => {
    if (!menu) return;
    const close = () => setMenu(null);
    window.addEventListener('mousedown', close);
    return () => window.removeEventListener('mousedown', close);
  }, [menu]);

  const settingsNode = settings ? p.sheet.nodes.find((n) => n.id === settings) : undefined;
  const menuNodes = menu ? p.sheet.nodes.filter((n) => menu.ids.includes(n.id)) : [];
  const anyDisabled = menuNodes.some((n) => n.config?.disabled === true);
  const count = menuNodes.length > 1 ? fill(t('ws.menuCount'), { count: menuNodes.length }) : '';

  return (
    <div className="tv-ws" data-testid="wiresheet-editor" data-theme={p.theme} tabIndex={0} onKeyDown={keys}>
      <div className="tv-ws-header">
        <span className="tv-ws-title">{t('ws.title')}</span>
        <span data-testid="ws-block-count">
          {t('ws.blocks')}: {p.sheet.nodes.length}
        </span>
        <span data-testid="ws-wire-count">
          {t('ws.connections')}: {p.sheet.connections.length}
        </span>
        <span>
          {t('ws.zoom')} {Math.round(view.scale * 100)}%
        </span>
        {wiring && <span className="tv-ws-wiring">{t('ws.wiring')}</span>}
        <span className="tv-ws-spacer" />
        {selection.size > 0 && (
          <button type="button" title={t('ws.ungroupTitle')} onClick={() => setSelection(new Set())}>
            {fill(t('ws.ungroup'), { count: selection.size })}
          </button>
        )}
        {selectedWire && (
          <span className="tv-ws-wire-bar">
            {t('ws.selectedWire')}
            <button type="button" title={t('ws.cutTitle')} onClick={removeSelected} data-testid="ws-cut">
              ✂{t('ws.cut')}
            </button>
          </span>
        )}
        {p.isEditMode && (
          <>
            <button type="button" title={t('ws.monitorTitle')} onClick={() => p.setLiveMonitoring(!p.isLiveMonitoring)} data-testid="ws-monitor">
              {t(p.isLiveMonitoring ? 'ws.monitorOn' : 'ws.monitorOff')}
            </button>
            <button type="button" title={t('ws.exportTitle')} onClick={exportSheet} data-testid="ws-export">
              ⬇{t('ws.export')}
            </button>
            <button type="button" title={t('ws.importTitle')} onClick={() => fileInput.current?.click()} data-testid="ws-import">
              ⬆{t('ws.import')}
            </button>
            <input
              ref={fileInput}
              type="file"
              accept=".slx"
              hidden
              data-testid="ws-import-file"
              onChange={(e) => {
                const file = e.target.files?.[0];
                e.target.value = '';
                if (file) void importFile(file);
              }}
            />
          </>
        )}
        <button type="button" onClick={() => zoomBy(false)}>
          {t('ws.zoomOut')}
        </button>
        <button type="button" onClick={() => zoomBy(true)}>
          {t('ws.zoomIn')}
        </button>
        {p.onClose && (
          <button type="button" onClick={p.onClose} data-testid="ws-back">
            {t('ws.backToGraphic')}
          </button>
        )}
      </div>
      <div className="tv-ws-body">
        {p.isEditMode && <SheetPalette onAdd={(type) => addBlock(type, 200 + random() * 400, 100 + random() * 300)} onTemplate={placeTemplate} />}
        <div className="tv-ws-canvas" ref={box} onMouseDown={() => box.current?.closest<HTMLElement>('.tv-ws')?.focus()}>
          <SheetCanvas
            sheet={p.sheet}
            width={size.w}
            height={size.h}
            view={view}
            onView={setView}
            colors={colors}
            isEditMode={p.isEditMode}
            live={live}
            outputs={p.outputs}
            selection={selection}
            selectedWire={selectedWire}
            captionOf={captionOf}
            texts={{ commentEmpty: t('ws.commentEmpty'), displayOnly: t('ws.displayOnly') }}
            onSelect={(ids, additive) => setSelection((s) => (additive ? new Set([...s, ...ids]) : new Set(ids)))}
            onToggle={(id) =>
              setSelection((s) => {
                const next = new Set(s);
                if (!next.delete(id)) next.add(id);
                return next;
              })
            }
            onClearSelection={() => setSelection(new Set())}
            onMove={(ids, dx, dy) => change(moveBlocks(sheetRef.current, ids, dx, dy))}
            onConnect={(w) => change(connect(sheetRef.current, w, now()))}
            onSelectWire={setSelectedWire}
            onDeleteWire={(id) => change(deleteWire(sheetRef.current, id))}
            onOpenSettings={setSettings}
            onContextMenu={(id, x, y) => setMenu({ ids: selection.has(id) ? [...selection] : [id], x, y })}
            onDropBlock={addBlock}
            onWiring={setWiring}
          />
          {p.isEditMode && p.sheet.nodes.length === 0 && (
            <div className="tv-ws-empty">
              <div>{t('ws.empty')}</div>
              <div>{t('ws.emptyHint')}</div>
            </div>
          )}
          <OverviewMap
            sheet={p.sheet}
            view={view}
            width={size.w}
            height={size.h}
            onCentre={(x, y) => setView((v) => ({ ...v, x: size.w / 2 - x * v.scale, y: size.h / 2 - y * v.scale }))}
          />
        </div>
        <BlockList
          nodes={p.sheet.nodes.filter((n) => blockType(n.type))}
          selection={selection}
          isEditMode={p.isEditMode}
          onSelect={(id, toggle) =>
            setSelection((s) => {
              if (!toggle) return new Set([id]);
              const next = new Set(s);
              if (!next.delete(id)) next.add(id);
              return next;
            })
          }
          onDelete={(id) => change(deleteBlocks(sheetRef.current, new Set([id])))}
        />
      </div>
      {menu && (
        <div className="tv-ws-menu" style={{ left: menu.x, top: menu.y }} data-testid="ws-menu" onMouseDown={(e) => e.stopPropagation()}>
          {menu.ids.length === 1 && (
            <button
              type="button"
              onClick={() => {
                setSettings(menu.ids[0]!);
                setMenu(null);
              }}
            >
              {t('ws.menuSettings')}
            </button>
          )}
          <button
            type="button"
            data-testid="ws-menu-toggle"
            onClick={() => {
              change(toggleDisabled(sheetRef.current, new Set(menu.ids)));
              setMenu(null);
            }}
          >
            {t(anyDisabled ? 'ws.menuEnable' : 'ws.menuDisable')}
            {count}
          </button>
          <button
            type="button"
            onClick={() => {
              change(deleteBlocks(sheetRef.current, new Set(menu.ids)));
              setSelection(new Set());
              setMenu(null);
            }}
          >
            {t('ws.menuDelete')}
            {count}
          </button>
        </div>
      )}
      {settingsNode && (
        <BlockSettingsDialog
          node={settingsNode}
          sheet={p.sheet}
          tagName={p.tagName}
          onSave={(node) => change({ ...sheetRef.current, nodes: sheetRef.current.nodes.map((n) => (n.id === node.id ? node : n)) })}
          onClose={() => setSettings(null)}
        />
      )}
    </div>
  );
}
