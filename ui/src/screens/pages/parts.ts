// What the page workspace shows but other screens own (the dashboards, the enlarged minimap, the
// alarm and binding buttons); the app fills these parts with them.
import type { PageRecord } from '../../canvas/model';
import type { DashboardViewProps } from '../../canvas/model/dashboardSelection';
import type { MinimapDetail } from '../../canvas/runtime/minimapDetail';
import { part } from '../../kit/part';

export const DashboardView = part<DashboardViewProps>('DashboardView');
export const EnlargedMinimap = part<{ detail: MinimapDetail; onClose: () => void }>('EnlargedMinimap');
export const AlarmButton = part<object>('AlarmButton');
export const BindingButton = part<{ pages: readonly PageRecord[]; page: PageRecord }>('BindingButton');
