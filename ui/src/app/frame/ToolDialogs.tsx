// The engineering dialogs the tools menu opens: tag manager, communication settings and data
// collection models. They share the window's communication state, loaded once per login, and
// the tag manager's live view writes through the control write road.
import { useEffect } from 'react';
import { create } from 'zustand';

import { ControlApprovalDialog } from '../../canvas/runtime/ControlApprovalDialog';
import { pageControlWriter } from '../../canvas/runtime/pageControlWriter';
import { CollectionModelDialog } from '../../screens/collection/CollectionModelDialog';
import { CommSettingsDialog } from '../../screens/comm/CommSettingsDialog';
import { useCommDeps } from '../../screens/comm/useCommDeps';
import { TagManagerDialog } from '../../screens/tags/TagManagerDialog';
import { WindowEvent, dispatchWindowEvent } from '../../platform/windowEvents';
import { autoConnectOnce, deleteBacnetDevice, loadCommSettings, registerBacnetDevices } from '../../settings/comm/commActions';
import { useCommStore } from '../../settings/comm/useCommStore';
import { useProjectStore } from '../../session/project/projectStore';
import { readLocal } from '../../platform/storage';
import { StorageKey } from '../../platform/storageKeys';
import { nativeEngineAction } from '../modes';

export type ToolDialog = 'tag' | 'comm' | 'collection' | null;

// Which tool dialog is open, in a store of its own: opening one draws the dialog, not the frame
// around it with its page and palette.
const useOpenTool = create<{ open: ToolDialog }>(() => ({ open: null }));
export const openTool = (tool: Exclude<ToolDialog, null>) => useOpenTool.setState({ open: tool });
const closeTool = () => useOpenTool.setState({ open: null });

export interface ToolDialogsProps {
  isEditMode: boolean;
  currentUser: string;
  projectName?: string;
  // Bindings to deleted tags are cleared on every page.
  onTagsDeleted?: (keys: string[]) => void;
}

export function ToolDialogs({ isEditMode, projectName, onTagsDeleted }: ToolDialogsProps) {
  const open = useOpenTool((s) => s.open);
  const onClose = closeTool;
  // A frame left (a logout) leaves no dialog to come back with the next one.
  useEffect(() => closeTool, []);
  const deps = useCommDeps();
  const comm = useCommStore();
  const historyModels = useProjectStore((s) => s.historyModels);
  const setHistoryModels = useProjectStore((s) => s.setHistoryModels);

  useEffect(() => {
    void loadCommSettings(deps).then((loaded) => {
      if (loaded) autoConnectOnce(deps);
    });
    // Once per logged-in frame: the dialog keeps the state current from then on.
  }, []);

  // Devices the BACnet explorers register join the list and are saved at once.
  useEffect(() => {
    const onRegistered = (event: Event) => void registerBacnetDevices(deps, (event as CustomEvent<{ newConfigs?: unknown }>).detail?.newConfigs);
    window.addEventListener(WindowEvent.BacnetDevicesRegistered, onRegistered);
    return () => window.removeEventListener(WindowEvent.BacnetDevicesRegistered, onRegistered);
  }, [deps]);

  const writer = pageControlWriter();

  return (
    <>
      <TagManagerDialog
        isOpen={open === 'tag'}
        isEditMode={isEditMode}
        onTagsDeleted={onTagsDeleted}
        // The window's tag list is read again (in edit mode it is read only on demand), so the
        // property editor and the screens name the new tags at once.
        onTagsAdded={() => dispatchWindowEvent(WindowEvent.RefreshTags)}
        onClose={onClose}
        enabledCommType={comm.commType}
        isConnected={comm.commType !== null}
        rtuConfig={comm.rtuConfig}
        bacnetIpConfig={comm.bacnetIpConfig}
        bacnetMstpConfig={comm.bacnetMstpConfig}
        onDeleteBacnetDevice={(id, isMstp) => deleteBacnetDevice(deps, id, isMstp)}
        onReloadDevices={() => void loadCommSettings(deps)}
        collectionModels={() => historyModels}
        nativeEngineRule={() => nativeEngineAction(isEditMode, false, readLocal(StorageKey.engineMode))}
        onControl={(_action, key, value, { resolvedType }) => void writer.controlWrite(resolvedType, key, value)}
      />
      <CommSettingsDialog open={open === 'comm'} onClose={onClose} isEditMode={isEditMode} deps={deps} />
      <CollectionModelDialog
        isOpen={open === 'collection'}
        isEditMode={isEditMode}
        onClose={onClose}
        projectName={projectName}
        historyModels={historyModels}
        setHistoryModels={setHistoryModels}
      />
      <ControlApprovalDialog />
    </>
  );
}
