// Browser storage keys of the server screens.
export const kTunnelKey = 'scada_tunnelAddress';
export const kSiteIdKey = 'scada_site_id';
export const kRelayKey = 'scada_push_relay_url';
export const kMobileRunningKey = 'scada_mobile_server_running';
