// The canvas's edit commands: keys, the frame's edit actions, both context menus, the clipboard,
// drops and click placement of palette items, and the array and crop dialogs. Each command
// sends the page's whole new list once (one undo step).
import type Konva from 'konva';
import { useCallback, useLayoutEffect, useRef, useState, type ReactNode } from 'react';

import { useI18n } from '../../../i18n/I18nProvider';
import { WindowEvent } from '../../../platform/windowEvents';
import type { ComponentRecord } from '../../model/records';
import type { RuntimeComponent } from '../../runtime/componentInputs';
import type { SymbolRegistry } from '../../symbol';
import { readPayload, useArmedItem, type PlacementPayload } from '../../tools/placement';
import type { EditorCommand } from '../editorKeys';
import type { Point, Size } from '../editGeometry';
import { clickSelection } from '../selectionRules';
import { ArrayDuplicateDialog } from './ArrayDuplicateDialog';
import { windowClipboard } from './clipboard';
import { arrayDuplicate, duplicateComponents, pasteComponents, selected, type ArraySettings, type CopyResult } from './copyRules';
import { CropDialog } from './CropDialog';
import { imageSource } from './cropRules';
import { EditContextMenu } from './EditContextMenu';
import { actedOn, alignComponents, deleteComponents, flipComponents, groupComponents, reorder, rotateComponents, toggleLock, ungroupComponents } from './editRules';
import { chooseImageFile } from './imageFiles';
import { backgroundMenu, componentMenu, type MenuAction, type MenuState } from './menuRules';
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
  // Copy, paste, duplicate and delete of the keys; false for a command left to the canvas.
  runKey: (command: EditorCommand, selection: string[]) => boolean;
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

  const runKey = useCallback(
    (command: EditorCommand, sel: string[]) => {
      switch (command.kind) {
        case 'copy':
          copy(sel);
          return true;
        case 'paste':
          paste(pointerOnStage());
          return true;
        case 'duplicate':
          duplicate(sel);
          return true;
        case 'delete':
          remove(sel);
          return true;
        default:
          return false;
      }
    },
    [copy, paste, duplicate, remove, pointerOnStage],
  );

  // The frame's edit menu.
  useLayoutEffect(() => {
    const onAction = (e: Event) => {
      const { isEditMode, selection } = latest.current;
      if (!isEditMode) return;
      const action = (e as CustomEvent<{ action?: string } | undefined>).detail?.action;
      if (action === 'cut') {
        copy(selection);
        remove(selection);
      } else if (action === 'copy') copy(selection);
      else if (action === 'paste') paste(pointerOnStage());
      else if (action === 'delete') remove(selection);
    };
    window.addEventListener(WindowEvent.EditAction, onAction);
    return () => window.removeEventListener(WindowEvent.EditAction, onAction);
  }, [copy, paste, remove, pointerOnStage]);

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
    (action: MenuAction, state: MenuState) => {
      const { components, selection, onEditComponent, setSelection } = latest.current;
      const page = asRecords(components);
      const target = state.targetId;
      const ids = target ? actedOn(target, selection) : selection;
      const component = target ? components.find((c) => c.id === target) : undefined;
      switch (action.kind) {
        case 'settings':
          if (component) onEditComponent?.(component);
          break;
        case 'crop': {
          const src = component && imageSource(component);
          if (src && target) setCrop({ id: target, src });
          break;
        }
        case 'copy':
          copy(ids);
          break;
        case 'paste':
          paste(state.at);
          break;
        case 'rotate':
          update(rotateComponents(page, ids, action.degrees));
          break;
        case 'flip':
          update(flipComponents(page, ids, action.axis));
          break;
        case 'align':
          update(alignComponents(page, ids, action.how));
          break;
        case 'lock':
          if (target) {
            const result = toggleLock(page, target, selection);
            update(result.components);
            setSelection(result.selection);
          }
          break;
        case 'front':
        case 'back':
          update(reorder(page, ids, action.kind));
          break;
        case 'duplicate':
          duplicate(ids);
          break;
        case 'arrayDuplicate':
          setArrayIds(ids);
          break;
        case 'group':
          update(groupComponents(page, ids, Date.now()));
          break;
        case 'ungroup':
          update(ungroupComponents(page, ids));
          break;
        case 'delete':
          if (target) remove([target]);
          break;
      }
    },
    [copy, paste, duplicate, remove, update],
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

  return { runKey, onStageDown, onContextMenu, armed: input.isEditMode && armed !== null, overlay };
}
