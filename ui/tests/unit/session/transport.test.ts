// The HTTP road against real loopback servers: the three transport failures the login screen
// tells apart, and the session's 401 signal.
import http from 'node:http';
import type { AddressInfo, Socket } from 'node:net';

import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { translate } from '../../../src/i18n/translate';
import { http as api, setUnauthorizedHandler, whileRenewingSession } from '../../../src/platform/http';
import { classifyLoginFailure, fillText } from '../../../src/session/loginRules';

let server: http.Server;
let base: string;
const sockets = new Set<Socket>();
// Requests to /api/held wait here until the test answers them with a refusal.
const held: Array<() => void> = [];
let heldArrived: (() => void) | undefined;

beforeAll(async () => {
  server = http.createServer((req, res) => {
    if (req.url === '/api/silent') return; // takes the request, never answers
    if (req.url === '/api/cut') {
      res.writeHead(200, { 'Content-Type': 'application/json', 'Content-Length': '100' });
      res.write('{"status":');
      setImmediate(() => res.socket?.destroy());
      return;
    }
    if (req.url === '/api/held') {
      held.push(() => {
        res.writeHead(401, { 'Content-Type': 'application/json' });
        res.end('{"status":"error","message":"Login required","error_code":"SESSION_RENEWED"}');
      });
      heldArrived?.();
      return;
    }
    if (req.url === '/api/switched') {
      res.writeHead(401, { 'Content-Type': 'application/json' });
      res.end('{"status":"error","message":"Login required","error_code":"SESSION_PROJECT_SWITCHED"}');
      return;
    }
    if (req.url === '/api/refuse') {
      res.writeHead(401, { 'Content-Type': 'application/json' });
      res.end('{"status":"error","message":"Login required"}');
      return;
    }
    res.writeHead(404).end();
  });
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

async function closedPortBase(): Promise<string> {
  const probe = http.createServer();
  await new Promise<void>((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const port = (probe.address() as AddressInfo).port;
  await new Promise((resolve) => probe.close(resolve));
  return `http://127.0.0.1:${port}/api`;
}

async function shownText(call: () => Promise<unknown>): Promise<string> {
  const failure = await call().then(
    () => null,
    (error: unknown) => classifyLoginFailure(error),
  );
  if (!failure || failure.kind !== 'message') throw new Error(`no text: ${JSON.stringify(failure)}`);
  return fillText(translate('ko', failure.message.key), failure.message.values);
}

describe('transport failures of a login', () => {
  it('a server that takes the request and stays silent: the time-out text', async () => {
    expect(await shownText(() => api.post('/silent', {}, { base, timeoutMs: 200 }))).toBe(
      '서버 응답 시간이 초과되었습니다. 네트워크 상태를 확인해주세요.',
    );
  });

  it('nothing listening: the server-not-running text', async () => {
    const closed = await closedPortBase();
    expect(await shownText(() => api.post('/login', {}, { base: closed, timeoutMs: 2000 }))).toBe(
      '서버가 실행 중이지 않습니다. 백엔드 서버를 확인해주세요.',
    );
  });

  it('a reply cut off after its headers: the no-response text', async () => {
    expect(await shownText(() => api.post('/cut', {}, { base, timeoutMs: 2000 }))).toBe(
      '서버에 연결할 수 없습니다. 서버가 실행 중인지 확인해주세요. (포트: 5001)',
    );
  });
});

describe('a 401 ends the session only when the request carried one', () => {
  it.each([
    ['with a session token', 'tok', 1],
    ['without one (the login itself, a window not logged in)', null, 0],
  ])('%s', async (_name, token, calls) => {
    const stored: Record<string, string> = token ? { scada_session_token: token } : {};
    (globalThis as { sessionStorage?: unknown }).sessionStorage = { getItem: (k: string) => stored[k] ?? null };
    let told = 0;
    setUnauthorizedHandler(() => told++);
    try {
      await expect(api.get('/refuse', { base })).rejects.toMatchObject({ httpStatus: 401 });
      expect(told).toBe(calls);
    } finally {
      setUnauthorizedHandler(undefined);
      delete (globalThis as { sessionStorage?: unknown }).sessionStorage;
    }
  });
});

describe('a refusal of the token a renewal replaces ends nothing', () => {
  const stored: Record<string, string> = {};
  function arrival(): Promise<void> {
    return new Promise((resolve) => (heldArrived = resolve));
  }
  // The request's answer, boxed: an async function would otherwise wait for it.
  async function heldRequest(): Promise<{ answer: Promise<unknown> }> {
    const arrived = arrival();
    const answer = api.get('/held', { base }).catch((error: unknown) => error);
    await arrived;
    return { answer };
  }
  function answerHeld() {
    held.splice(0).forEach((answer) => answer());
  }
  let told: unknown[] = [];
  beforeAll(() => {
    (globalThis as { sessionStorage?: unknown }).sessionStorage = { getItem: (k: string) => stored[k] ?? null };
  });
  afterAll(() => {
    setUnauthorizedHandler(undefined);
    delete (globalThis as { sessionStorage?: unknown }).sessionStorage;
  });

  it.each([
    ['sent before the renewal, answered during it', 'during'],
    ['sent before the renewal, answered after it under the new token', 'after'],
    ['sent during the renewal, answered after it', 'sentDuring'],
  ] as const)('%s', async (_name, when) => {
    told = [];
    setUnauthorizedHandler((body) => told.push(body));
    stored.scada_session_token = 'old';
    let finish!: () => void;
    const renewing = new Promise<void>((resolve) => (finish = resolve));
    let answer: Promise<unknown>;
    if (when === 'sentDuring') {
      const renewal = whileRenewingSession(() => renewing);
      ({ answer } = await heldRequest());
      stored.scada_session_token = 'new';
      finish();
      await renewal;
      answerHeld();
    } else {
      ({ answer } = await heldRequest());
      const renewal = whileRenewingSession(() => renewing);
      if (when === 'during') {
        answerHeld();
        await answer;
      }
      stored.scada_session_token = 'new';
      finish();
      await renewal;
      answerHeld();
    }
    expect(await answer).toMatchObject({ httpStatus: 401 });
    expect(told).toEqual([]);
  });

  it('a refusal of the new token after the renewal ends the session, and says why', async () => {
    told = [];
    setUnauthorizedHandler((body) => told.push(body));
    stored.scada_session_token = 'old';
    await whileRenewingSession(async () => {
      stored.scada_session_token = 'new';
    });
    const { answer } = await heldRequest();
    answerHeld();
    expect(await answer).toMatchObject({ httpStatus: 401 });
    expect(told).toEqual([{ status: 'error', message: 'Login required', error_code: 'SESSION_RENEWED' }]);
  });
});

// The heartbeat of the page a project switch reloads carries the token of the project it left.
describe('a refusal of the token the window left by its own project switch ends nothing', () => {
  it.each([
    ['the window switched the project itself', { scada_session_token: 'old', scada_left_session_token: 'old' }, []],
    [
      'another window or client switched it',
      { scada_session_token: 'old' },
      [{ status: 'error', message: 'Login required', error_code: 'SESSION_PROJECT_SWITCHED' }],
    ],
    [
      'a token the window holds after its own switch was refused',
      { scada_session_token: 'new', scada_left_session_token: 'old' },
      [{ status: 'error', message: 'Login required', error_code: 'SESSION_PROJECT_SWITCHED' }],
    ],
  ])('%s', async (_name, stored: Record<string, string>, expected) => {
    (globalThis as { sessionStorage?: unknown }).sessionStorage = { getItem: (k: string) => stored[k] ?? null };
    const told: unknown[] = [];
    setUnauthorizedHandler((body) => told.push(body));
    try {
      await expect(api.post('/switched', {}, { base })).rejects.toMatchObject({ httpStatus: 401 });
      expect(told).toEqual(expected);
    } finally {
      setUnauthorizedHandler(undefined);
      delete (globalThis as { sessionStorage?: unknown }).sessionStorage;
    }
  });
});
