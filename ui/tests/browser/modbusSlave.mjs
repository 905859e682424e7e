// A pymodbus TCP slave on a loopback port the kernel picks, and a one-shot read of its coils.
import { execFileSync, spawn } from 'node:child_process';
import path from 'node:path';

import { deadline } from './deadline.mjs';

const kPeer = path.resolve(import.meta.dirname, '../../../tests/peers/modbus_peer.py');
const kPython = '/usr/bin/python3';

// Options: host (a loopback address), port (0: the kernel picks), preset (register values, see
// modbus_peer.py).
export function startSlave({ host, port, preset } = {}) {
  const args = [kPeer, 'tcp'];
  if (host) args.push('--host', host);
  if (port) args.push('--port', String(port));
  if (preset) args.push('--preset', JSON.stringify(preset));
  const child = spawn(kPython, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`slave did not start:\n${out}`)), deadline());
    const onData = (chunk) => {
      out += chunk;
      const m = /PORT (\d+)/.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve({ port: Number(m[1]), output: () => out, stop: () => child.kill('SIGTERM') });
      }
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', onData);
    child.on('exit', (code) => reject(new Error(`slave ended (${code}):\n${out}`)));
  });
}

// The coil at a zero-based offset, as the slave holds it now.
export function readCoil(port, offset) {
  const script = [
    'import sys',
    'from pymodbus.client import ModbusTcpClient',
    'c = ModbusTcpClient("127.0.0.1", port=int(sys.argv[1]))',
    'c.connect()',
    'print(int(c.read_coils(int(sys.argv[2]), 1, slave=1).bits[0]))',
    'c.close()',
  ].join('\n');
  return Number(execFileSync(kPython, ['-c', script, String(port), String(offset)], { encoding: 'utf8' }).trim());
}

// The holding register at a zero-based offset, as the slave on `host` holds it now.
export function readHoldingRegister(port, offset, host = '127.0.0.1') {
  const script = [
    'import sys',
    'from pymodbus.client import ModbusTcpClient',
    'c = ModbusTcpClient(sys.argv[3], port=int(sys.argv[1]))',
    'c.connect()',
    'print(c.read_holding_registers(int(sys.argv[2]), 1, slave=1).registers[0])',
    'c.close()',
  ].join('\n');
  return Number(execFileSync(kPython, ['-c', script, String(port), String(offset), host], { encoding: 'utf8' }).trim());
}
