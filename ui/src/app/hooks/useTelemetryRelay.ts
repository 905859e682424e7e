// Forwards the site's mobile-exposed tag values to the central relay while the mobile server
// runs. Only the desktop main window relays, so a site sends one stream however many windows
// and browsers are open.
import { useEffect } from 'react';

import { postTelemetry } from '../../api/telemetry';
import { readLocal } from '../../platform/storage';
import { liveValues } from '../../polling/liveValues';
import { kRelayTickMs, relayTick, siteId, type RelayState } from './telemetryRelay';

export const kRelayUrlKey = 'scada_push_relay_url';
export const kSiteIdKey = 'scada_site_id';

export function useTelemetryRelay(active: boolean) {
  useEffect(() => {
    if (!active) return;
    // Cleared with the loop when the server stops.
    const state: RelayState = { sent: {}, lastSendAt: Number.NEGATIVE_INFINITY };
    const timer = setInterval(() => {
      const relay = readLocal(kRelayUrlKey)?.trim();
      if (!relay) return;
      const send = relayTick(state, liveValues.nested, Date.now());
      if (!send) return;
      // Requests may overlap; a slow one never delays the next tick.
      void postTelemetry(relay, { siteId: siteId(readLocal(kSiteIdKey)), ...send }).catch(() => undefined);
    }, kRelayTickMs);
    return () => clearInterval(timer);
  }, [active]);
}
