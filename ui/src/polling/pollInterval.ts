import { kMinPollMs } from './messages';

export interface CommConfigs {
  tcpConfig?: unknown;
  rtuConfig?: unknown;
  bacnetIpConfig?: unknown;
  bacnetMstpConfig?: unknown;
  restapiConfig?: unknown;
  lonworksConfig?: unknown;
  s7Config?: unknown;
}

const kConfigOfType: Record<string, keyof CommConfigs> = {
  tcp: 'tcpConfig',
  bacnet_ip: 'bacnetIpConfig',
  restapi: 'restapiConfig',
  lonworks: 'lonworksConfig',
  s7: 's7Config',
  bacnet_mstp: 'bacnetMstpConfig',
};

// The device poll interval of the communication type in use, never below the floor.
export function pollInterval(enabledCommType: unknown, commType: unknown, configs: CommConfigs): number {
  const type = (typeof enabledCommType === 'string' && enabledCommType) || (typeof commType === 'string' && commType) || '';
  let config = configs[kConfigOfType[type] ?? 'rtuConfig'];
  if (Array.isArray(config)) config = config[0];
  if (config === null || typeof config !== 'object') return kMinPollMs;
  const raw = (config as { interval?: unknown }).interval;
  if (raw === undefined || raw === null) return kMinPollMs;
  const parsed = Number.parseInt(String(raw), 10);
  return Number.isNaN(parsed) ? kMinPollMs : Math.max(parsed, kMinPollMs);
}
