import type { NestedTags } from '../../polling/tagValues';
import { useBindingDialog } from '../../canvas/binding/bindingDialog';
import { DynamicBindingWizard } from './DynamicBindingWizard';

// The wizard while a page asked for it; a new page id opens it afresh.
export function BindingWizardHost({ tags, poll, setHasUnsavedChanges }: { tags: NestedTags; poll: () => Promise<void>; setHasUnsavedChanges: (unsaved: boolean) => void }) {
  const pageId = useBindingDialog((s) => s.pageId);
  const close = useBindingDialog((s) => s.close);
  if (pageId === null) return null;
  return <DynamicBindingWizard key={pageId} pageId={pageId} tags={tags} poll={poll} setHasUnsavedChanges={setHasUnsavedChanges} onClose={close} />;
}
