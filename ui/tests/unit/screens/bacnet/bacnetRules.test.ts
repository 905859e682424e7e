import { describe, expect, it } from 'vitest';

import { adapterChoices, instanceBound, scanAdapter, whoIsBody } from '../../../../src/screens/bacnet/rules/explorer';
import { deviceNodes, registeredDevices } from '../../../../src/settings/comm/bacnet/devices';
import { downloadLines, pointTagBodies, scannedRows, splitAt } from '../../../../src/settings/comm/bacnet/points';
import { sortRegistered, toggledSort } from '../../../../src/settings/comm/bacnet/registeredTags';
import { deviceIdOf, networkAndMac, settingsRegistration, tagManagerRegistration } from '../../../../src/settings/comm/bacnet/registration';

describe('device id of an instance id', () => {
  it.each([
    [1234, '1234'],
    ['device 1234', '1234'],
    ['dev12-34', '12'],
    ['  0077 ', '0077'],
    ['device', ''],
    [undefined, ''],
  ])('%j -> %j', (instanceId, want) => expect(deviceIdOf(instanceId)).toBe(want));
});

describe('network number and MAC', () => {
  it.each([
    [{ network: 5, mac: '20:0A' }, true, { networkNumber: '20', macAddress: '0A' }],
    [{ network: 5, mac: '20:0A' }, false, { networkNumber: '20', macAddress: '0A' }],
    [{ network: 7, mac: '0A' }, true, { networkNumber: '7', macAddress: '0A' }],
    [{ network: 7, mac: '0A' }, false, { networkNumber: '7', macAddress: '' }],
    [{ mac: '' }, true, { networkNumber: '0', macAddress: '' }],
    [{ network: 0, mac: ':' }, true, { networkNumber: '', macAddress: '' }],
  ])('%j (plain MAC kept: %s)', (device, keep, want) => expect(networkAndMac(device, keep)).toEqual(want));
});

describe('registration', () => {
  const adapter = { ip: '127.0.0.2', port: '47810' };
  const registered = { ip: '127.0.0.2', port: '47810', deviceId: '1010', networkNumber: '0', macAddress: '', isEndpoint: true };
  const found = [
    { instanceId: 1010, network: 0, mac: '' },
    { instanceId: 'device 1234', network: 3, mac: '20:0A' },
  ];

  it('from the settings dialog leaves out registered devices and takes the first adapter with an address', () => {
    const list = [{ ip: '', port: '47808' }, registered, adapter];
    expect(settingsRegistration(found, list)).toEqual({
      records: [{ ip: '127.0.0.2', port: '47810', deviceId: '1234', networkNumber: '20', macAddress: '0A', isEndpoint: true }],
      skipped: 1,
    });
    expect(settingsRegistration([found[0]!], list)).toEqual({ records: [], skipped: 1 });
  });

  it('the same id twice in one selection is one record; no adapter gives the fallback address', () => {
    const { records } = settingsRegistration([found[1]!, { instanceId: 1234, network: 3, mac: '20:0A' }], []);
    expect(records).toEqual([{ ip: '192.168.1.88', port: '47808', deviceId: '1234', networkNumber: '20', macAddress: '0A', isEndpoint: true }]);
  });

  it('from the tag manager registers every selected device, a plain MAC left empty', () => {
    expect(tagManagerRegistration([found[0]!, { instanceId: 9, network: 4, mac: '0B' }], [registered, adapter])).toEqual([
      { ip: '127.0.0.2', port: '47810', deviceId: '1010', networkNumber: '0', macAddress: '', isEndpoint: true },
      { ip: '127.0.0.2', port: '47810', deviceId: '9', networkNumber: '4', macAddress: '', isEndpoint: true },
    ]);
  });
});

