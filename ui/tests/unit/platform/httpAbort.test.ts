// A call its caller gives up on (a cancelled scan) ends with the abort, not as a transport failure;
// its own time-out still reads as one.
import http from 'node:http';
import type { AddressInfo, Socket } from 'node:net';

import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { http as api, TransportError } from '../../../src/platform/http';

let server: http.Server;
let base: string;
const sockets = new Set<Socket>();

beforeAll(async () => {
  // Takes every request and never answers.
  server = http.createServer(() => undefined);
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  base = `http://127.0.0.1:${(server.address() as AddressInfo).port}/api`;
});

afterAll(async () => {
  for (const s of sockets) s.destroy();
  await new Promise((resolve) => server.close(resolve));
});

describe('a call with the caller signal', () => {
  it('rejects with the abort when the caller aborts', async () => {
    const abort = new AbortController();
    const call = api.post('/scan', {}, { base, signal: abort.signal, timeoutMs: 5000 });
    setTimeout(() => abort.abort(), 20);
    const error = await call.then(() => null, (e: unknown) => e);
    expect(error).not.toBeInstanceOf(TransportError);
    expect((error as Error).name).toBe('AbortError');
  });

  it('still times out as a transport failure when the caller does not abort', async () => {
    const error = await api.post('/scan', {}, { base, signal: new AbortController().signal, timeoutMs: 100 }).then(() => null, (e: unknown) => e);
    expect(error).toBeInstanceOf(TransportError);
    expect((error as TransportError).code).toBe('ECONNABORTED');
  });
});
