// The BACnet views the tag manager and the communication settings show; the BACnet screen owns
// them and the app fills these parts with them.
import type { BacnetApi, BacnetDevice } from '../../../api/bacnet';
import type { TagRow } from '../../../api/tagRecords/tagRows';
import type { TagsApi } from '../../../api/tags';
import { part } from '../../../kit/part';
import type { CommRecord } from '../commState';
import type { RegisteredDevice } from './devices';
import type { ScannedRow } from './points';

export type ExplorerVariant = 'settings' | 'tagManager';

export interface BacnetExplorerProps {
  open: boolean;
  variant: ExplorerVariant;
  commType: string | null | undefined;
  bacnetIpConfig: readonly CommRecord[];
  bacnetMstpConfig: readonly CommRecord[];
  onClose: () => void;
  // The registration outlet: what the owner makes of the chosen devices.
  onRegister: (devices: BacnetDevice[]) => void;
  // The tag manager's "어댑터 삭제".
  onDeleteAdapter?: (id: string, isMstp: boolean) => unknown;
  api?: BacnetApi;
}

export interface BacnetDeviceViewProps {
  device: RegisteredDevice;
  isEditMode: boolean;
  isConnected: boolean;
  // The device's scanned points, held by the manager so that its reloads leave them alone.
  scanned: readonly ScannedRow[] | undefined;
  onScanned: (rows: ScannedRow[]) => void;
  // The real tags of the manager's last list.
  tags: readonly TagRow[];
  live: boolean;
  liveValues?: Readonly<Record<string, unknown>>;
  api: TagsApi;
  onReload: () => void;
  onTagsAdded: () => void;
  onTagsDeleted: (keys: string[]) => void;
}

export interface BacnetDeviceFolderProps {
  devices: readonly RegisteredDevice[];
  isEditMode: boolean;
  onSelectDevice: (id: string) => void;
  onDelete: (id: string) => void;
  onReload: () => void;
  onOpenExplorer: () => void;
}

export const BacnetExplorer = part<BacnetExplorerProps>('BacnetExplorer');
export const BacnetDeviceView = part<BacnetDeviceViewProps>('BacnetDeviceView');
export const BacnetDeviceFolder = part<BacnetDeviceFolderProps>('BacnetDeviceFolder');
