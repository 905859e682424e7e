// The registered devices the tag manager lists, and their nodes under "디바이스".
import { text, type CommRecord } from '../commState';
import { isEndpoint, kBacnetPort } from '../records';
import type { TreeNode } from '../../../api/tagRecords/tagKinds';

export interface RegisteredDevice {
  // deviceId, else networkId.
  id: string;
  ip: string;
  port: string;
  networkNumber: string;
  macAddress: string;
  record: CommRecord;
}

export function registeredDevices(commType: string | null | undefined, bacnetIp: unknown, mstp: unknown): RegisteredDevice[] {
  const list = (value: unknown) => (Array.isArray(value) ? (value as CommRecord[]) : []).filter((r) => r !== null && typeof r === 'object');
  const records = commType === 'bacnet_mstp' ? list(mstp) : list(bacnetIp).filter((r) => isEndpoint(r) || text(r.deviceId) !== '');
  return records.flatMap((record) => {
    const id = text(record.deviceId) || text(record.networkId);
    if (id === '') return [];
    return [{ id, ip: text(record.ip), port: text(record.port), networkNumber: text(record.networkNumber), macAddress: text(record.macAddress), record }];
  });
}

export const kDeviceNodePrefix = 'device_';

export function deviceNodes(devices: readonly RegisteredDevice[]): TreeNode[] {
  const seen = new Set<string>();
  return devices.flatMap((d) => {
    if (seen.has(d.id)) return [];
    seen.add(d.id);
    return [{ id: kDeviceNodePrefix + d.id, name: `Device ${d.id}`, role: 'device' as const, deviceId: d.id }];
  });
}

// What a card shows for fields left empty.
export function cardFields(d: RegisteredDevice): { ip: string; port: string; network: string; mac: string } {
  return { ip: d.ip || '-', port: d.port || kBacnetPort, network: d.networkNumber || '0', mac: d.macAddress };
}