describe('explorer', () => {
  const ip = [
    { ip: '127.0.0.2', port: '47808', localIp: '127.0.0.3' },
    { ip: '127.0.0.2', port: '47808' },
    { ip: '127.0.0.2', port: '47808', deviceId: '5', isEndpoint: true },
    { ip: '', port: '' },
  ];
  const mstp = [{ routerIp: '127.0.0.2', networkId: '12' }, { routerIp: '127.0.0.2', networkId: '13' }, { networkId: '14' }];

  it('offers each adapter once, never a device', () => {
    expect(adapterChoices('bacnet_ip', ip, mstp).map((c) => c.label)).toEqual(['BACnet IP: 127.0.0.2:47808', 'BACnet IP: 0.0.0.0:47808']);
    expect(adapterChoices('bacnet_mstp', [], mstp).map((c) => c.label)).toEqual(['MS/TP Router: 127.0.0.2']);
  });

  it('an MS/TP router takes the network number of the adapter at its address', () => {
    const withNet = [{ ip: '127.0.0.2', port: '47808', networkNumber: '20' }];
    expect(scanAdapter('bacnet_mstp', adapterChoices('bacnet_mstp', withNet, mstp), 0, withNet)).toEqual({ routerIp: '127.0.0.2', networkId: '12', networkNumber: '20' });
    expect(scanAdapter('bacnet_ip', adapterChoices('bacnet_ip', ip, []), 7, ip)).toBe(ip[0]);
  });

  it.each([
    ['1000', 1000],
    [' 0 ', 0],
    ['4194303', 4194303],
    ['4194304', undefined],
    ['-1', undefined],
    ['', undefined],
  ])('bound %j -> %j', (typed, want) => expect(instanceBound(typed)).toBe(want));

  it('asks for the range, the adapter, the local address and port 47808', () => {
    expect(whoIsBody('bacnet_ip', { low: '1000', high: '', network: '*' }, ip[0], '0.0.0.0')).toEqual({
      commType: 'bacnet_ip',
      low: 1000,
      config: ip[0],
      localIp: '0.0.0.0',
      localPort: 47808,
      targetNetwork: '*',
    });
  });
});

describe('registered devices of the tag manager', () => {
  it('lists endpoints and records with a device id; MS/TP lists its records by device or network id', () => {
    const ip = [{ ip: '127.0.0.2', port: '47808' }, { deviceId: '7', isEndpoint: true }, { deviceId: '8' }, { isEndpoint: true }];
    expect(registeredDevices('bacnet_ip', ip, []).map((d) => d.id)).toEqual(['7', '8']);
    expect(registeredDevices('bacnet_mstp', ip, [{ networkId: '12' }, { deviceId: '3', networkId: '12' }, {}]).map((d) => d.id)).toEqual(['12', '3']);
    expect(deviceNodes(registeredDevices('bacnet_ip', [...ip, { deviceId: '7', isEndpoint: true }], []))).toEqual([
      { id: 'device_7', name: 'Device 7', role: 'device', deviceId: '7' },
      { id: 'device_8', name: 'Device 8', role: 'device', deviceId: '8' },
    ]);
  });
});

describe('scanned points', () => {
  const points = [
    { key: '1010_AI_1', name: '1010_AI_1', type: 'AI', address: 'AI:1', value: 21.5 },
    { key: '1010_BI_2', name: '1010_BI_2', type: 'BI', address: '', value: null, rangeMax: '1' },
  ];

  it('rows take the range defaults, and register as tags of the device', () => {
    const rows = scannedRows(points);
    expect(rows[1]).toEqual({ key: '1010_BI_2', name: '1010_BI_2', type: 'BI', address: '', value: '', comment: '', rangeMin: '0', rangeMax: '1' });
    const [first, second] = pointTagBodies(rows, '1010');
    expect(first).toMatchObject({ key: '1010_AI_1', name: '1010_AI_1', type: 'AI', address: 'AI:1', value: '21.5', range_min: '0', range_max: '100', comm_port: 'bacnet:1010' });
    expect(second).toMatchObject({ value: '0', comm_port: 'bacnet:1010' });
    expect(pointTagBodies(rows, '')[0]!.comm_port).toBe('');
  });

  it('the download log names each point', () => {
    expect(downloadLines(points)).toEqual(['Found 2 I/O points.', 'Download success: AI AI:1, value=21.5', 'Download success: BI 1010_BI_2, value=']);
    expect(downloadLines([])).toEqual(['No I/O points found on this device.']);
  });

  it.each([
    [45, 100, 0.45],
    [5, 100, 0.15],
    [95, 100, 0.85],
    [10, 0, 0.45],
  ])('split at %d of %d is %d', (y, height, want) => expect(splitAt(y, height)).toBe(want));
});

describe('registered tags order', () => {
  const rows = [
    { name: 'b', key: 'k2', type: 'AI', address: '2', value: '10', status: 'OK' },
    { name: 'A', key: 'k1', type: 'BO', address: '1', value: '9', status: 'OK' },
    { name: 'c', key: 'k3', type: 'AI', address: '3', value: 'x', status: 'OK' },
  ];
  it('sorts names without case, values as numbers, and a second click turns the order', () => {
    expect(sortRegistered(rows, { column: 'name', ascending: true }).map((r) => r.name)).toEqual(['A', 'b', 'c']);
    const byValue = toggledSort({ column: 'name', ascending: true }, 'value');
    expect(sortRegistered(rows, byValue).map((r) => r.value)).toEqual(['x', '9', '10']);
    expect(sortRegistered(rows, toggledSort(byValue, 'value')).map((r) => r.value)).toEqual(['10', '9', 'x']);
  });
});
