// The engineering dialogs the tools menu opens: tag manager, communication settings and data
// collection models. They share the window's communication state, loaded once per login, and
// the tag manager's live view writes through the control write road.
import { useEffect, useMemo, useRef } from 'react';

import { ControlApprovalDialog } from '../../canvas/runtime/ControlApprovalDialog';
import { pageControlDeps } from '../../canvas/runtime/controlDeps';
import { ControlWriter } from '../../canvas/runtime/controlWrite';
import { CollectionModelDialog } from '../../screens/collection/CollectionModelDialog';
import { CommSettingsDialog } from '../../screens/comm/CommSettingsDialog';
import { useCommDeps } from '../../screens/comm/useCommDeps';
import { TagManagerDialog } from '../../screens/tags/TagManagerDialog';
import { autoConnectOnce, loadCommSettings } from '../../settings/comm/commActions';
import { useCommStore } from '../../settings/comm/useCommStore';
import { useProjectStore } from '../../session/project/projectStore';
import { readLocal } from '../../platform/storage';
import { StorageKey } from '../../platform/storageKeys';
import { nativeEngineAction } from '../modes';

export type ToolDialog = 'tag' | 'comm' | 'collection' | null;

export interface ToolDialogsProps {
  open: ToolDialog;
  onClose: () => void;
  isEditMode: boolean;
  currentUser: string;
  projectName?: string;
}

export function ToolDialogs({ open, onClose, isEditMode, currentUser, projectName }: ToolDialogsProps) {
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

  const userRef = useRef(currentUser);
  userRef.current = currentUser;
  const writer = useMemo(
    () =>
      new ControlWriter({
        ...pageControlDeps(),
        // The control log arrives with the security dialog.
        recordControlLog: () => undefined,
        comm: () => {
          const s = useCommStore.getState();
          return { enabledCommType: s.commType, commType: s.commType, tcpConfig: s.tcpConfig, rtuConfig: s.rtuConfig, restapiConfig: s.restapiConfig };
        },
        currentUser: () => userRef.current,
      }),
    [userRef],
  );

  return (
    <>
      <TagManagerDialog
        isOpen={open === 'tag'}
        isEditMode={isEditMode}
        onClose={onClose}
        enabledCommType={comm.commType}
        isConnected={comm.commType !== null}
        rtuConfig={comm.rtuConfig}
        bacnetIpConfig={comm.bacnetIpConfig}
        bacnetMstpConfig={comm.bacnetMstpConfig}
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
