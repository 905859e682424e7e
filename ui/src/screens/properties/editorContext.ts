// What every tab of the property editor is handed: the working copy, its writer, the picker
// opener and the tag names.
import type { ComponentRecord, PageRecord } from '../../canvas/model';

export interface TabProps {
  copy: ComponentRecord;
  onChange: (next: ComponentRecord) => void;
  pick: (role: string) => void;
  tagName: (id: unknown) => string;
  pages: readonly PageRecord[];
}
