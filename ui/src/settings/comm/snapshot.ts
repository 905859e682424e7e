// The copy the dialog takes on opening, and whether closing would lose anything. Looking at another
// page loses nothing: the page is put back on closing without asking.
import type { CommState } from './commState';

export const kSnapshotLists = ['tcpConfig', 'rtuConfig', 'bacnetIpConfig', 'bacnetMstpConfig', 'restapiConfig', 'lonworksConfig'] as const;
type SnapshotKey = 'ui_commType' | 'commType' | (typeof kSnapshotLists)[number];
export type CommSnapshot = Pick<CommState, SnapshotKey>;

export function takeSnapshot(state: CommState): CommSnapshot {
  return structuredClone({
    ui_commType: state.ui_commType,
    commType: state.commType,
    tcpConfig: state.tcpConfig,
    rtuConfig: state.rtuConfig,
    bacnetIpConfig: state.bacnetIpConfig,
    bacnetMstpConfig: state.bacnetMstpConfig,
    restapiConfig: state.restapiConfig,
    lonworksConfig: state.lonworksConfig,
  });
}

export function changedSince(snapshot: CommSnapshot, state: CommState): boolean {
  if (snapshot.commType !== state.commType) return true;
  return kSnapshotLists.some((key) => JSON.stringify(snapshot[key]) !== JSON.stringify(state[key]));
}
