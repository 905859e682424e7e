// The page's one write road: every screen that writes a tag shares it, so the burst limit counts
// a tag's writes from all of them for the life of the page.
import { sessionStore } from '../../session/sessionStore';
import { useCommStore } from '../../settings/comm/useCommStore';
import { pageControlDeps } from './controlDeps';
import { recordControlLog } from './controlLog';
import { pageControlRefusal } from './pageControlGate';
import { ControlWriter } from './controlWrite';

let writer: ControlWriter | undefined;

export function pageControlWriter(): ControlWriter {
  return (writer ??= new ControlWriter({
    ...pageControlDeps(),
    recordControlLog: (entry) => recordControlLog(entry),
    refusal: pageControlRefusal,
    comm: () => {
      const s = useCommStore.getState();
      return { enabledCommType: s.commType, commType: s.commType, tcpConfig: s.tcpConfig, rtuConfig: s.rtuConfig, restapiConfig: s.restapiConfig };
    },
    currentUser: () => sessionStore.getState().currentUser,
  }));
}
