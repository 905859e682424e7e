// The tag statistics the picker opens; the tag screen owns them and the app fills this part.
import type { TagsApi } from '../../api/tags';
import { part } from '../../kit/part';

export interface TagStatisticsProps {
  isOpen: boolean;
  onClose: () => void;
  alarmRules?: () => Promise<readonly unknown[]> | readonly unknown[];
  collectionModels?: () => Promise<readonly unknown[]> | readonly unknown[];
  companyName?: string;
  api?: TagsApi;
}

export const TagStatisticsDialog = part<TagStatisticsProps>('TagStatisticsDialog');
