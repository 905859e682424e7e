// Which of the frame's feature windows are shown. Menus, sidebars, the status bar and the
// header badges open them by id; each feature's host reads its own flag.
import { create } from 'zustand';

export type FeatureDialogId =
  | 'alarmRules'
  | 'alarmHistory'
  | 'logicDesigner'
  | 'webServer'
  | 'mobileServer'
  | 'mobileMonitor'
  | 'networkStatus'
  | 'accessLog'
  | 'databaseViewer'
  | 'account'
  | 'profile'
  | 'password'
  | 'securityMonitor'
  | 'about'
  | 'help';

interface FeatureDialogState {
  shown: Partial<Record<FeatureDialogId, boolean>>;
  show: (id: FeatureDialogId) => void;
  hide: (id: FeatureDialogId) => void;
}

export const useFeatureDialogs = create<FeatureDialogState>((set) => ({
  shown: {},
  show: (id) => set((s) => ({ shown: { ...s.shown, [id]: true } })),
  hide: (id) => set((s) => ({ shown: { ...s.shown, [id]: false } })),
}));

export const showFeature = (id: FeatureDialogId) => useFeatureDialogs.getState().show(id);
export const hideFeature = (id: FeatureDialogId) => useFeatureDialogs.getState().hide(id);

// A host's flag and its closer.
export function useFeatureDialog(id: FeatureDialogId): [boolean, () => void] {
  const open = useFeatureDialogs((s) => s.shown[id] === true);
  return [open, () => hideFeature(id)];
}
