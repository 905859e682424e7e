// Fills the parts one screen shows and another owns, before anything is drawn.
import { lazy } from 'react';

import { TagPickerDialog as TagPickerPart, TagStatisticsDialog as TagStatisticsPart } from '../canvas/binding/tagPicker';
import { AdminAuthDialog } from '../screens/accounts/AdminAuthDialog';
import { AlarmButton } from '../screens/alarms/AlarmButton';
import { BacnetDeviceFolder } from '../screens/bacnet/BacnetDeviceFolder';
import { BacnetDeviceView } from '../screens/bacnet/BacnetDeviceView';
import { BacnetExplorer } from '../screens/bacnet/BacnetExplorer';
import { BindingButton } from '../screens/binding/BindingButton';
import { DashboardView } from '../screens/dashboards/DashboardView';
import { PointDiscoveryDialog } from '../screens/discovery/PointDiscoveryDialog';
import { AdminAuthDialog as AdminAuthPart } from '../screens/logs/parts';
import { EnlargedMinimap } from '../screens/minimap/EnlargedMinimap';
import * as pageParts from '../screens/pages/parts';
import { TagPickerDialog } from '../screens/tagPicker/TagPickerDialog';
import { PointDiscoveryDialog as PointDiscoveryPart } from '../screens/tags/parts';
import { TagStatisticsDialog } from '../screens/tags/TagStatisticsDialog';
import { ReportPanel as ReportPanelPart } from '../screens/trend/parts';
import * as bacnetParts from '../settings/comm/bacnet/parts';

export function fillScreenParts(): void {
  TagPickerPart.fill(TagPickerDialog);
  TagStatisticsPart.fill(TagStatisticsDialog);
  PointDiscoveryPart.fill(PointDiscoveryDialog);
  bacnetParts.BacnetExplorer.fill(BacnetExplorer);
  bacnetParts.BacnetDeviceView.fill(BacnetDeviceView);
  bacnetParts.BacnetDeviceFolder.fill(BacnetDeviceFolder);
  // Read with the trend screen that shows it, as before, not with the start of every window.
  ReportPanelPart.fill(lazy(() => import('../screens/report/ReportPanel').then((m) => ({ default: m.ReportPanel }))));
  AdminAuthPart.fill(AdminAuthDialog);
  pageParts.DashboardView.fill(DashboardView);
  pageParts.EnlargedMinimap.fill(EnlargedMinimap);
  pageParts.AlarmButton.fill(AlarmButton);
  pageParts.BindingButton.fill(BindingButton);
}
