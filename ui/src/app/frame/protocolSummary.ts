// What the edit sidebar and the status bar say about the enabled field protocol.
export interface CommState {
  commType?: unknown;
  tcpConfig?: unknown;
  rtuConfig?: unknown;
  bacnetIpConfig?: unknown;
  [key: string]: unknown;
}

type Endpoint = Record<string, unknown>;

function records(value: unknown): Endpoint[] {
  return Array.isArray(value) ? value.filter((r): r is Endpoint => !!r && typeof r === 'object') : [];
}

const text = (v: unknown) => (v === undefined || v === null ? '' : String(v));

export interface ProtocolSummary {
  name: string;
  detail: string;
}

// null when no protocol is enabled (the sidebar then asks for one).
export function protocolSummary(comm: CommState): ProtocolSummary | null {
  switch (comm.commType) {
    case 'tcp':
      return { name: 'Modbus TCP', detail: records(comm.tcpConfig).map((r) => `${text(r.ip)}:${text(r.port)}`).join(', ') };
    case 'rtu': {
      const ports = records(comm.rtuConfig);
      const several = ports.length > 1;
      const shown = ports.map((r) => (several ? `${text(r.port)} (${text(r.baudRate)}bps, ID:${text(r.slaveId)})` : text(r.port)));
      return { name: 'Modbus RTU', detail: shown.join(', ') };
    }
    case 'bacnet_ip':
      return {
        name: 'BACnet IP',
        detail: records(comm.bacnetIpConfig)
          .filter((r) => r.isEndpoint !== true)
          .map((r) => `${text(r.ip)}:${text(r.port)}`)
          .join(', '),
      };
    default:
      return typeof comm.commType === 'string' && comm.commType !== '' ? { name: comm.commType, detail: '' } : null;
  }
}

// The status bar's protocol: the enabled one in capitals, or none.
export function enabledProtocolLabel(comm: CommState): string | null {
  return typeof comm.commType === 'string' && comm.commType !== '' ? comm.commType.toUpperCase() : null;
}

// The status bar's communication text: the enabled protocol connected, or, for the Modbus
// protocols whose engine the back end says is not polling, stopped: their values are then the
// last ones read, not the plant's.
export type CommServerState =
  | { kind: 'none' }
  | { kind: 'connected'; protocol: string }
  | { kind: 'pollingStopped'; protocol: string };

const kModbusProtocols = new Set(['TCP', 'RTU']);

export function commServerState(protocol: string | null, modbusPolling: boolean | null): CommServerState {
  if (!protocol) return { kind: 'none' };
  if (modbusPolling === false && kModbusProtocols.has(protocol)) return { kind: 'pollingStopped', protocol };
  return { kind: 'connected', protocol };
}
