// Fills the parts one screen shows and another owns, before anything is drawn.
import { TagPickerDialog as TagPickerPart } from '../canvas/binding/tagPicker';
import { BacnetDeviceFolder as BacnetDeviceFolderPart, BacnetDeviceView as BacnetDeviceViewPart, BacnetExplorer as BacnetExplorerPart } from '../settings/comm/bacnet/parts';
import { BacnetDeviceFolder } from '../screens/bacnet/BacnetDeviceFolder';
import { BacnetDeviceView } from '../screens/bacnet/BacnetDeviceView';
import { BacnetExplorer } from '../screens/bacnet/BacnetExplorer';
import { PointDiscoveryDialog } from '../screens/discovery/PointDiscoveryDialog';
import { TagStatisticsDialog as TagStatisticsPart } from '../screens/tagPicker/parts';
import { TagPickerDialog } from '../screens/tagPicker/TagPickerDialog';
import { PointDiscoveryDialog as PointDiscoveryPart } from '../screens/tags/parts';
import { TagStatisticsDialog } from '../screens/tags/TagStatisticsDialog';

export function fillScreenParts(): void {
  TagPickerPart.fill(TagPickerDialog);
  TagStatisticsPart.fill(TagStatisticsDialog);
  BacnetExplorerPart.fill(BacnetExplorer);
  BacnetDeviceViewPart.fill(BacnetDeviceView);
  BacnetDeviceFolderPart.fill(BacnetDeviceFolder);
  PointDiscoveryPart.fill(PointDiscoveryDialog);
}
