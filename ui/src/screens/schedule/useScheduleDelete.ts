// Deleting a tree node after confirmation: one DELETE per schedule beneath it. Schedules whose
// DELETE failed keep driving their tags, so their nodes stay and an error toast names them.
import { useDialogs } from '../../notifications/AlertProvider';
import { useToast } from '../../notifications/ToastProvider';
import { fillText } from '../../canvas/runtime/controlTexts';
import { useI18n } from '../../i18n/I18nProvider';
import type { SchedulesApi } from '../../api/schedules';
import { deletePlan, treeAfterDelete, type TreeNode } from './rules/tree';
import { deleteSchedules } from './scheduleActions';

export interface DeleteDeps {
  api: SchedulesApi;
  tree: TreeNode[];
  setTree: (change: (nodes: TreeNode[]) => TreeNode[]) => void;
  selectedId: string | null;
  clearSelection: () => void;
  refresh: () => Promise<void>;
}

export function useScheduleDelete(d: DeleteDeps): (node: TreeNode) => void {
  const { t } = useI18n();
  const toast = useToast();
  const { showConfirm } = useDialogs();
  const run = async (node: TreeNode) => {
    const { ids } = deletePlan(node);
    const failed = await deleteSchedules(d.api, ids);
    d.setTree((nodes) => treeAfterDelete(nodes, node, failed));
    if (d.selectedId !== null && ids.includes(d.selectedId) && !failed.has(d.selectedId)) d.clearSelection();
    if (failed.size === 0) toast.success(t('schedule.deleted'));
    else toast.error(fillText(t('schedule.deleteFailed'), { count: failed.size, ids: [...failed].join(', ') }));
    await d.refresh();
  };
  return (node) =>
    showConfirm({
      title: t('schedule.deleteTitle'),
      message: t('schedule.deleteMessage'),
      type: 'danger',
      confirmText: t('schedule.delete'),
      cancelText: t('schedule.cancel'),
      onConfirm: () => void run(node),
    });
}
