// The tag picker the property editor, alarm, schedule, collection and wire-sheet dialogs open, and
// the tag statistics the picker opens; the tag picker and tag screens own them and the app fills
// these parts with them.
import type { TagAnswer, TagsApi } from '../../api/tags';
import { part } from '../../kit/part';

export type PickedTag = Record<string, unknown>;

export interface TagPickerDialogProps {
  isOpen: boolean;
  onClose: () => void;
  availableTags?: TagAnswer;
  // An empty id without a tag: no tag is bound.
  onSelect?: (id: string, tag?: PickedTag) => void;
  filterTypes?: readonly string[];
  currentTagId?: string | null;
  title?: string;
  multiSelect?: boolean;
  onMultiSelect?: (tags: PickedTag[]) => void;
  defaultGroupIds?: readonly string[];
  // For the statistics view.
  alarmRules?: () => Promise<readonly unknown[]> | readonly unknown[];
  collectionModels?: () => Promise<readonly unknown[]> | readonly unknown[];
  companyName?: string;
  api?: TagsApi;
  now?: () => number;
  random?: () => number;
}

export const TagPickerDialog = part<TagPickerDialogProps>('TagPickerDialog');

export interface TagStatisticsDialogProps {
  isOpen: boolean;
  onClose: () => void;
  // The project's alarm rules and collection models, as the main view holds them.
  alarmRules?: () => Promise<readonly unknown[]> | readonly unknown[];
  collectionModels?: () => Promise<readonly unknown[]> | readonly unknown[];
  companyName?: string;
  api?: TagsApi;
}

export const TagStatisticsDialog = part<TagStatisticsDialogProps>('TagStatisticsDialog');
