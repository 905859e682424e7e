'use strict';
// A BACnet/IP device for the tests. Usage: node device.js '<json settings>'
// settings: {address, port (0: the kernel picks), deviceId, objectListError,
//            objects: [{type, instance, value, kind ("real"|"enum"|"unsigned"),
//                       reply ("value"|"error"|"reject"|"abort"|"silent"),
//                       write ("ack"|"error"|"silent"|"late")}]}
// Prints "LISTENING <port>" once bound, "WRITE <type> <instance> <value> <priority>" per write.
const bacnet = require('node-bacnet');
const settings = JSON.parse(process.argv[2] || '{}');
const E = bacnet.enum;

// The library's own option handling turns port 0 into 47808; its transport binds what it is given.
// Only devices sharing a fixed port (47808, for broadcasts) share it: a socket that lets others bind
// its port can be handed a port another such socket holds when the kernel picks one, and then
// another test's device takes its requests.
const Transport = require('node-bacnet/lib/transport');
const transport = new Transport({port: settings.port || 0, interface: settings.address || '127.0.0.1',
                                 broadcastAddress: settings.broadcastAddress || '255.255.255.255',
                                 reuseAddr: Boolean(settings.port)});
const client = new bacnet({transport, apduTimeout: 500});
const deviceId = settings.deviceId || 1;
const objects = settings.objects || [];
const key = (type, instance) => type + ':' + instance;
const byKey = new Map(objects.map((o) => [key(o.type, o.instance), o]));

const tags = {real: E.ApplicationTag.REAL, enum: E.ApplicationTag.ENUMERATED, unsigned: E.ApplicationTag.UNSIGNED_INTEGER};

function rawReply(sender, apdu) {
  // BVLC Original-Unicast-NPDU, NPDU without addresses, then the APDU.
  const length = 4 + 2 + apdu.length;
  const frame = Buffer.from([0x81, 0x0A, length >> 8, length & 0xFF, 0x01, 0x00, ...apdu]);
  client._transport.send(frame, frame.length, sender.address);
}

function errorReply(sender, service, invokeId) {
  client.errorResponse(sender, service, invokeId, E.ErrorClass.OBJECT, E.ErrorCode.UNKNOWN_OBJECT);
}

client.on('readProperty', (data) => {
  const sender = data.header.sender;
  const {objectId, property} = data.payload;
  const service = E.ConfirmedServiceChoice.READ_PROPERTY;
  if (objectId.type === E.ObjectType.DEVICE && objectId.instance === deviceId && property.id === E.PropertyIdentifier.OBJECT_LIST) {
    if (settings.objectListError) return errorReply(sender, service, data.invokeId);
    const list = [{type: E.ObjectType.DEVICE, instance: deviceId}, ...objects.map((o) => ({type: o.type, instance: o.instance}))];
    if (property.index === 0) {
      const count = settings.objectCount !== undefined ? settings.objectCount : list.length;
      return client.readPropertyResponse(sender, data.invokeId, objectId, property, [{type: E.ApplicationTag.UNSIGNED_INTEGER, value: count}]);
    }
    const entry = list[property.index - 1];
    if (!entry) return errorReply(sender, service, data.invokeId);
    return client.readPropertyResponse(sender, data.invokeId, objectId, property, [{type: E.ApplicationTag.OBJECTIDENTIFIER, value: entry}]);
  }
  const o = byKey.get(key(objectId.type, objectId.instance));
  if (!o || property.id !== E.PropertyIdentifier.PRESENT_VALUE) return errorReply(sender, service, data.invokeId);
  switch (o.reply || 'value') {
    case 'silent': return;
    case 'error': return errorReply(sender, service, data.invokeId);
    case 'reject': return rawReply(sender, [0x60, data.invokeId, 9]);
    case 'abort': return rawReply(sender, [0x71, data.invokeId, 4]);
    default:
      return client.readPropertyResponse(sender, data.invokeId, objectId, property, [{type: tags[o.kind || 'real'], value: o.value}]);
  }
});

client.on('writeProperty', (data) => {
  const sender = data.header.sender;
  const {objectId, value} = data.payload;
  const written = value.value && value.value[0] ? value.value[0].value : null;
  console.log(`WRITE ${objectId.type} ${objectId.instance} ${written} ${value.priority}`);
  const o = byKey.get(key(objectId.type, objectId.instance));
  const service = E.ConfirmedServiceChoice.WRITE_PROPERTY;
  const mode = o ? (o.write || 'ack') : 'error';
  if (o && mode === 'ack') o.value = written;
  if (mode === 'silent') return;
  if (mode === 'error') return errorReply(sender, service, data.invokeId);
  if (mode === 'late') {
    // An answer to an older request first (another invoke id), then the real one.
    rawReply(sender, [0x50, (data.invokeId + 1) & 0xFF, service, 0x91, 0x01, 0x91, 0x1F]);
    return setTimeout(() => client.simpleAckResponse(sender, service, data.invokeId), 50);
  }
  client.simpleAckResponse(sender, service, data.invokeId);
});

client.on('whoIs', (data) => {
  const {lowLimit, highLimit} = data.payload || {};
  if (lowLimit !== undefined && highLimit !== undefined && (deviceId < lowLimit || deviceId > highLimit)) return;
  // Straight back to the asker, which may listen on any port.
  client.iAmResponse(data.header.sender, deviceId, E.Segmentation.NO_SEGMENTATION, 0);
});

client.on('error', (err) => console.log('ERROR ' + err.message));
transport.on('listening', (address) => console.log('LISTENING ' + address.port));
