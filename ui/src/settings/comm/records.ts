// The records the add buttons and the enable switch create, the adapter / endpoint split of the
// BACnet/IP list, the MS/TP router merge and the device-delete match.
import { text, type CommRecord } from './commState';
import { kDefaultRestEndpoint } from './installation';

export const kTcpFirstIp = '192.168.1.200';
export const kTcpIpPrefix = '192.168.1.';
export const kTcpFirstFreeNumber = 101;
export const kRtuPortCount = 8;
export const kBacnetPort = '47808';
export const kAdapterOnlyFields = ['deviceId', 'networkNumber', 'macAddress'] as const;

export function nextTcpIp(list: readonly CommRecord[]): string {
  const used = new Set(list.map((r) => text(r.ip).trim()));
  if (!used.has(kTcpFirstIp)) return kTcpFirstIp;
  for (let n = kTcpFirstFreeNumber; ; n++) if (!used.has(kTcpIpPrefix + n)) return kTcpIpPrefix + n;
}

export function nextRtuPort(list: readonly CommRecord[]): string {
  const used = new Set(list.map((r) => text(r.port)));
  for (let n = 1; n <= kRtuPortCount; n++) if (!used.has(`COM${n}`)) return `COM${n}`;
  return `COM${list.length + 1}`;
}

// The record "add" appends to a page's list; undefined for pages without an add button.
export function addedRecord(page: string, list: readonly CommRecord[], recentBacnetIps: readonly string[]): CommRecord | undefined {
  switch (page) {
    case 'tcp':
      return { ip: nextTcpIp(list), port: '502', slaveId: '1', interval: '2000' };
    case 'rtu':
      return { port: nextRtuPort(list), baudRate: '9600', dataBits: '8', stopBits: '1', parity: 'none', slaveId: '1', interval: '2000' };
    case 'bacnet_ip':
      return { ip: recentBacnetIps[0] ?? '', port: kBacnetPort };
    case 'restapi':
      return {
        endpointUrl: '',
        param: '/modbus/tags',
        writeParam: '/modbus/write',
        targetIp: '',
        slaveId: '1',
        interval: '2000',
        token: 'Bearer ',
      };
    case 'lonworks':
      return { ip: '192.168.1.10', port: '1628', nodeId: '1', interval: '2000' };
    default:
      return undefined;
  }
}

// The one record a protocol gets when it is switched on with an empty list.
export function seedRecord(page: string): CommRecord | undefined {
  switch (page) {
    case 'tcp':
      return { ip: kTcpFirstIp, port: '502', slaveId: '1', interval: '2000' };
    case 'rtu':
      return { port: 'COM1', baudRate: '9600', dataBits: '8', stopBits: '1', parity: 'none', slaveId: '1', interval: '2000' };
    case 'bacnet_ip':
      return { ip: kTcpFirstIp, port: kBacnetPort };
    case 'bacnet_mstp':
      return { networkId: '12', macAddress: '1', interval: '2000' };
    case 'restapi':
      return { endpointUrl: kDefaultRestEndpoint };
    case 'lonworks':
      return { ip: '192.168.1.10', port: '1628', nodeId: '1', interval: '2000' };
    default:
      return undefined;
  }
}

export function isEndpoint(record: CommRecord): boolean {
  return record.isEndpoint === true || record.isEndpoint === 'true';
}

// Positions in the BACnet/IP list of the records the page lists as adapters.
export function adapterIndexes(list: readonly CommRecord[]): number[] {
  return list.flatMap((r, i) => (isEndpoint(r) ? [] : [i]));
}

// An adapter never carries a device's fields; endpoints keep theirs. Unchanged records keep
// their identity, and an untouched list is returned as it is.
export function stripAdapterFields(list: CommRecord[]): CommRecord[] {
  let changed = false;
  const out = list.map((r) => {
    if (isEndpoint(r) || !kAdapterOnlyFields.some((f) => Object.hasOwn(r, f))) return r;
    changed = true;
    const copy = { ...r };
    for (const f of kAdapterOnlyFields) delete copy[f];
    return copy;
  });
  return changed ? out : list;
}

// The MS/TP record extended by the BACnet/IP adapter it is reached through.
export function mergeMstpRouter(record: CommRecord, bacnetIp: readonly CommRecord[]): CommRecord {
  const adapter = bacnetIp.find((r) => text(r.ip) !== '' && text(r.ip) === text(record.routerIp)) ?? bacnetIp[0];
  if (!adapter) return record;
  return { ...record, ip: adapter.ip, port: adapter.port, deviceId: adapter.deviceId, networkNumber: adapter.networkNumber };
}

// The tag manager names a BACnet/IP device by its deviceId and an adapter by "address:port" or
// its address; each name only matches its own kind, so removing an adapter leaves the devices
// registered through it.
export function bacnetRecordMatches(record: CommRecord, id: string): boolean {
  if (isEndpoint(record)) return text(record.deviceId) !== '' && text(record.deviceId) === id;
  const ip = text(record.ip);
  return ip !== '' && (`${ip}:${text(record.port)}` === id || ip === id);
}

export function mstpRecordMatches(record: CommRecord, id: string): boolean {
  return [record.networkId, record.routerIp, record.deviceId].some((v) => text(v) !== '' && text(v) === id);
}

// Registered devices appended to the BACnet/IP list, each deviceId once.
export function appendRegisteredDevices(list: readonly CommRecord[], fresh: readonly CommRecord[]): CommRecord[] {
  const known = new Set(list.map((r) => text(r.deviceId)).filter((d) => d !== ''));
  const out = [...list];
  for (const r of fresh) {
    const id = text(r.deviceId);
    if (id !== '' && known.has(id)) continue;
    if (id !== '') known.add(id);
    out.push(r);
  }
  return out;
}
