// The rows of the network status table, from the enabled protocol and its records, and the
// figures of a row's counters.
import type { CommRecord } from '../../settings/comm/commState';

export interface NetRow {
  id: string;
  name: string;
  device: string;
  station: string;
  number: string;
  description: string;
  enabled: boolean;
  kind: 'tcp' | 'rtu' | 'bacnet' | 'none';
}

export interface NetCounters {
  reads: number;
  readErrors: number;
  writes: number;
}

export const kZeroCounters: NetCounters = { reads: 0, readErrors: 0, writes: 0 };

const text = (value: unknown, fallback: string) => (value === undefined || value === null || String(value) === '' ? fallback : String(value));

export interface NetInputs {
  enabledCommType: string | null;
  tcpConfig: readonly CommRecord[];
  rtuConfig: readonly CommRecord[];
  bacnetIpConfig: readonly CommRecord[];
}

export function networkRows(p: NetInputs): NetRow[] {
  if (p.enabledCommType === 'tcp')
    return p.tcpConfig.map((r, i) => ({
      id: `tcp_${i}`,
      name: `Modbus TCP ${i + 1}`,
      device: 'TCP/IP',
      station: text(r.ip ?? r.address, '0.0.0.0'),
      number: text(r.slaveId, '1'),
      description: `Port ${text(r.port, '502')}`,
      enabled: true,
      kind: 'tcp',
    }));
  if (p.enabledCommType === 'rtu')
    return p.rtuConfig.map((r, i) => ({
      id: `rtu_${i}`,
      name: `Modbus RTU ${i + 1}`,
      device: text(r.port, 'COM1'),
      station: `${text(r.baudRate, '9600')}bps`,
      number: text(r.slaveId, '1'),
      description: `${text(r.dataBits, '8')}-${text(r.parity, 'N')}-${text(r.stopBits, '1')}`,
      enabled: true,
      kind: 'rtu',
    }));
  if (p.enabledCommType === 'bacnet_ip')
    return p.bacnetIpConfig.map((r, i) => ({
      id: `bacnet_${i}`,
      name: `BACnet/IP ${i + 1}`,
      device: 'UDP/IP',
      station: text(r.ip ?? r.address, '0.0.0.0'),
      number: text(r.deviceId, '-'),
      description: `Port ${text(r.port, '47808')}`,
      enabled: true,
      kind: 'bacnet',
    }));
  return [{ id: 'none', name: '', device: '', station: '', number: '', description: '', enabled: false, kind: 'none' }];
}

export function successPercent(c: NetCounters, enabled: boolean): number {
  if (!enabled || c.reads <= 0) return 0;
  return Math.round(((c.reads - c.readErrors) / c.reads) * 100);
}

export const protocolFooter = (enabledCommType: string | null) => (enabledCommType ? enabledCommType.toUpperCase() : null);
