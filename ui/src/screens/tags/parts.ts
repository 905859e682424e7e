// The point search the tag manager opens; the discovery screen owns it and the app fills it.
import { part } from '../../kit/part';

export interface PointDiscoveryProps {
  isOpen: boolean;
  onClose: () => void;
  selectedDevice: { id: string; role: string; kind?: string; labelKey?: string; name?: string } | null;
  enabledCommType: string | null;
  isConnected: boolean;
  onTagsAdded?: () => void;
  rtuConfig?: unknown;
  isEditMode: boolean;
  engineRule?: () => 'start' | 'stop' | 'none';
}

export const PointDiscoveryDialog = part<PointDiscoveryProps>('PointDiscoveryDialog');
