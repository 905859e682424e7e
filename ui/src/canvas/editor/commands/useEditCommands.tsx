// The canvas's edit commands: what the action table's commands reach (the clipboard, the
// selection, the dialogs), both context menus, drops and click placement of palette items, and
// the array and crop dialogs. Each command sends the page's whole new list once (one undo step).
import type Konva from 'konva';
import { useCallback, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';

import { useI18n } from '../../../i18n/I18nProvider';
import type { ComponentRecord } from '../../model/records';
import type { RuntimeComponent } from '../../runtime/componentInputs';
import type { SymbolRegistry } from '../../symbol';
import { readPayload, useArmedItem, type PlacementPayload } from '../../tools/placement';
import { activateEditor } from '../actions/activeEditor';
import { performAction, type CanvasEditor, type EditActionName } from '../actions/editActions';
import type { Point, Size } from '../editGeometry';
import { clickSelection } from '../selectionRules';
import { ArrayDuplicateDialog } from './ArrayDuplicateDialog';
import { windowClipboard } from './clipboard';
import { arrayDuplicate, duplicateComponents, pasteComponents, selected, type ArraySettings, type CopyResult } from './copyRules';
import { CropDialog } from './CropDialog';
import { imageSource } from './cropRules';
import { EditContextMenu } from './EditContextMenu';
import { deleteComponents } from './editRules';
import { chooseImageFile } from './imageFiles';
import { backgroundMenu, componentMenu, type MenuState } from './menuRules';
import { imageComponent, placement, takeArmedPress, type PlacementContext, type PlacementMode } from './placementRules';

export interface EditCommandsInput {
  isEditMode: boolean;
  pageId?: string;
  components: RuntimeComponent[];
  selection: string[];
  setSelection: (ids: string[]) => void;
  onUpdate: (components: RuntimeComponent[], isContinuous: boolean) => void;
  onEditComponent?: (component: RuntimeComponent) => void;
  onPlacementComplete?: () => void;
  stage: React.RefObject<Konva.Stage | null>;
  container: HTMLDivElement | null;
  toCanvas: (pos: Point) => Point;
  canvas: Size;
  registry: SymbolRegistry;
}

export interface EditCommands {
  // An action of the table on this canvas's selection; false when it may not run now.
  run: (name: EditActionName) => boolean;
  // A left press on the stage while a palette item is armed places it; true when it did.
  onStageDown: (e: Konva.KonvaEventObject<MouseEvent>) => boolean;
  onContextMenu: (e: Konva.KonvaEventObject<PointerEvent>) => void;
  armed: boolean;
  overlay: ReactNode;
}

// Records the canvas shows are records of the page; the copies keep every key they had.
const asRecords = (list: readonly RuntimeComponent[]) => list as unknown as ComponentRecord[];
const asRuntime = (list: readonly ComponentRecord[]) => list as unknown as RuntimeComponent[];

export function useEditCommands(input: EditCommandsInput): EditCommands {
  const { t } = useI18n();
  const latest = useRef(input);
  latest.current = input;
  const [menu, setMenu] = useState<MenuState | undefined>();
  const [arrayIds, setArrayIds] = useState<string[] | undefined>();
  const [crop, setCrop] = useState<{ id: string; src: string } | undefined>();
  const armed = useArmedItem((s) => s.armed);
  const over = useRef(false);

  const update = useCallback((list: readonly ComponentRecord[]) => latest.current.onUpdate(asRuntime(list), false), []);
  const applyCopies = useCallback(
    (result: CopyResult | null) => {
      if (!result) return;
      update(result.components);
      latest.current.setSelection(result.selection);
    },
    [update],
  );

  // The pointer's canvas position while it is over the stage.
  const pointerOnStage = useCallback((): Point | undefined => {
    const pos = over.current ? latest.current.stage.current?.getPointerPosition() : null;
    return pos ? latest.current.toCanvas(pos) : undefined;
  }, []);

  const copy = useCallback((ids: readonly string[]) => {
    const { components, pageId } = latest.current;
    const chosen = selected(asRecords(components), ids);
    if (chosen.length > 0) windowClipboard.write(pageId === undefined ? { components: chosen } : { pageId, components: chosen });
  }, []);

  const paste = useCallback(
    (at: Point | undefined) => {
      const { components, pageId } = latest.current;
      applyCopies(pasteComponents(asRecords(components), windowClipboard.read(), pageId, at, { now: Date.now() }));
    },
    [applyCopies],
  );

  const remove = useCallback(
    (ids: readonly string[]) => {
      if (ids.length === 0) return;
      update(deleteComponents(asRecords(latest.current.components), ids));
      latest.current.setSelection([]);
    },
    [update],
  );

  const duplicate = useCallback((ids: readonly string[]) => applyCopies(duplicateComponents(asRecords(latest.current.components), ids, { now: Date.now() })), [applyCopies]);

  // What the action table's commands reach on this canvas.
  const editor = useMemo<CanvasEditor>(
    () => ({
      page: () => asRecords(latest.current.components),
      selection: () => latest.current.selection,
      update,
      setSelection: (ids) => latest.current.setSelection(ids),
      copy,
      paste,
      remove,
      duplicate,
      pointer: pointerOnStage,
      openSettings: (id) => {
        const component = latest.current.components.find((c) => c.id === id);
        if (component) latest.current.onEditComponent?.(component);
      },
      openCrop: (id) => {
        const component = latest.current.components.find((c) => c.id === id);
        const src = component && imageSource(component);
        if (src) setCrop({ id, src });
      },
      openArray: (ids) => setArrayIds(ids),
    }),
    [update, copy, paste, remove, duplicate, pointerOnStage],
  );

  // The menu bar and the window's keys reach the canvas being edited.
  useLayoutEffect(() => (input.isEditMode ? activateEditor(editor) : undefined), [input.isEditMode, editor]);

  const run = useCallback((name: EditActionName) => performAction(name, { isEditMode: latest.current.isEditMode, editor }), [editor]);

  const placementContext = useCallback(
    (mode: PlacementMode): PlacementContext => {
      const { components, canvas, registry } = latest.current;
      return { mode, page: components, canvas, sizeOf: (type) => registry.defaultSize(type), t, now: Date.now() };
    },
    [t],
  );

  const place = useCallback(
    (payload: PlacementPayload, point: Point, mode: PlacementMode) => {
      const result = placement(payload, point, placementContext(mode));
      if (!result) return;
      const finish = (component: ComponentRecord) => {
        update([...asRecords(latest.current.components), component]);
        latest.current.onPlacementComplete?.();
      };
      if (result.kind === 'component') finish(result.component);
      else
        void chooseImageFile().then((url) => {
          if (url) finish(imageComponent(url, point, placementContext(mode)));
        });
    },
    [placementContext, update],
  );

  // Drops of palette items and the pointer's presence over the stage.
  useLayoutEffect(() => {
    const el = input.container;
    if (!el) return;
    const onEnter = () => {
      over.current = true;
    };
    const onLeave = () => {
      over.current = false;
    };
    const onDragOver = (e: DragEvent) => {
      if (!latest.current.isEditMode) return;
      e.preventDefault();
      // The palette offers its items for copying only.
      if (e.dataTransfer) e.dataTransfer.dropEffect = 'copy';
    };
    const onDrop = (e: DragEvent) => {
      if (!latest.current.isEditMode || !e.dataTransfer) return;
      e.preventDefault();
      const payload = readPayload(e.dataTransfer);
      const stage = latest.current.stage.current;
      if (!payload || !stage) return;
      stage.setPointersPositions(e);
      const pos = stage.getPointerPosition();
      if (pos) place(payload, latest.current.toCanvas(pos), 'drop');
    };
    el.addEventListener('mouseenter', onEnter);
    el.addEventListener('mousemove', onEnter);
    el.addEventListener('mouseleave', onLeave);
    el.addEventListener('dragover', onDragOver);
    el.addEventListener('drop', onDrop);
    return () => {
      el.removeEventListener('mouseenter', onEnter);
      el.removeEventListener('mousemove', onEnter);
      el.removeEventListener('mouseleave', onLeave);
      el.removeEventListener('dragover', onDragOver);
      el.removeEventListener('drop', onDrop);
    };
  }, [input.container, place]);

  const onStageDown = useCallback(
    (e: Konva.KonvaEventObject<MouseEvent>) => {
      const pos = e.target.getStage()?.getPointerPosition();
      const payload = pos ? takeArmedPress(useArmedItem, latest.current.isEditMode, e.evt.button) : null;
      if (!payload || !pos) return false;
      place(payload, latest.current.toCanvas(pos), 'click');
      return true;
    },
    [place],
  );

  const onContextMenu = useCallback((e: Konva.KonvaEventObject<PointerEvent>) => {
    e.evt.preventDefault();
    const { isEditMode, components, selection, stage, toCanvas, container } = latest.current;
    const konvaStage = stage.current;
    if (!isEditMode || !konvaStage || !container) return;
    const pos = konvaStage.getPointerPosition();
    const at = pos ? toCanvas(pos) : { x: 0, y: 0 };
    const node = e.target === konvaStage ? undefined : e.target.findAncestor('.canvas-item', true);
    const target = node ? components.find((c) => c.id === node.id()) : undefined;
    // Just beside the pointer, so the release of the press lands on the stage, not the menu.
    if (!node || !target) {
      setMenu({ x: e.evt.clientX + 2, y: e.evt.clientY + 2, type: 'bg', at });
      return;
    }
    latest.current.setSelection(clickSelection(components, selection, target.id, false, true).map(String));
    const box = container.getBoundingClientRect();
    const rect = node.getClientRect();
    setMenu({ x: box.left + rect.x + rect.width + 4, y: box.top + rect.y, type: 'component', targetId: String(target.id), at });
  }, []);

  const runMenu = useCallback(
    (name: EditActionName, state: MenuState) => void performAction(name, { isEditMode: latest.current.isEditMode, editor, target: state.targetId, at: state.at }),
    [editor],
  );

  const onArray = useCallback(
    (ids: string[], settings: ArraySettings) => applyCopies(arrayDuplicate(asRecords(latest.current.components), ids, settings, { now: Date.now() })),
    [applyCopies],
  );

  const onCropped = useCallback(
    (id: string, png: string, width: number, height: number) => {
      const page = asRecords(latest.current.components);
      update(
        page.map((c) => {
          if (c.id !== id) return c;
          const next: ComponentRecord = { ...c, src: png, width, height };
          if (typeof c.image === 'string' && c.image !== '' && !(typeof c.src === 'string' && c.src !== '')) next.image = png;
          return next;
        }),
      );
    },
    [update],
  );

  const menuEntries = () => {
    if (!menu) return [];
    const empty = windowClipboard.isEmpty();
    if (menu.type === 'bg') return backgroundMenu(empty);
    const page = asRecords(input.components);
    const target = page.find((c) => c.id === menu.targetId);
    return target ? componentMenu(target, selected(page, input.selection), empty) : [];
  };

  const overlay = (
    <>
      {menu && input.isEditMode && <EditContextMenu x={menu.x} y={menu.y} kind={menu.type} entries={menuEntries()} onAction={(action) => runMenu(action, menu)} onClose={() => setMenu(undefined)} />}
      {arrayIds && <ArrayDuplicateDialog selectedCount={arrayIds.length} onApply={(settings) => onArray(arrayIds, settings)} onClose={() => setArrayIds(undefined)} />}
      {crop && <CropDialog src={crop.src} onApply={(png, w, h) => onCropped(crop.id, png, w, h)} onClose={() => setCrop(undefined)} />}
    </>
  );

  return { run, onStageDown, onContextMenu, armed: input.isEditMode && armed !== null, overlay };
}
