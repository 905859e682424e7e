import { useEffect } from 'react';

import { startNativeModbus, stopNativeModbus } from '../../api/system';
import { isDesktop } from '../../platform/desktop';
import { readLocal } from '../../platform/storage';
import { StorageKey } from '../../platform/storageKeys';
import { nativeEngineAction } from '../modes';

// The native Modbus engine runs while a desktop window monitors.
export function useNativeEngine(isEditMode: boolean) {
  useEffect(() => {
    if (!isDesktop) return;
    const action = nativeEngineAction(isEditMode, false, readLocal(StorageKey.engineMode));
    if (action === 'start') startNativeModbus();
    else if (action === 'stop') stopNativeModbus();
  }, [isEditMode]);
}
