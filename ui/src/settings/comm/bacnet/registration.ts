// Discovered devices as device records of the BACnet/IP list: the device id, the network number
// and MAC, the address they are reached through, and what each copy of the explorer registers.
import type { BacnetDevice } from '../../../api/bacnet';
import { text, type CommRecord } from '../commState';
import { isEndpoint, kBacnetPort } from '../records';

// Where new records point when no adapter has an address yet.
export const kFallbackDeviceIp = '192.168.1.88';

// The first run of digits of the instance id ("device 1234" is 1234); empty when there is none.
export function deviceIdOf(instanceId: unknown): string {
  return /\d+/.exec(text(instanceId))?.[0] ?? '';
}

// A MAC that holds a colon carries the network number before it and the MAC after it.
export function networkAndMac(device: Pick<BacnetDevice, 'network' | 'mac'>, keepPlainMac = true): { networkNumber: string; macAddress: string } {
  const mac = text(device.mac);
  const colon = mac.indexOf(':');
  if (colon >= 0) return { networkNumber: mac.slice(0, colon), macAddress: mac.slice(colon + 1) };
  const network = text(device.network);
  return { networkNumber: network === '' ? '0' : network, macAddress: keepPlainMac ? mac : '' };
}

// Address and port of the first adapter that has an address.
export function registrationAddress(list: readonly CommRecord[]): { ip: string; port: string } {
  const adapter = list.find((r) => !isEndpoint(r) && text(r.ip).trim() !== '');
  return adapter ? { ip: text(adapter.ip), port: text(adapter.port) || kBacnetPort } : { ip: kFallbackDeviceIp, port: kBacnetPort };
}

function deviceRecord(device: BacnetDevice, at: { ip: string; port: string }, keepPlainMac: boolean): CommRecord {
  return { ip: at.ip, port: at.port, deviceId: deviceIdOf(device.instanceId), ...networkAndMac(device, keepPlainMac), isEndpoint: true };
}

export interface SettingsRegistration {
  records: CommRecord[];
  skipped: number;
}

// The settings dialog's copy: devices already registered (an endpoint with the same deviceId)
// are left out; the others become records, each id once.
export function settingsRegistration(selected: readonly BacnetDevice[], list: readonly CommRecord[]): SettingsRegistration {
  const known = new Set(list.filter(isEndpoint).map((r) => text(r.deviceId)));
  const at = registrationAddress(list);
  const records: CommRecord[] = [];
  for (const device of selected) {
    const record = deviceRecord(device, at, true);
    if (known.has(text(record.deviceId))) continue;
    known.add(text(record.deviceId));
    records.push(record);
  }
  return { records, skipped: selected.length - records.length };
}

// The tag manager's copy: every selected device; the main window skips the ids it knows.
export function tagManagerRegistration(selected: readonly BacnetDevice[], list: readonly CommRecord[]): CommRecord[] {
  const at = registrationAddress(list);
  return selected.map((device) => deviceRecord(device, at, false));
}
